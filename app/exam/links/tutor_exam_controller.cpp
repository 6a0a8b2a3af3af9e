/*
 * Takes a typed event code through a chain of checks to the subject choice, each check ending the
 * lookup with its own message. getEvent() starts lookUp(), which tests the text, the package and
 * the learner and then awaits load(). loadPage() asks the server, reads the event, matches it to
 * the package, applies refusalOf() and looks for a stored result before it pushes the route. The
 * code travels in _code, which must be set before load().
 */
#include "tutor_exam_controller.h"

#include "core/network/network_request.h"
#include "core/routes/router.h"
#include "core/state/app_state.h"
#include "core/util/message_service.h"
#include "exam/exam_log.h"
#include "exam/upload/main_server_api.h"
#include "model/packages/package.h"
#include "model/server/event.h"
#include "storage/database/exam_result_db.h"
#include "support/async.h"

#include <qcoro/qcorotask.h>

namespace {

QString shortenedTutorMessage(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() <= TutorExamController::maxMessageLength)
        return trimmed;
    // Three characters are kept back for the dots: a text of 350 characters is cut to 297 and
    // comes out at 300 at most, less if blanks stood at the cut.
    return trimmed.left(TutorExamController::maxMessageLength - 3).trimmed() + QStringLiteral("...");
}

}

TutorExamController::TutorExamController(QObject *parent)
    : PageController(parent)
{
}

QString TutorExamController::refusalOf(const Event &event)
{
    bool anyPaper = false;
    for (const EventCourse &course : event.event_courses) {
        // A missing question count is taken as having questions; only a stated count of zero or
        // less rules a course out.
        if (!course.num_of_questions || *course.num_of_questions > 0)
            anyPaper = true;
    }
    // With num_of_subjects 4, an event listing 3 courses is refused, and one listing 4 passes as
    // soon as one of them may have questions.
    if (event.num_of_subjects <= 0 || !anyPaper || qint64(event.event_courses.size()) < event.num_of_subjects)
        return nothingToTakeText;
    if (event.duration.count() < 1)
        return tooShortText;
    return {};
}

void TutorExamController::getEvent(const QString &code)
{
    if (loading())
        return;
    spawn(lookUp(code));
}

QCoro::Task<void> TutorExamController::lookUp(QString code)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty()) {
        MessageService::instance().showPage(emptyCodeText);
        co_return;
    }
    if (!AppState::isInstalled() || !AppState::instance().package) {
        MessageService::instance().showPage(noPackageText);
        co_return;
    }
    if (!AppState::instance().user) {
        MessageService::instance().showPage(noLearnerText);
        co_return;
    }
    // canLoad() is false while _code is empty, so the code is stored first. It is stored only
    // after the checks above, so a refused press leaves the previous code in place.
    _code = trimmed;
    co_await load();
}

QCoro::Task<void> TutorExamController::loadPage()
{
    auto request = MainServerApi::showEvent(_code);
    const ServerResult<Json> answer = co_await guarded(this, std::move(request));
    if (!answer.ok()) {
        // An error status with an empty body gives no words of the server's: the learner still
        // hears that it failed.
        const QString failure = answer.error.trimmed().isEmpty() ? NetworkRequest::connectionText : answer.error;
        MessageService::instance().showGlobal(shortenedTutorMessage(failure));
        co_return;
    }

    std::optional<Event> event;
    // A failure to parse leaves the event empty, so it ends in the same report below as an answer
    // whose data is missing or no object.
    try {
        const std::optional<Json> &data = answer.response->data;
        if (data && data->is_object())
            event = Event::fromJson(*data);
    } catch (const std::exception &error) {
        qCWarning(lcExam) << "The event of the code could not be read:" << error.what();
    }
    if (!event) {
        ErrorSink::report(QStringLiteral("The main server answered an event code without an event."));
        co_return;
    }

    // Read after the wait for the server, so the event is matched to the package active now. The
    // local pointer keeps that package alive through the loop; without a package the event counts
    // as belonging to another one.
    const std::shared_ptr<Package> package = AppState::instance().package;
    bool ours = false;
    if (package) {
        for (const ExamContent &content : package->exam_contents)
            ours = ours || content.id == event->exam_content_id;
    }
    if (!ours) {
        MessageService::instance().showGlobal(otherPackageText);
        co_return;
    }
    if (const QString refusal = refusalOf(*event); !refusal.isEmpty()) {
        MessageService::instance().showGlobal(refusal);
        co_return;
    }

    // The stored results are asked last, once the event is known to fit and to be takeable; a
    // single result with this event id is enough to refuse it.
    auto read = ExamResultDb().fetchByEventId(event->id);
    const std::optional<ExamResult> sat = co_await guarded(this, std::move(read));
    if (sat) {
        MessageService::instance().showGlobal(attemptedText);
        co_return;
    }
    Router::instance().push(QStringLiteral("/select-event-courses"),
                            QVariant::fromValue(std::make_shared<Event>(std::move(*event))));
}
