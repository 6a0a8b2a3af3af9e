/*
 * Holds the start button's load back until it is pressed, then swaps the page for the prepared
 * exam.
 */
#include "event_start_controller.h"

#include "core/routes/router.h"
#include "core/util/message_service.h"
#include "exam/session/exam_start_check.h"
#include "model/exam/exam.h"
#include "model/page_args/exam_page_args.h"
#include "support/errors.h"

#include <qcoro/qcorotask.h>

EventStartController::EventStartController(QObject *parent)
    : PageController(parent)
{
}

EventStartController::~EventStartController() = default;

void EventStartController::setPage(QQuickItem *page)
{
    if (_page == page)
        return;
    _page = page;
    emit pageChanged();
}

QCoro::Task<void> EventStartController::start()
{
    if (loading())
        co_return;
    // Must come before load(), because canLoad() answers false until it is set.
    _started = true;
    co_await load();
}

void EventStartController::openExam(const std::shared_ptr<Exam> &exam)
{
    try {
        // Throws StateError when the exam may not start; its message is shown and the page stays.
        ExamStartCheck::require(*exam);
    } catch (const StateError &refused) {
        MessageService::instance().showGlobal(refused.message());
        return;
    }
    exam->prepareForStart();
    Router *router = &Router::instance();
    // If the learner has moved to another page, replace() would swap out that page instead.
    if (!_page || router->currentItem() != _page.data())
        return;
    router->replace(QStringLiteral("/exam-page"), QVariant::fromValue(ExamPageDto { exam }));
}
