/*
 * Supplies the edition values that hold until the app core installs its own.
 */
#include "edition_info.h"

#include "support/random_source.h"

QString EditionInfo::displayName() const
{
    return QStringLiteral("Brightpath");
}

std::map<qint64, QString> EditionInfo::syllabusUrls() const
{
    return {};
}

QString EditionInfo::generateEmail() const
{
    // The number runs from 1000000000 to 1899999999, so the part before "@" always has ten digits.
    const quint64 number = 1000000000ULL + RandomSource::instance().nextBelow(900000000ULL);
    return QString::number(number) + QStringLiteral("@brightpath.ng");
}

const EditionInfo &EditionInfo::processDefault()
{
    static const EditionInfo defaults;
    return defaults;
}
