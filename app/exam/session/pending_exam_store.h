#pragma once

#include "model/json/json_types.h"
#include "support/replaceable.h"

#include <QObject>
#include <QtGlobal>
#include <qcoro/qcorofwd.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class EncodedBoxText;

// The pending copy of the running exam ("active_exam:<profile>:<package>" in the preference box),
// written one operation at a time in the order asked: no copy or removal overtakes another on its
// way to the box (the key look-up awaits), and while one write runs, only the newest request waits
// behind it (a later copy or removal replaces a waiting one, a change joins it). So the last
// request always wins and a burst of answers costs one write per disk round, not one per answer.
//
// A running exam saves its copy whole once, then hands in only what changed (change()): the copy
// with its changes is built and encoded on a worker thread, so an answer costs the UI thread the
// same whatever the size of the exam. The box always receives the whole copy.
//
// Each request gets a ticket, counting up. written(ticket) says that the state of that request
// (or of a later one that replaced or joined it) is durable. A failed write is logged; the previous
// copy, if any, stays.
class PendingExamStore : public QObject, public Replaceable<PendingExamStore>
{
    Q_OBJECT
    friend Replaceable<PendingExamStore>;
    static PendingExamStore &processDefault();

public:
    explicit PendingExamStore(QObject *parent = nullptr);

    // Changes the copy's JSON in place. It runs on a worker thread, so it holds values only.
    using Change = std::function<void(Json &exam)>;

    // The exam's JSON (a lean copy, see Exam::cloneForSave). Its ticket names the copy for change().
    quint64 save(Json exam);
    // The copy that the save with ticket `copy` began, with change applied after every change
    // before it. 0, and nothing asked, when the store has moved on to another copy or removed it
    // since: the caller then saves its copy whole.
    quint64 change(quint64 copy, Change change);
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
        std::shared_ptr<const Json> exam;              // null: remove
        std::shared_ptr<const EncodedBoxText> encoded; // the exam as the box stores it
    };
    // One write to the box; overridden by tests that need a slow or failing store.
    virtual QCoro::Task<void> write(Request request);

private:
    // A request not yet taken by the writer.
    struct Waiting
    {
        quint64 ticket = 0;
        bool remove = false;
        std::shared_ptr<const Json> exam; // a whole copy; null: the copy built last
        std::vector<Change> changes;
    };
    quint64 enqueue(Waiting waiting);
    QCoro::Task<void> pump();

    quint64 _nextTicket = 0;
    quint64 _lastWritten = 0;
    quint64 _copy = 0; // the ticket of the save that began the copy in force; 0: none
    bool _running = false;
    std::optional<Waiting> _waiting;
    std::shared_ptr<const Json> _built; // the copy as built last: later changes apply to it
};
