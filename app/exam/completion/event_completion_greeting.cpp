#include "event_completion_greeting.h"

#include "core/state/app_global_provider.h"
#include "core/util/text_format.h"

EventCompletionGreeting::EventCompletionGreeting(QObject *parent)
    : QObject(parent)
{
    if (AppGlobalProvider::isRegistered())
        connect(&AppGlobalProvider::instance(), &AppGlobalProvider::changed, this,
                &EventCompletionGreeting::textChanged);
}

QString EventCompletionGreeting::greeting(const QString &username, const QString &candidateName)
{
    QString name = username.trimmed();
    if (name.isEmpty())
        name = candidateName.trimmed();
    if (name.isEmpty())
        return QStringLiteral("Well done!");
    return QStringLiteral("Well done, ") + TextFormat::ucfirst(name) + QLatin1Char('!');
}

void EventCompletionGreeting::setCandidateName(const QString &name)
{
    if (_candidateName == name)
        return;
    _candidateName = name;
    emit textChanged();
}

QString EventCompletionGreeting::text() const
{
    QString username;
    if (AppGlobalProvider::isRegistered() && AppGlobalProvider::instance().user)
        username = AppGlobalProvider::instance().user->username;
    return greeting(username, _candidateName);
}
