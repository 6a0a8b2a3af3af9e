/*
 * Holds at most one waiting exam reference and pushes its launch page when the navigator is ready.
 * receive() stores the parsed link, and a timer started by receive() or attachNavigator(),
 * whichever comes first, keeps asking mustWait() through tick(). Links may therefore arrive before
 * a navigator is attached. The delivery times recorded by tick() are what receive() uses to drop
 * repeats.
 */
#include "exam_deep_link_service.h"

#include "exams_in_progress.h"

#include "core/platform/host_channel.h"
#include "core/routes/route_generator.h"
#include "core/routes/router.h"
#include "exam/exam_log.h"
#include "support/clock.h"
#include "support/timers.h"

#include <QCoreApplication>

ExamDeepLinkService::ExamDeepLinkService(QObject *parent)
    : QObject(parent)
{
}

ExamDeepLinkService &ExamDeepLinkService::processDefault()
{
    static ExamDeepLinkService *service = [] {
        auto *made = new ExamDeepLinkService();
        made->setParent(QCoreApplication::instance());
        return made;
    }();
    return *service;
}

void ExamDeepLinkService::initialize()
{
    if (_subscribed)
        return;
    _subscribed = true;
    IncomingLinks::instance().listen(this, [this](const QUrl &link) { receive(link); });
}

void ExamDeepLinkService::attachNavigator(Router *router)
{
    _router = router;
    schedulePendingDelivery();
}

std::optional<QString> ExamDeepLinkService::pendingReference() const
{
    if (!_pending)
        return std::nullopt;
    return _pending->reference;
}

void ExamDeepLinkService::receive(const QUrl &link)
{
    std::optional<ExamDeepLink> parsed = ExamDeepLink::tryParse(link);
    if (!parsed)
        return;
    // The window counts from delivery, not from receipt: a reference delivered at 0 s is dropped
    // at 4 s and accepted again at 12 s. One that is still waiting has no new entry here and
    // simply replaces itself.
    if (const auto it = _deliveredAt.constFind(parsed->reference); it != _deliveredAt.constEnd()) {
        if (it->msecsTo(Clock::instance().now()) < repeatWindowMilliseconds)
            return;
    }
    _pending = std::move(parsed);
    schedulePendingDelivery();
}

void ExamDeepLinkService::schedulePendingDelivery()
{
    // One timer serves the service's whole life; tick() returns early when nothing waits, so later
    // calls need not start another.
    if (_timer)
        return;
    _timer = TimerFactory::instance().createTimer(this);
    connect(_timer, &Timer::timeout, this, &ExamDeepLinkService::tick);
    _timer->start(std::chrono::milliseconds(tickMilliseconds));
}

bool ExamDeepLinkService::mustWait() const
{
    // The router is held weakly, so its existence is tested before anything is asked of it; tick()
    // relies on this when it pushes.
    if (!_router || !_router->isAttached() || !_router->currentItem())
        return true;
    const QString top = _router->currentRouteName();
    if (top.isEmpty() || top == QLatin1String("/") || top == QLatin1String("/user-details-page"))
        return true;
    // A step inside a flow (the guidance steps, a package's set-up, ...) is not cut into either.
    if (const RouteEntry *route = RouteGenerator::find(top); route && route->insideFlow)
        return true;
    // An exam being answered is never covered; the link waits for its submission or exit.
    return ExamsInProgress::any();
}

void ExamDeepLinkService::tick()
{
    if (!_pending || mustWait())
        return;
    // The link is taken out and its time recorded before the push, so a failed push is logged and
    // not tried again at the next tick.
    const ExamDeepLink link = std::move(*_pending);
    _pending.reset();
    _deliveredAt.insert(link.reference, Clock::instance().now());
    if (!_router->push(routeName, link.reference))
        qCWarning(lcExam) << "The exam launch page could not be shown.";
}
