/*
 * Stateless helpers that turn raw text and numbers into what is displayed.
 */
#include "text_format.h"

#include <QRegularExpression>

#include <algorithm>

namespace TextFormat {

QString ucfirst(const QString &text)
{
    if (text.isEmpty())
        return QString();
    return text.left(1).toUpper() + text.mid(1).toLower();
}

QString removeHtmlTags(const QString &text)
{
    // A "<" with no later ">" matches nothing and stays.
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString result = text;
    return result.remove(tag);
}

QList<int> intervalList(int max, int step)
{
    QList<int> values;
    // A step below 1 would never reach max: such a call gets max alone.
    if (step > 0) {
        // Counts in 64 bits, so adding step near the int limit cannot overflow. For step 10, max
        // 25 gives 10, 20, 25 and max 5 gives 5.
        for (qint64 value = std::min(step, max); value <= max; value += step)
            values << int(value);
    }
    if (values.isEmpty())
        return { max };
    if (values.last() < max)
        values << max;
    return values;
}

}
