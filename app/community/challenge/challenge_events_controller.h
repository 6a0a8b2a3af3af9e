#pragma once

#include "core/lists/row_list_model.h"
#include "core/state/page_controller.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <optional>
#include <vector>

class Event;

// The state of "list-challenge-events": the challenge events of the active package and the
// server's time of the answer they came with. Every card's status is worked out against that time
// (the clock's time only when the answer had none) and stays until the next load. The page makes
// it; it loads once the page is complete and again on retry() ("Refresh challenges", "Try
// again"). A failed load keeps the events it held; a request under way when the page goes is
// dropped unanswered.
class ChallengeEventsController : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    // The active package's display name followed by " Challenge".
    Q_PROPERTY(QString title READ title CONSTANT)
    // Rows: title, status ("pending", "active", "ended"), badge, badgeIcon, actionText, actionIcon,
    // startsAt ("" without a start time), durationText, subjectsText, accessibleText.
    Q_PROPERTY(RowListModel *events READ events CONSTANT)

public:
    static inline const QString notOpenText = QStringLiteral("This event has not been activated yet");
    static inline const QString noDataText = QStringLiteral("The server sent no challenge events.");
    static inline const QString badTimeText = QStringLiteral("The server's time could not be read.");

    explicit ChallengeEventsController(QObject *parent = nullptr);
    ~ChallengeEventsController() override;

    QString title() const { return _title; }
    RowListModel *events() const { return _model; }
    const std::vector<Event> &eventList() const { return _events; }
    // The time the statuses were worked out against, once a load succeeded.
    std::optional<QDateTime> statusTime() const { return _statusTime; }

    // A tap on the card at row (or its action): a message while it is upcoming, the subject choice
    // while it is live, the leaderboard once it is over.
    Q_INVOKABLE void open(int row);

    // The card of an event at a time.
    static QVariantMap cardOf(const Event &event, const QDateTime &at);
    // The request's address: the events path with exam_content_id and package.
    static QString requestUrl(qint64 examContentId, const QString &packageName);

protected:
    QCoro::Task<void> loadPage() override;

private:
    QString _title;
    RowListModel *_model;
    std::vector<Event> _events;
    std::optional<QDateTime> _statusTime;
};
