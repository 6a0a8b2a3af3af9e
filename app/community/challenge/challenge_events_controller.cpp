/*
 * Loads the challenge events of the active package, turns each into a card for the list model and
 * opens the page that fits a tapped card. A successful load replaces the events, the reference
 * time and the rows together, so a row number in the model is also the index into the events. A
 * tap is judged against that same held time, so what it does agrees with the badge on the card.
 */
#include "challenge_events_controller.h"

#include "community/community_log.h"
#include "core/network/network_request.h"
#include "core/network/url.h"
#include "core/routes/router.h"
#include "core/state/app_state.h"
#include "core/util/message_service.h"
#include "model/record_helpers.h"
#include "model/server/event.h"
#include "support/async.h"
#include "support/clock.h"
#include "support/errors.h"

#include <QUrl>
#include <qcoro/qcorotask.h>

#include <memory>

namespace {

// Falls back to plain "Challenge" when no state is installed, no package is active or its display
// name is empty.
QString challengePageTitle()
{
    QString name;
    if (AppState::isInstalled() && AppState::instance().package)
        name = AppState::instance().package->display_name;
    return name.isEmpty() ? QStringLiteral("Challenge") : name + QStringLiteral(" Challenge");
}

// The ended case leaves the switch, so the last return serves it as well as a value outside the
// enum.
QString statusName(EventStatus status)
{
    switch (status) {
    case EventStatus::pending:
        return QStringLiteral("pending");
    case EventStatus::active:
        return QStringLiteral("active");
    case EventStatus::ended:
        break;
    }
    return QStringLiteral("ended");
}

}

ChallengeEventsController::ChallengeEventsController(QObject *parent)
    : PageController(parent)
    , _title(challengePageTitle())
    , _model(new RowListModel({ "title", "status", "badge", "badgeIcon", "actionText", "actionIcon", "startsAt",
                                "durationText", "subjectsText", "accessibleText" },
                              this))
{
}

// Defined here because the header only forward-declares Event, and destroying the vector of events
// needs the full type.
ChallengeEventsController::~ChallengeEventsController() = default;

// Both values are percent-encoded so that a reserved character cannot split the query: a package
// named "a&b" is sent as package=a%26b.
QString ChallengeEventsController::requestUrl(qint64 examContentId, const QString &packageName)
{
    return Url::challengeEvents() + QStringLiteral("?exam_content_id=")
        + QString::fromLatin1(QUrl::toPercentEncoding(QString::number(examContentId))) + QStringLiteral("&package=")
        + QString::fromLatin1(QUrl::toPercentEncoding(packageName));
}

QVariantMap ChallengeEventsController::cardOf(const Event &event, const QDateTime &at)
{
    const EventStatus status = event.getStatusByTime(at);
    QString badge, badgeIcon, actionText, actionIcon;
    switch (status) {
    case EventStatus::pending:
        badge = QStringLiteral("Upcoming");
        badgeIcon = QStringLiteral("schedule");
        actionText = QStringLiteral("Not open yet");
        actionIcon = QStringLiteral("arrow_forward");
        break;
    case EventStatus::active:
        badge = QStringLiteral("Live now");
        badgeIcon = QStringLiteral("play_circle");
        actionText = QStringLiteral("Start challenge");
        actionIcon = QStringLiteral("arrow_forward");
        break;
    case EventStatus::ended:
        badge = QStringLiteral("Completed");
        badgeIcon = QStringLiteral("flag");
        actionText = QStringLiteral("View leaderboard");
        actionIcon = QStringLiteral("leaderboard");
        break;
    }
    // An event without a start time gets an empty text; one whose time cannot be parsed shows the
    // server's text unchanged and does not fail the load.
    QString startsAt;
    if (event.starts_at && !event.starts_at->isEmpty()) {
        const std::optional<QDateTime> start = parseServerDateTime(*event.starts_at);
        startsAt = start ? currentDateTimeText(*start) : *event.starts_at;
    }
    const qint64 subjects = event.num_of_subjects;
    // The keys repeat the role names the constructor gives to the row model, so the two lists have
    // to change together. A count of 1 reads "1 subject", while 0 and 2 take the plural.
    return {
        { QStringLiteral("title"), event.title },
        { QStringLiteral("status"), statusName(status) },
        { QStringLiteral("badge"), badge },
        { QStringLiteral("badgeIcon"), badgeIcon },
        { QStringLiteral("actionText"), actionText },
        { QStringLiteral("actionIcon"), actionIcon },
        { QStringLiteral("startsAt"), startsAt },
        { QStringLiteral("durationText"), QString::number(event.duration.count()) + QStringLiteral(" minutes") },
        { QStringLiteral("subjectsText"),
          QString::number(subjects) + (subjects == 1 ? QStringLiteral(" subject") : QStringLiteral(" subjects")) },
        { QStringLiteral("accessibleText"),
          event.title + QStringLiteral(". ") + badge + QStringLiteral(". ") + actionText + QLatin1Char('.') },
    };
}

QCoro::Task<void> ChallengeEventsController::loadPage()
{
    const AppState &appState = AppState::instance();
    if (!appState.package)
        throw StateError(QStringLiteral("No package is active."));
    QString url = requestUrl(appState.examContentId(), appState.package->name);

    // Everything is read before anything changes: an answer that cannot be read (no events, a
    // time that is not a date-time) fails as a whole and leaves the events held.
    const auto received = [this](const BaseResponse<std::vector<Event>> &response) {
        if (!response.data) {
            qCWarning(lcCommunity) << "The challenge events answer has no events.";
            throw StateError(noDataText);
        }
        // The clock is only the starting value. A server time that is present but unreadable fails
        // the load and does not fall back to the clock.
        QDateTime at = Clock::instance().now();
        if (response.time) {
            const std::optional<QDateTime> serverTime = parseServerDateTime(*response.time);
            if (!serverTime) {
                qCWarning(lcCommunity).noquote() << "The server time" << *response.time << "is not a date-time.";
                throw StateError(badTimeText);
            }
            at = *serverTime;
        }
        // Rows keep the order of the events, which open() relies on when it uses a row as an
        // index.
        QList<QVariantMap> rows;
        for (const Event &event : *response.data)
            rows.append(cardOf(event, at));
        // Nothing suspends between these three changes, so open() does not meet new events with an
        // old time.
        _events = *response.data;
        _statusTime = at;
        _model->setRows(std::move(rows));
    };
    QCoro::Task<ServerResult<std::vector<Event>>> request =
        NetworkRequest::getFor<std::vector<Event>>(std::move(url), NetworkRequest::defaultTimeout, this);
    // The wait is tied to this controller, because received writes to its members once the answer
    // is in.
    const ServerResult<std::vector<Event>> result = co_await guarded(this, std::move(request));
    const std::optional<QString> failure = NetworkRequest::failureOf(result, received);
    if (failure) {
        qCWarning(lcCommunity).noquote() << "Challenge events:" << *failure;
        throw AppError(*failure);
    }
}

void ChallengeEventsController::open(int row)
{
    // Before the first successful load there is no status time, so a tap does nothing.
    if (row < 0 || row >= int(_events.size()) || !_statusTime)
        return;
    // The held time is used, not the clock: an event starting at 10:00 that was loaded at 9:59
    // still answers as upcoming at 10:05, until the next load.
    const Event &event = _events.at(std::size_t(row));
    switch (event.getStatusByTime(*_statusTime)) {
    case EventStatus::pending:
        MessageService::instance().showPage(notOpenText);
        return;
    case EventStatus::active:
        // The route gets its own copy of the event, so a later load that replaces the list does
        // not touch the opened page. The type matters too: the receiving controller accepts a
        // std::shared_ptr<Event> and ignores values that do not convert to it.
        Router::instance().push(QStringLiteral("select-challenge-courses"),
                                QVariant::fromValue(std::make_shared<Event>(event)));
        return;
    case EventStatus::ended:
        Router::instance().push(QStringLiteral("list-challenge-leaderboard-page"),
                                QVariant::fromValue(std::make_shared<Event>(event)));
        return;
    }
}
