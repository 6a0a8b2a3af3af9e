/*
 * Builds the greeting afresh at each read from the active user's name and the candidate name.
 * Nothing is cached, so textChanged only tells bindings to read again; it follows a change of the
 * app state or a new candidate name.
 */
#include "event_completion_greeting.h"

#include "core/state/app_state.h"
#include "core/util/text_format.h"

EventCompletionGreeting::EventCompletionGreeting(QObject *parent)
    : QObject(parent)
{
    if (AppState::isInstalled())
        connect(&AppState::instance(), &AppState::changed, this, &EventCompletionGreeting::textChanged);
}

QString EventCompletionGreeting::greeting(const QString &username, const QString &candidateName)
{
    // Trimmed before the test, so a username of blanks counts as none and the candidate name gets
    // its turn.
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
    if (AppState::isInstalled() && AppState::instance().user)
        username = AppState::instance().user->username;
    return greeting(username, _candidateName);
}
