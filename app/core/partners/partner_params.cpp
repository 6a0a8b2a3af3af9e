/*
 * Chooses the edition object from the edition code and fills it from two sources: the values its
 * subclass fixes and the contacts AppSettings holds for that code. The program entry must assign
 * _partner before anything calls instance(), because the object made then stays for the whole run.
 */
#include "core/partners/partner_params.h"

#include "core/partners/editions.h"
#include "core/init/app_settings.h"
#include "support/random_source.h"

#include <QUrl>

QString PartnerParams::_partner = QStringLiteral("tutorella");

PartnerParams::PartnerParams(const Values &values)
    : _logo(values.logo)
    , _displayName(values.displayName)
    , _partnerCode(values.partnerCode)
    , _country(values.country)
    , _forumEnabled(values.forumEnabled)
    , _tutorsEnabled(values.tutorsEnabled)
    , _colors(values.colors)
{
    // The lookup uses the subclass's own code, not _partner.
    const AppSettings::EditionContacts contacts = AppSettings::editionContacts(values.partnerCode);
    // Only the five links pass through this filter; phone, e-mail, web site and syllabus links are
    // taken as configured.
    const auto offered = [&](Link link, const QString &url) { return values.noPage.contains(link) ? QString() : url; };
    _phone = contacts.phone;
    _email = contacts.email;
    _website = contacts.website;
    _privacyPolicyUrl = offered(Link::PrivacyPolicy, contacts.privacyPolicyUrl);
    _facebookUrl = offered(Link::Facebook, contacts.facebookUrl);
    _instagramUrl = offered(Link::Instagram, contacts.instagramUrl);
    _twitterUrl = offered(Link::Twitter, contacts.twitterUrl);
    _youtubeUrl = offered(Link::Youtube, contacts.youtubeUrl);
    _syllabusUrls = contacts.syllabusUrls;
}

PartnerParams &PartnerParams::processDefault()
{
    // Made once, from the code in force at the first call; never rebuilt, never freed.
    static PartnerParams *const edition = make(_partner).release();
    return *edition;
}

// A new edition needs a branch here, or its code ends at the last line and gives TutorellaParams,
// as "tutorella" itself does.
std::unique_ptr<PartnerParams> PartnerParams::make(const QString &code)
{
    if (code == QLatin1String("brightpath"))
        return std::make_unique<BrightpathParams>();
    if (code == QLatin1String("orvaneacademy"))
        return std::make_unique<OrvaneParams>();
    if (code == QLatin1String("calyxo"))
        return std::make_unique<CalyxoParams>();
    if (code == QLatin1String("pemberly"))
        return std::make_unique<PemberlyParams>();
    if (code == QLatin1String("zentri"))
        return std::make_unique<ZentriParams>();
    if (code == QLatin1String("NORTHGATE"))
        return std::make_unique<NorthgateParams>();
    if (code == QLatin1String("velora"))
        return std::make_unique<VeloraParams>();
    return std::make_unique<TutorellaParams>();
}

bool PartnerParams::isTutorella()
{
    // For an unknown code this is false, although make() then builds a TutorellaParams.
    return _partner == QLatin1String("tutorella");
}

QString PartnerParams::title() const
{
    return titleFor(_displayName);
}

QString PartnerParams::titleFor(const QString &appName)
{
    return appName + QStringLiteral(" 2027");
}

QString PartnerParams::generateEmail() const
{
    // QUrl finds a host only after a scheme and "//"; for a web site written without them the host
    // is empty and the result ends at "@".
    QString host = QUrl(_website).host();
    const qsizetype www = host.indexOf(QLatin1String("www."));
    if (www >= 0)
        host.remove(www, 4);
    const qint64 n = RandomSource::instance().nextInRange(1000000000, 1899999999);
    return QString::number(n) + QLatin1Char('@') + host;
}
