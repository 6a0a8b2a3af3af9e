#pragma once

#include "core/lists/row_list_model.h"
#include "core/state/page_controller.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <memory>
#include <optional>
#include <vector>

class Event;
class Exam;

// The state of "list-challenge-leaderboard-page": the ranked results of one event, in the
// server's order (the rank is the position plus one; nothing is sorted here). A row is the
// learner's own when its name equals the app-wide learner's username. The page hands over the
// event (its route argument) and the controller loads once the page is complete and again on
// retry() ("Refresh leaderboard", "Try again"). A failed load keeps the rows it held.
class ChallengeLeaderboardController : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    // The event, as the route hands it over (a std::shared_ptr<Event>).
    Q_PROPERTY(QVariant event READ eventValue WRITE setEventValue NOTIFY eventChanged)
    Q_PROPERTY(QString eventTitle READ eventTitle NOTIFY eventChanged)
    Q_PROPERTY(bool hasPage READ hasPage NOTIFY stateChanged)
    // The active package's display name followed by " Challenge".
    Q_PROPERTY(QString title READ title CONSTANT)
    // Rows: rank, name, isYou, courseCodes, score ("63%"), podium (ranks 1 to 3).
    Q_PROPERTY(RowListModel *entries READ entries CONSTANT)

public:
    static inline const QString noPageText = QStringLiteral("The server sent no leaderboard.");

    explicit ChallengeLeaderboardController(QObject *parent = nullptr);
    ~ChallengeLeaderboardController() override;

    QVariant eventValue() const;
    void setEventValue(const QVariant &value);
    void setEvent(const Event &event);
    QString eventTitle() const;

    bool hasPage() const { return _hasPage; }
    QString title() const { return _title; }
    RowListModel *entries() const { return _model; }
    const std::vector<Exam> &entryList() const { return _entries; }

    // The rows of entries for a learner's username ("" for none: no row is theirs).
    static QList<QVariantMap> rowsOf(const std::vector<Exam> &entries, const QString &username);

signals:
    void eventChanged();
    void stateChanged();

protected:
    QCoro::Task<void> loadPage() override;

private:
    std::shared_ptr<const Event> _event;
    bool _hasPage = false;
    QString _title;
    RowListModel *_model;
    std::vector<Exam> _entries;
};
