#include "app_settings.h"

#include <QtGlobal>

namespace {

const char *const kDefaultMainServer = "https://api.brightpath.example/";
const char *const kDefaultContentServer = "https://content.brightpath.example/";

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
    QString value = text.trimmed();
    if (!value.endsWith(QLatin1Char('/')))
        value.append(QLatin1Char('/'));
    return QUrl(value);
}

struct Overrides
{
    QString main;
    QString content;
};

Overrides &overrides()
{
    static Overrides o;
    return o;
}

}

AppSettings::EditionContacts AppSettings::editionContacts(const QString &partnerCode)
{
    if (partnerCode == QLatin1String("brightpath")) {
        AppSettings::EditionContacts c = placeholderContacts(QStringLiteral("brightpath"));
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
    return placeholderContacts(QStringLiteral("tutorella"));
}

AppSettings::ServerBases AppSettings::serverBases()
{
    QString main = QString::fromLatin1(kDefaultMainServer);
    QString content = QString::fromLatin1(kDefaultContentServer);
    if (const QString env = qEnvironmentVariable("BP_MAIN_SERVER"); !env.trimmed().isEmpty())
        main = env;
    if (const QString env = qEnvironmentVariable("BP_CONTENT_SERVER"); !env.trimmed().isEmpty())
        content = env;
    if (!overrides().main.isEmpty())
        main = overrides().main;
    if (!overrides().content.isEmpty())
        content = overrides().content;
    return { normalisedBase(main), normalisedBase(content) };
}

void AppSettings::applyArguments(const QStringList &arguments)
{
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--main-server"))
            overrides().main = arguments.at(++i);
        else if (arguments.at(i) == QLatin1String("--content-server"))
            overrides().content = arguments.at(++i);
    }
}

void AppSettings::resetServerOverrides()
{
    overrides() = {};
}

QString AppSettings::messengerChatHost()
{
    return QStringLiteral("chat.messenger.example");
}

QString AppSettings::rosteraUrl()
{
    return QStringLiteral("https://www.rostera.example/");
}
