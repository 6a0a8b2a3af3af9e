#pragma once

#include "model/json/json_types.h"
#include "support/replaceable.h"

#include <QObject>
#include <QtGlobal>
#include <qcoro/qcorofwd.h>

#include <memory>

#include <optional>

// The pending copy of the running exam ("active_exam:<profile>:<package>" in the preference box),
// written one operation at a time in the order asked: no copy or removal overtakes another on its
// way to the box (the key look-up awaits), and while one write runs, only the newest request waits
// behind it (a later copy or removal replaces a waiting one). So the last request always wins and
// a burst of answers costs one write per disk round, not one per answer.
//
// Each request gets a ticket, counting up. written(ticket) says that the state of that request
// (or of a later one that replaced it) is durable. A failed write is logged; the previous copy, if
// any, stays.
class PendingExamStore : public QObject, public Replaceable<PendingExamStore>
{
    Q_OBJECT
    friend Replaceable<PendingExamStore>;
    static PendingExamStore &processDefault();

public:
    explicit PendingExamStore(QObject *parent = nullptr);

    // The exam's JSON (a lean copy, see Exam::cloneForSave).
    quint64 save(Json exam);
    quint64 remove();

    // Nothing running and nothing waiting.
    bool isIdle() const { return !_running && !_waiting; }
    quint64 lastWritten() const { return _lastWritten; }
    // The ticket of the latest request.
    quint64 lastTicket() const { return _nextTicket; }

signals:
    void written(quint64 ticket);
    void failed(quint64 ticket, const QString &error);
    void idle();

protected:
    struct Request
    {
        quint64 ticket = 0;
        std::shared_ptr<const Json> exam; // null: remove
    };
    // One write to the box; overridden by tests that need a slow or failing store.
    virtual QCoro::Task<void> write(Request request);

private:
    quint64 enqueue(std::shared_ptr<const Json> exam);
    QCoro::Task<void> pump();

    quint64 _nextTicket = 0;
    quint64 _lastWritten = 0;
    bool _running = false;
    std::optional<Request> _waiting;
};
