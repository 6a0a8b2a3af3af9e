#pragma once

// Holds threads of the global pool busy, and known to be, until released, so that work handed to
// the pool meanwhile waits for a worker:
//     PoolHold hold;                 // every worker of the pool
//     QVERIFY(hold.isHolding());
//     ... hand work to the pool, change what it will read ...
//     hold.release();
// The held jobs share their semaphores with the hold, never with the test's stack: a job may come
// to its wait only after the test has gone on, and a wait on a semaphore that is gone never ends.
// The jobs are released however the test ends and have ended when the hold goes, so that none is
// left on the pool, where the application object's end waits for the pool without a limit.

#include <QSemaphore>
#include <QThreadPool>

#include <memory>

class PoolHold
{
public:
    explicit PoolHold(int threads = QThreadPool::globalInstance()->maxThreadCount())
        : _threads(threads)
    {
        for (int i = 0; i < _threads; ++i) {
            QThreadPool::globalInstance()->start([state = _state] {
                state->started.release();
                state->go.acquire();
                state->ended.release();
            });
        }
        _holding = _state->started.tryAcquire(_threads, kWaitMs);
    }

    ~PoolHold()
    {
        release();
        _state->ended.tryAcquire(_threads, kWaitMs);
    }

    PoolHold(const PoolHold &) = delete;
    PoolHold &operator=(const PoolHold &) = delete;

    // Whether every held job was running when the hold was made (within a minute).
    bool isHolding() const { return _holding; }

    // Lets the held jobs end; again does nothing.
    void release()
    {
        if (!_released)
            _state->go.release(_threads);
        _released = true;
    }

private:
    static constexpr int kWaitMs = 60000;

    struct State
    {
        QSemaphore started;
        QSemaphore go;
        QSemaphore ended;
    };

    const int _threads;
    const std::shared_ptr<State> _state = std::make_shared<State>();
    bool _holding = false;
    bool _released = false;
};
