#include "edition_info.h"

#include "support/random_source.h"

namespace {

const EditionInfo *&installed()
{
    static const EditionInfo *info = nullptr;
    return info;
}

}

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
    const quint64 number = 1000000000ULL + RandomSource::instance().nextBelow(900000000ULL);
    return QString::number(number) + QStringLiteral("@brightpath.ng");
}

const EditionInfo &EditionInfo::instance()
{
    static const EditionInfo defaults;
    const EditionInfo *info = installed();
    return info ? *info : defaults;
}

void EditionInfo::setInstance(const EditionInfo *info)
{
    installed() = info;
}
