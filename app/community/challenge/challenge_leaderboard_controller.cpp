/*
 * Shows the ranked results of one challenge event as list rows. The event must be set before the
 * load runs, since its id goes into the request; the answer is then parsed, turned into rows for
 * the view and kept as exam records. Setting another event does not itself clear the rows or start
 * a load, so they change only with the next successful answer.
 */
#include "challenge_leaderboard_controller.h"

#include "community/community_log.h"
#include "core/network/network_request.h"
#include "core/network/url.h"
#include "core/state/app_state.h"
#include "model/exam/exam.h"
#include "model/server/event.h"
#include "model/server/leaderboard_entry.h"
#include "support/async.h"
#include "support/errors.h"

#include <qcoro/qcorotask.h>

namespace {

QString leaderboardPageTitle()
{
    QString name;
    if (AppState::isInstalled() && AppState::instance().package)
        name = AppState::instance().package->display_name;
    return name.isEmpty() ? QStringLiteral("Challenge") : name + QStringLiteral(" Challenge");
}

// Gives an empty string without an installed state or a user, which rowsOf() takes as no learner.
QString learnerUsername()
{
    if (!AppState::isInstalled() || !AppState::instance().user)
        return {};
    return AppState::instance().user->username;
}

}

ChallengeLeaderboardController::ChallengeLeaderboardController(QObject *parent)
    : PageController(parent)
    , _title(leaderboardPageTitle())
    , _model(new RowListModel({ "rank", "name", "isYou", "courseCodes", "score", "podium" }, this))
{
}

ChallengeLeaderboardController::~ChallengeLeaderboardController() = default;

QVariant ChallengeLeaderboardController::eventValue() const
{
    // The event is held as const, but the property's type points to a plain Event, so the cast
    // lets the same type come out as went in. The pointer leads to the held event, not to a copy.
    return _event ? QVariant::fromValue(std::const_pointer_cast<Event>(_event)) : QVariant();
}

void ChallengeLeaderboardController::setEventValue(const QVariant &value)
{
    // A value of another type or a null pointer is ignored, and the event already held stays.
    if (value.canConvert<std::shared_ptr<Event>>()) {
        if (const auto event = value.value<std::shared_ptr<Event>>())
            setEvent(*event);
    }
}

void ChallengeLeaderboardController::setEvent(const Event &event)
{
    _event = std::make_shared<const Event>(event);
    emit eventChanged();
}

QString ChallengeLeaderboardController::eventTitle() const
{
    return _event ? _event->title : QString();
}

QList<QVariantMap> ChallengeLeaderboardController::rowsOf(const std::vector<Exam> &entries, const QString &username)
{
    QList<QVariantMap> rows;
    rows.reserve(qsizetype(entries.size()));
    // The rank counts positions, so equal scores still get different ranks: the third entry has
    // rank 3 and is on the podium, the fourth has rank 4 and is not.
    int rank = 0;
    for (const Exam &entry : entries) {
        ++rank;
        // Without the check for an empty username, an entry with an empty name would be marked as
        // the learner's own when there is no learner.
        rows.append({ { QStringLiteral("rank"), rank },
                      { QStringLiteral("name"), entry.username },
                      { QStringLiteral("isYou"), !username.isEmpty() && entry.username == username },
                      { QStringLiteral("courseCodes"), LeaderboardEntry::courseCodes(entry) },
                      { QStringLiteral("score"), LeaderboardEntry::scoreText(entry) },
                      { QStringLiteral("podium"), rank <= 3 } });
    }
    return rows;
}

QCoro::Task<void> ChallengeLeaderboardController::loadPage()
{
    if (!_event)
        throw StateError(QStringLiteral("No challenge event was given."));
    const QString url = Url::url(Url::challengeLeaderBoard(), { { QStringLiteral("event"), _event->id } });

    // The page is read whole before anything changes: one entry without a required key fails the
    // answer and the rows held stay.
    const auto received = [this](const BaseResponse<Json> &response) {
        // A missing value and a JSON null both count as no page.
        if (!response.data || response.data->is_null()) {
            qCWarning(lcCommunity) << "The leaderboard answer has no page.";
            throw StateError(noPageText);
        }
        std::vector<Exam> entries;
        try {
            entries = LeaderboardEntry::pageFromJson(*response.data);
        } catch (const std::exception &error) {
            qCWarning(lcCommunity) << "The leaderboard could not be read:" << error.what();
            throw;
        }
        // The rows are built before the entries are moved away, as both come from the same vector.
        _model->setRows(rowsOf(entries, learnerUsername()));
        _entries = std::move(entries);
        // Set by the first success and never reset, so it stays true when a later refresh fails.
        _hasPage = true;
        emit stateChanged();
    };
    QCoro::Task<ServerResult<Json>> request = NetworkRequest::getFor<Json>(url, NetworkRequest::defaultTimeout, this);
    const ServerResult<Json> result = co_await guarded(this, std::move(request));
    const std::optional<QString> failure = NetworkRequest::failureOf(result, received);
    if (failure) {
        qCWarning(lcCommunity).noquote() << "Challenge leaderboard:" << *failure;
        throw AppError(*failure);
    }
}
