/*
 * Supplies the contacts of each edition, the server addresses and the size limits of the program.
 * A server address starts from its built-in default, which an environment variable replaces and a
 * command-line argument replaces in turn. The addresses are worked out anew at each call, so
 * applyArguments() has to run before the first use that should see its values. Built-in defaults
 * lie under a reserved domain and count as not configured, which is how the server features stay
 * off until a real address is given.
 */
#include "app_settings.h"

#include <QtGlobal>

#include <atomic>

namespace {

const char *const kDefaultMainServer = "https://api.brightpath.example/";
const char *const kDefaultContentServer = "https://content.brightpath.example/";
const char *const kDefaultMainWebHost = "www.brightpath.example";

AppSettings::EditionContacts placeholderContacts(const QString &slug)
{
    AppSettings::EditionContacts c;
    c.phone = QStringLiteral("+2340000000000");
    c.email = QStringLiteral("support@%1.example").arg(slug);
    c.website = QStringLiteral("https://www.%1.example").arg(slug);
    c.privacyPolicyUrl = QStringLiteral("https://www.%1.example/privacy-policy").arg(slug);
    c.facebookUrl = QStringLiteral("https://facebook.example/%1").arg(slug);
    c.instagramUrl = QStringLiteral("https://instagram.example/%1").arg(slug);
    c.twitterUrl = QStringLiteral("https://x.example/%1").arg(slug);
    c.youtubeUrl = QStringLiteral("https://youtube.example/@%1").arg(slug);
    return c;
}

// A server address ends in "/" so that relative paths are appended to it.
QUrl normalisedBase(const QString &text)
{
    // Without the final slash, resolving a relative path replaces the last segment: "v1" against a
    // path of /api gives /v1, against /api/ it gives /api/v1.
    QString value = text.trimmed();
    if (!value.endsWith(QLatin1Char('/')))
        value.append(QLatin1Char('/'));
    return QUrl(value);
}

// Values from the command line; an empty field means the argument was not given.
struct Overrides
{
    QString main;
    QString content;
    QString webHost;
};

Overrides &overrides()
{
    static Overrides o;
    return o;
}

// Remember that the missing server was already reported, one flag per server, so that frequent
// checks do not repeat the message.
std::atomic<bool> mainServerNoted { false };
std::atomic<bool> contentServerNoted { false };

// Whether the base address is configured; the first time it is not, says so.
bool configuredOrNoted(const QUrl &base, std::atomic<bool> &noted, const char *which, const char *variable,
                       const char *option, const char *features)
{
    if (AppSettings::isConfiguredServer(base))
        return true;
    // exchange() sets the flag and returns its former value in one step, so just one of several
    // simultaneous callers gets false and writes the message.
    if (!noted.exchange(true))
        qInfo("No %s server is configured (set %s or %s): %s stay off and nothing is sent.", which, variable, option,
              features);
    return false;
}

}

AppSettings::EditionContacts AppSettings::editionContacts(const QString &partnerCode)
{
    // The codes are compared with case: "NORTHGATE" matches only in capitals, although its
    // contacts use the lower-case form.
    if (partnerCode == QLatin1String("brightpath")) {
        AppSettings::EditionContacts c = placeholderContacts(QStringLiteral("brightpath"));
        // Keyed by number, with entries for 1 and 3 only; the other editions leave this map as it
        // is by default.
        c.syllabusUrls = {
            { 1, QStringLiteral("https://www.brightpath.example/syllabus/jamb") },
            { 3, QStringLiteral("https://www.brightpath.example/syllabus/waec") },
        };
        return c;
    }
    if (partnerCode == QLatin1String("velora"))
        return placeholderContacts(QStringLiteral("velora"));
    if (partnerCode == QLatin1String("orvaneacademy"))
        return placeholderContacts(QStringLiteral("orvaneacademy"));
    if (partnerCode == QLatin1String("zentri"))
        return placeholderContacts(QStringLiteral("zentri"));
    if (partnerCode == QLatin1String("calyxo"))
        return placeholderContacts(QStringLiteral("calyxo"));
    if (partnerCode == QLatin1String("pemberly"))
        return placeholderContacts(QStringLiteral("pemberly"));
    if (partnerCode == QLatin1String("NORTHGATE"))
        return placeholderContacts(QStringLiteral("northgate"));
    // Any code not matched above, an empty one included, gets these contacts.
    return placeholderContacts(QStringLiteral("tutorella"));
}

AppSettings::ServerBases AppSettings::serverBases()
{
    QString main = QString::fromLatin1(kDefaultMainServer);
    QString content = QString::fromLatin1(kDefaultContentServer);
    // A variable that is unset, empty or only blanks leaves the default in place.
    if (const QString env = qEnvironmentVariable("BP_MAIN_SERVER"); !env.trimmed().isEmpty())
        main = env;
    if (const QString env = qEnvironmentVariable("BP_CONTENT_SERVER"); !env.trimmed().isEmpty())
        content = env;
    // Comes after the environment so that the argument wins when both are given.
    if (!overrides().main.isEmpty())
        main = overrides().main;
    if (!overrides().content.isEmpty())
        content = overrides().content;
    return { normalisedBase(main), normalisedBase(content) };
}

QString AppSettings::mainWebHost()
{
    QString host = QString::fromLatin1(kDefaultMainWebHost);
    if (const QString env = qEnvironmentVariable("BP_MAIN_WEB_HOST"); !env.trimmed().isEmpty())
        host = env;
    if (!overrides().webHost.trimmed().isEmpty())
        host = overrides().webHost;
    // Brought to one form, since host names do not depend on case and a setting may carry stray
    // blanks.
    return host.trimmed().toLower();
}

void AppSettings::applyArguments(const QStringList &arguments)
{
    // Stops one short of the end because an option needs a value after it; an option that comes
    // last is ignored. The ++i in the branches steps over the value, so it is not read as an
    // option itself. Names must match exactly, so the form with "=" is not recognised, and the
    // last of several equal options wins.
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--main-server"))
            overrides().main = arguments.at(++i);
        else if (arguments.at(i) == QLatin1String("--content-server"))
            overrides().content = arguments.at(++i);
        else if (arguments.at(i) == QLatin1String("--main-web-host"))
            overrides().webHost = arguments.at(++i);
    }
}

void AppSettings::resetServerOverrides()
{
    overrides() = {};
    // The flags are cleared as well, so the next check without a server reports it again.
    mainServerNoted = false;
    contentServerNoted = false;
}

void AppSettings::noteUnconfiguredServers()
{
    // Called for the message they write; the results are not needed here.
    mainServerConfigured();
    contentServerConfigured();
}

bool AppSettings::mainServerConfigured()
{
    // Asks for the current bases on each call, so the answer follows a later change of the
    // arguments or the environment.
    return configuredOrNoted(serverBases().main, mainServerNoted, "main", "BP_MAIN_SERVER", "--main-server",
                             "registration and the other server features");
}

bool AppSettings::contentServerConfigured()
{
    return configuredOrNoted(serverBases().content, contentServerNoted, "content", "BP_CONTENT_SERVER",
                             "--content-server", "the package catalogue and subject downloads");
}

bool AppSettings::isConfiguredServer(const QUrl &base)
{
    // Text without a scheme, such as a bare server name, is parsed as a path and has no host, so
    // it counts as not configured.
    const QString host = base.host().toLower();
    if (host.isEmpty())
        return false;
    for (const char *reserved : { "example", "example.com", "example.net", "example.org" }) {
        const QString domain = QString::fromLatin1(reserved);
        // The dot in front keeps the match to whole labels: a subdomain of example.com is refused,
        // while a different name that merely ends in the same letters passes.
        if (host == domain || host.endsWith(QLatin1Char('.') + domain))
            return false;
    }
    return true;
}

qint64 AppSettings::logoDownloadLimit()
{
    // 4 x 1024 x 1024 = 4194304; the first factor is qint64, so the product is computed in 64
    // bits.
    return qint64(4) * 1024 * 1024;
}

qint64 AppSettings::jsonAnswerLimit()
{
    return qint64(4) * 1024 * 1024;
}

qint64 AppSettings::topicQuestionsAnswerLimit()
{
    // 16777216, four times the limit for other JSON answers.
    return qint64(16) * 1024 * 1024;
}

QString AppSettings::messengerChatHost()
{
    return QStringLiteral("chat.messenger.example");
}

QString AppSettings::rosteraUrl()
{
    return QStringLiteral("https://www.rostera.example/");
}

QString AppSettings::personalTutorSignUpUrl()
{
    return QStringLiteral("https://www.example.com/personal-tutor/sign-up");
}

QString AppSettings::bulkDownloadUrl()
{
    return QStringLiteral("https://content.example.com/downloads/all-subjects");
}
