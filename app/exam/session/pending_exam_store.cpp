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

// A copy as the writer thread built it.
struct BuiltCopy
{
    std::shared_ptr<const Json> exam;
    std::shared_ptr<const EncodedBoxText> encoded;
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
    waiting.exam = std::make_shared<const Json>(std::move(exam));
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
            } else if (next.changes.empty() && next.exam) {
                // A whole copy goes to the writer as it is (its text is made off the UI thread there).
                _built = next.exam;
                request.exam = std::move(next.exam);
            } else {
                // The build holds the only reference to the copy it replaces, so that the worker
                // frees it too.
                std::shared_ptr<const Json> base = next.exam ? std::move(next.exam) : std::move(_built);
                _built.reset();
                if (!base)
                    throw StateError(QStringLiteral("There is no pending copy to change."));
                // The copy with its changes, and its text for the box, are made on a worker thread.
                auto build = [base = std::move(base), changes = std::move(next.changes)]() mutable {
                    BuiltCopy built;
                    auto exam = std::make_shared<Json>(*base);
                    base.reset();
                    for (const Change &change : changes)
                        change(*exam);
                    changes.clear();
                    built.exam = std::move(exam);
                    built.encoded = std::make_shared<const EncodedBoxText>(PrefService::encodeExam(*built.exam));
                    return built;
                };
                BuiltCopy built = co_await QtConcurrent::run(std::move(build));
                if (!self)
                    co_return;
                _built = built.exam;
                request.exam = std::move(built.exam);
                request.encoded = std::move(built.encoded);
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
            // Later changes must not build on a copy that may lack this one: the next one is whole.
            if (!next.remove && _copy != 0 && _copy <= next.ticket)
                _copy = 0;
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
    if (request.exam) {
        std::shared_ptr<const EncodedBoxText> encoded = request.encoded;
        if (!encoded) {
            // The copy's text is made on a worker thread.
            auto encode = [exam = request.exam]() {
                return std::make_shared<const EncodedBoxText>(PrefService::encodeExam(*exam));
            };
            encoded = co_await QtConcurrent::run(std::move(encode));
        }
        auto task = PrefService::instance().saveEncodedExam(*encoded);
        co_await std::move(task);
    } else {
        auto task = PrefService::instance().removeExam();
        co_await std::move(task);
    }
}
