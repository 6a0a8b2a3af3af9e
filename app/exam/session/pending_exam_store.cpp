#include "pending_exam_store.h"

#include "exam/exam_log.h"
#include "model/json/json_fields.h"
#include "storage/boxes/box.h"
#include "storage/prefs/pref_service.h"
#include "support/async.h"

#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

namespace {

// Logged outside the coroutine: a logging statement's local category inside a coroutine frame
// trips g++'s linkage warning in unity builds.
void logWriteFailure(const QString &error)
{
    qCWarning(lcExam).noquote() << "The pending exam could not be written:" << error;
}

// A copy as the worker thread built it: whole, or its change.
struct BuiltCopy
{
    std::shared_ptr<Json> exam;
    std::shared_ptr<const EncodedBoxText> encoded;
    std::shared_ptr<const EncodedBoxText> change;
};

}

PendingExamStore &PendingExamStore::processDefault()
{
    static PendingExamStore *store = new PendingExamStore();
    return *store;
}

PendingExamStore::PendingExamStore(QObject *parent)
    : QObject(parent)
{
}

quint64 PendingExamStore::save(Json exam)
{
    Waiting waiting;
    waiting.exam = std::make_shared<Json>(std::move(exam));
    _copy = enqueue(std::move(waiting));
    return _copy;
}

quint64 PendingExamStore::change(quint64 copy, Change change)
{
    if (copy == 0 || copy != _copy)
        return 0;
    if (_waiting) {
        // Joins the waiting request (a whole copy or earlier changes of this copy).
        _waiting->ticket = ++_nextTicket;
        _waiting->changes.push_back(std::move(change));
        return _waiting->ticket;
    }
    Waiting waiting;
    waiting.changes.push_back(std::move(change));
    return enqueue(std::move(waiting));
}

quint64 PendingExamStore::remove()
{
    _copy = 0;
    Waiting waiting;
    waiting.remove = true;
    return enqueue(std::move(waiting));
}

quint64 PendingExamStore::enqueue(Waiting waiting)
{
    waiting.ticket = ++_nextTicket;
    const quint64 ticket = waiting.ticket;
    _waiting = std::move(waiting);
    if (!_running) {
        _running = true;
        spawn(pump());
    }
    return ticket;
}

QCoro::Task<> PendingExamStore::pump()
{
    const QPointer<PendingExamStore> self(this);
    while (self && _waiting) {
        Waiting next = std::move(*_waiting);
        _waiting.reset();
        Request request;
        request.ticket = next.ticket;
        QString error;
        try {
            if (next.remove) {
                _built.reset();
            } else if (next.exam && next.changes.empty()) {
                // A whole copy goes to the writer as it is (its text is made off the UI thread there).
                _built = std::move(next.exam);
                request.exam = _built;
                _changeCount = 0;
                _changeSize = 0;
                _wholeNext = false;
            } else {
                const bool whole = next.exam != nullptr;
                // The build holds the only reference to the copy, so that the worker may change it.
                std::shared_ptr<Json> copy = whole ? std::move(next.exam) : std::move(_built);
                _built.reset();
                if (!copy)
                    throw StateError(QStringLiteral("There is no pending copy to change."));
                // A change alone goes to the box while the changes beside the copy stay lighter
                // than the copy; else the copy goes whole.
                const qint64 room = whole || _wholeNext ? -1 : _copySize - _changeSize;
                // The copy takes its changes, and the box's text is made, on a worker thread.
                auto build = [copy = std::move(copy), asked = std::move(next.changes), room]() mutable {
                    BuiltCopy built;
                    // One patch of every change asked, in order.
                    Json changes = Json::array();
                    for (Json &change : asked)
                        for (Json &operation : change)
                            changes.push_back(std::move(operation));
                    if (!changes.empty())
                        copy->patch_inplace(changes);
                    if (room >= 0) {
                        auto change = std::make_shared<const EncodedBoxText>(
                            Box::encodeText(QString::fromUtf8(jsonText(changes))));
                        if (change->text().size() <= room)
                            built.change = std::move(change);
                    }
                    if (!built.change)
                        built.encoded = std::make_shared<const EncodedBoxText>(PrefService::encodeExam(*copy));
                    built.exam = std::move(copy);
                    return built;
                };
                BuiltCopy built = co_await QtConcurrent::run(std::move(build));
                if (!self)
                    co_return;
                _built = built.exam;
                request.exam = std::move(built.exam);
                if (built.change) {
                    request.changeNumber = ++_changeCount;
                    _changeSize += built.change->text().size();
                    request.change = std::move(built.change);
                } else {
                    _changeCount = 0;
                    _changeSize = 0;
                    _wholeNext = false;
                    request.encoded = std::move(built.encoded);
                }
            }
            auto task = write(std::move(request));
            co_await std::move(task);
        } catch (...) {
            error = describeException(std::current_exception());
        }
        if (!self)
            co_return;
        if (error.isEmpty()) {
            _lastWritten = next.ticket;
            emit written(next.ticket);
        } else {
            // Later changes must not build on a copy that may lack this one: the next one is whole,
            // and it goes to the box whole.
            if (!next.remove && _copy != 0 && _copy <= next.ticket)
                _copy = 0;
            _wholeNext = true;
            logWriteFailure(error);
            emit failed(next.ticket, error);
        }
    }
    if (!self)
        co_return;
    _running = false;
    emit idle();
}

QCoro::Task<> PendingExamStore::write(Request request)
{
    const QPointer<PendingExamStore> self(this);
    if (request.change) {
        auto task = PrefService::instance().saveExamChange(request.changeNumber, *request.change);
        co_await std::move(task);
    } else if (request.exam) {
        std::shared_ptr<const EncodedBoxText> encoded = request.encoded;
        if (!encoded) {
            // The copy's text is made on a worker thread.
            auto encode = [exam = request.exam]() {
                return std::make_shared<const EncodedBoxText>(PrefService::encodeExam(*exam));
            };
            encoded = co_await QtConcurrent::run(std::move(encode));
        }
        // Changes go beside this copy while they weigh less than it.
        if (self)
            _copySize = encoded->text().size();
        auto task = PrefService::instance().saveEncodedExam(*encoded);
        co_await std::move(task);
    } else {
        auto task = PrefService::instance().removeExam();
        co_await std::move(task);
    }
}
