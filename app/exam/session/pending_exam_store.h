#pragma once

#include "model/json/json_types.h"
#include "support/replaceable.h"

#include <QObject>
#include <QtGlobal>
#include <qcoro/qcorofwd.h>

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
// A running exam saves its copy whole once, then hands in only what changed (change(): a JSON
// Patch of the copy's JSON). The box stores each change as it comes, beside the copy (see
// ExamPrefs), while the copy in memory takes it on a worker thread; once the changes beside the
// copy outweigh it, the copy goes to the box whole again, which drops them. So an answer costs a
// write of its own size, and the UI thread the same, whatever the size of the exam. After a
// failed write the next copy goes whole.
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

    // A JSON Patch (RFC 6902) of the copy's JSON: an array of operations.
    using Change = Json;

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
        // The whole copy as it stands after this request (valid while the write runs); null: remove.
        std::shared_ptr<const Json> exam;
        // The copy as the box stores it, when it goes whole; null when only its change goes.
        std::shared_ptr<const EncodedBoxText> encoded;
        // Otherwise what changed since the previous write, as the box stores it, and its number
        // (from 1) since the copy went whole.
        std::shared_ptr<const EncodedBoxText> change;
        int changeNumber = 0;
    };
    // One write to the box; overridden by tests that need a slow or failing store.
    virtual QCoro::Task<void> write(Request request);

private:
    // A request not yet taken by the writer.
    struct Waiting
    {
        quint64 ticket = 0;
        bool remove = false;
        std::shared_ptr<Json> exam;  // a whole copy; null: the copy built last
        std::vector<Change> changes; // in the order asked
    };
    quint64 enqueue(Waiting waiting);
    QCoro::Task<void> pump();

    quint64 _nextTicket = 0;
    quint64 _lastWritten = 0;
    quint64 _copy = 0; // the ticket of the save that began the copy in force; 0: none
    bool _running = false;
    std::optional<Waiting> _waiting;
    // The copy as built last: later changes apply to it. Only one build or write uses it at a time.
    std::shared_ptr<Json> _built;
    int _changeCount = 0;    // changes stored beside the copy since it went whole
    qint64 _changeSize = 0;  // their length as text
    qint64 _copySize = 0;    // the copy's length as text when it went whole (0: unknown, so none)
    bool _wholeNext = false; // a write failed: the box may hold neither the copy nor its changes
};
