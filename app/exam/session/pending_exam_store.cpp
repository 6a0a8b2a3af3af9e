#include "pending_exam_store.h"

#include "exam/exam_log.h"
#include "model/json/json_fields.h"
#include "storage/prefs/pref_service.h"
#include "support/async.h"

#include <qcoro/qcorotask.h>

namespace {

// Logged outside the coroutine: a logging statement's local category inside a coroutine frame
// trips g++'s linkage warning in unity builds.
void logWriteFailure(const QString &error)
{
    qCWarning(lcExam).noquote() << "The pending exam could not be written:" << error;
}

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
    return enqueue(std::make_shared<const Json>(std::move(exam)));
}

quint64 PendingExamStore::remove()
{
    return enqueue(nullptr);
}

quint64 PendingExamStore::enqueue(std::shared_ptr<const Json> exam)
{
    const quint64 ticket = ++_nextTicket;
    _waiting = Request { ticket, std::move(exam) };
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
        Request request = std::move(*_waiting);
        _waiting.reset();
        const quint64 ticket = request.ticket;
        QString error;
        try {
            auto task = write(std::move(request));
            co_await std::move(task);
        } catch (...) {
            error = describeException(std::current_exception());
        }
        if (!self)
            co_return;
        if (error.isEmpty()) {
            _lastWritten = ticket;
            emit written(ticket);
        } else {
            logWriteFailure(error);
            emit failed(ticket, error);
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
        auto task = PrefService::instance().saveExam(*request.exam);
        co_await std::move(task);
    } else {
        auto task = PrefService::instance().removeExam();
        co_await std::move(task);
    }
}
