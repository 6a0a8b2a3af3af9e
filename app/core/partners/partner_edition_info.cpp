/*
 * Forwards each question to the current PartnerParams object, so the edition code must be set
 * before the first one.
 */
#include "partner_edition_info.h"

#include "core/partners/partner_params.h"

QString PartnerEditionInfo::displayName() const
{
    return PartnerParams::instance().displayName();
}

std::map<qint64, QString> PartnerEditionInfo::syllabusUrls() const
{
    std::map<qint64, QString> urls;
    // The loop needs this one copy, since each syllabusUrls() call returns a separate map.
    const auto map = PartnerParams::instance().syllabusUrls();
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        urls.emplace(it.key(), it.value());
    return urls;
}

QString PartnerEditionInfo::generateEmail() const
{
    return PartnerParams::instance().generateEmail();
}

void PartnerEditionInfo::install()
{
    // Static, because EditionInfo is handed its address.
    static const PartnerEditionInfo info;
    EditionInfo::setInstance(&info);
}
