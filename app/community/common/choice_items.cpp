/*
 * Uses each text as both value and label, keeping order and duplicates.
 */
#include "choice_items.h"

#include <QVariantMap>

QVariantList choiceItems(const QStringList &texts)
{
    QVariantList items;
    for (const QString &text : texts)
        items.append(QVariantMap { { QStringLiteral("value"), text }, { QStringLiteral("label"), text } });
    return items;
}
