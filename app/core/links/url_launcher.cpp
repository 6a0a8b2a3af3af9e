#include "url_launcher.h"

#include "core/core_log.h"
#include "core/init/app_settings.h"
#include "core/util/phone_no_formatter.h"
#include "support/start_environment.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrlQuery>

namespace {

// The desktop's own opener (xdg-open), started with the environment the program was started with:
// the program's own settings stay with it. Without xdg-open, Qt's desktop services choose.
class DesktopLinkOpener final : public LinkOpener
{
public:
    bool open(const QUrl &url) override
    {
        const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (opener.isEmpty())
            return QDesktopServices::openUrl(url);
        QProcess process;
        process.setProgram(opener);
        process.setArguments({ QString::fromUtf8(url.toEncoded()) });
        process.setProcessEnvironment(StartEnvironment::processEnvironment());
        process.setStandardOutputFile(QProcess::nullDevice());
        return process.startDetached();
    }
};

// Characters that stay as they are when a whole link is percent-encoded: the URI's own
// delimiters and the unreserved marks (letters, digits, "-", ".", "_" and "~" always stay).
const QByteArray kLinkDelimiters = QByteArrayLiteral("!#$&'()*+,/:;=?@");

// A mailto link with only its subject and body kept: other keys (attach, cc, bcc, to, ...) would
// let a link written by someone else add files or recipients to the learner's message.
QUrl withMailQueryLimited(QUrl url)
{
    // An address that carries a query of its own ("a@b.example?attach=...", encoded in the path)
    // keeps only the address: a mail program may read the query out of it.
    const QString address = url.path();
    if (const qsizetype query = address.indexOf(QLatin1Char('?')); query >= 0)
        url.setPath(address.left(query));
    const QUrlQuery query(url);
    QUrlQuery kept;
    for (const auto &[key, value] : query.queryItems(QUrl::FullyEncoded)) {
        const QString name = QUrl::fromPercentEncoding(key.toUtf8()).toLower();
        if (name == QLatin1String("subject") || name == QLatin1String("body"))
            kept.addQueryItem(key, value);
    }
    if (kept.isEmpty())
        url.setQuery(QString());
    else
        url.setQuery(kept.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return url;
}

} // namespace

LinkOpener &LinkOpener::processDefault()
{
    static DesktopLinkOpener opener;
    return opener;
}

QString UrlLauncherAll::rosteraUrl()
{
    return AppSettings::rosteraUrl();
}

bool UrlLauncher::isAllowed(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme == QLatin1String("mailto") || scheme == QLatin1String("tel"))
        return !url.path().isEmpty();
    return false;
}

QUrl UrlLauncher::whatsappLink(const QString &phone, const QString &message)
{
    const QString number = PhoneNoFormatter(phone).internationalize().phone();
    const QString link = QStringLiteral("https://") + AppSettings::messengerChatHost() + QLatin1Char('/') + number
        + QStringLiteral("?text=") + message;
    return QUrl::fromEncoded(QUrl::toPercentEncoding(link, kLinkDelimiters), QUrl::StrictMode);
}

QUrl UrlLauncher::phoneLink(const QString &phone)
{
    QUrl url;
    url.setScheme(QStringLiteral("tel"));
    url.setPath(phone);
    return url;
}

QUrl UrlLauncher::emailLink(const QString &email)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(email);
    url.setQuery(QStringLiteral("subject=&body="));
    return url;
}

void UrlLauncher::launchWhatsapp(const QString &phone, const QString &message)
{
    launch(whatsappLink(phone, message));
}

void UrlLauncher::makePhoneCall(const QString &phone)
{
    launch(phoneLink(phone));
}

void UrlLauncher::launchEmailMessage(const QString &email)
{
    launch(emailLink(email));
}

void UrlLauncherAll::launch(const QUrl &url)
{
    if (!isAllowed(url)) {
        qCWarning(lcCore) << "A link that the program does not open was dropped:" << url.toDisplayString().left(200);
        return;
    }
    // A link that no program takes is dropped without a word.
    LinkOpener::instance().open(url.scheme().toLower() == QLatin1String("mailto") ? withMailQueryLimited(url) : url);
}

void UrlLauncherAll::launchUrl(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty()) {
        qCWarning(lcCore) << "A text that is not a link was not opened:" << text.left(200);
        return;
    }
    launch(url);
}
