#pragma once

#include <QString>
#include <QVariant>

// A text to bind: an empty text is bound as the empty text. (Qt binds a null QString as SQL
// NULL, which would turn an empty answer or session into a missing one.)
inline QVariant textValue(const QString &text)
{
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}
