#pragma once

#include "support/qml_singleton.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QUrl>

// The one way the program hands a link to another program: the desktop's URL handler
// (xdg-open, started with the environment the program was started with). Tests install a recording
// opener in its place.
class LinkOpener : public Replaceable<LinkOpener>
{
public:
    virtual ~LinkOpener() = default;
    // Hands the link over; false when no program took it.
    virtual bool open(const QUrl &url) = 0;

private:
    friend Replaceable<LinkOpener>;
    static LinkOpener &processDefault();
};

// The link launcher: web links, messenger chats, phone calls and e-mails. Only http, https,
// mailto and tel links leave the program; any other scheme, or a text that is not a valid link,
// is dropped and logged. A link that no program takes is dropped silently.
class UrlLauncher : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    // Opens the link when it is one the program lets out.
    virtual void launch(const QUrl &url) = 0;

    // A chat with the number in international form ("0..." -> "+234...", "234..." -> "+234...",
    // blanks and hyphens removed) on the messenger's chat-link host, with the message (may be empty).
    Q_INVOKABLE void launchWhatsapp(const QString &phone, const QString &message = QString());
    // A phone call to the number as written.
    Q_INVOKABLE void makePhoneCall(const QString &phone);
    // A new e-mail to the address with an empty subject and body.
    Q_INVOKABLE void launchEmailMessage(const QString &email);

    // The links the operations above make (also what the tests check).
    static QUrl whatsappLink(const QString &phone, const QString &message = QString());
    static QUrl phoneLink(const QString &phone);
    static QUrl emailLink(const QString &email);
    // Whether a link may leave the program: a valid http(s) link with a host, or a mailto or tel
    // link with a path.
    static bool isAllowed(const QUrl &url);

protected:
    explicit UrlLauncher(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
};

// The launcher of this platform; also adds launchUrl for links given as text. In QML it is the
// singleton UrlLauncher.
class UrlLauncherAll : public UrlLauncher, public QmlSingleton<UrlLauncherAll>
{
    Q_OBJECT
    QML_NAMED_ELEMENT(UrlLauncher)
    QML_SINGLETON
    Q_PROPERTY(QString rosteraUrl READ rosteraUrl CONSTANT)

public:
    void launch(const QUrl &url) override;
    // Reads the text as a link and opens it; a text that is not a link is dropped and logged.
    Q_INVOKABLE void launchUrl(const QString &text);

    // The advertised school-management product's site.
    static QString rosteraUrl();

private:
    friend QmlSingleton<UrlLauncherAll>;
    UrlLauncherAll() = default;
};
