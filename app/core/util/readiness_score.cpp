/*
 * Waits for the active package's subjects in a coroutine and, unless there is at least one, puts
 * up a page message that leads to the details form.
 */
#include "readiness_score.h"

#include "core/routes/router.h"
#include "core/state/app_state.h"
#include "message_service.h"
#include "model/learner/user.h"
#include "model/packages/package.h"

#include <QPointer>
#include <qcoro/qcorotask.h>

namespace ReadinessScore {

QCoro::Task<bool> canShow(AppState *appState)
{
    // Turns null if the state is destroyed during the wait, so the test after it still holds.
    const QPointer<AppState> state(appState);
    // Shared ownership keeps the package alive while its subjects load, even if the state moves to
    // another one.
    const std::shared_ptr<Package> package = state ? state->package : nullptr;
    if (package) {
        bool hasSubjects = false;
        try {
            const SubjectChoices subjects = co_await package->userSubjects();
            hasSubjects = !subjects.empty();
        } catch (const std::exception &) {
            // Unreadable subjects count as none: the learner is sent to the form that sets them.
        }
        if (hasSubjects)
            co_return true;
    }
    // Copied, as the action may be pressed after this coroutine has ended.
    std::optional<User> learner = state ? state->activeProfile : std::nullopt;
    MessageService::instance().showPage(QStringLiteral("Kindly update your profile with your subjects."), [learner] {
        Router::instance().push(QStringLiteral("/user-details-page"),
                                learner ? QVariant::fromValue(*learner) : QVariant());
    });
    co_return false;
}

}
