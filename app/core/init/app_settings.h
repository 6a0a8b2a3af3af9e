#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>

// The values of the application that are configuration rather than behaviour, kept in this one
// place: each edition's contact details and links, and the two server base addresses. The shipped
// values are neutral placeholders under reserved example domains; an operator fills in real ones
// here.
class AppSettings
{
public:
    struct EditionContacts
    {
        QString phone;
        QString email;
        QString website;
        QString privacyPolicyUrl;
        QString facebookUrl;
        QString instagramUrl;
        QString twitterUrl;
        QString youtubeUrl;
        QMap<int, QString> syllabusUrls; // exam content id -> syllabus page
    };

    // Contact details of the edition with this partner code ("" is the default edition).
    static EditionContacts editionContacts(const QString &partnerCode);

    // The two server base addresses, each ending in "/".
    struct ServerBases
    {
        QUrl main;
        QUrl content;
    };

    // The base addresses in force: the built-in ones, replaced by the environment variables
    // BP_MAIN_SERVER / BP_CONTENT_SERVER, replaced in turn by the entry options
    // "--main-server URL" / "--content-server URL" once applyArguments has seen them.
    static ServerBases serverBases();
    // The host name of the main server's web site, whose "https" links can open an exam in the
    // application: the built-in one, replaced by BP_MAIN_WEB_HOST, replaced in turn by the entry
    // option "--main-web-host HOST". Lower case, without scheme or port.
    static QString mainWebHost();
    // Reads the server options out of the entry arguments; other arguments are left alone.
    static void applyArguments(const QStringList &arguments);
    // Back to the built-in and environment values, and the "no server" note unsaid (tests).
    static void resetServerOverrides();

    // Whether a server base address is a real one: the built-in placeholders lie under the reserved
    // example domains ("example", "example.com", ".net", ".org"), where no server answers.
    static bool isConfiguredServer(const QUrl &base);
    // Whether the main / content server in force is configured. When one is not, the caller skips
    // its request (nothing is looked up or sent); the first such answer of the run for each server
    // logs that it is not configured.
    static bool mainServerConfigured();
    static bool contentServerConfigured();
    // Logs, once each, which of the two servers is not configured (the start-up, after the options).
    static void noteUnconfiguredServers();

    // The most bytes a tutorial centre's logo download reads (4 MiB).
    static qint64 logoDownloadLimit();
    // The most bytes the server client reads of a JSON answer (4 MiB); an endpoint whose answers
    // are larger gives its own limit.
    static qint64 jsonAnswerLimit();
    // The most bytes of one topic's questions from the content server (16 MiB: whole question texts).
    static qint64 topicQuestionsAnswerLimit();
    // The host of the messenger's public chat links ("https://<host>/<number>?text=...").
    static QString messengerChatHost();
    // The web site of the school-management product that the advert card shows.
    static QString rosteraUrl();
    // The web form where a learner asks for a personal tutor ("Get a Tutor").
    static QString personalTutorSignUpUrl();
    // The web page that offers every subject zip of the catalogue for download at once (the package
    // set-up page's help dialog shows, opens and copies it).
    static QString bulkDownloadUrl();
};
