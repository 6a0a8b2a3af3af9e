#pragma once

#include "core/streak/study_day_recorder.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <utility>

// Study days handed to a function of the test instead of the user database. Installs itself while
// it lives.
class FakeStudyDayRecorder final : public StudyDayRecorder
{
public:
    using Record = std::function<QCoro::Task<void>(StreakType kind, QDateTime now)>;

    explicit FakeStudyDayRecorder(Record record)
        : _record(std::move(record))
    {
        setInstance(this);
    }
    ~FakeStudyDayRecorder() override
    {
        if (isInstalled() && &instance() == this)
            setInstance(nullptr);
    }

    QCoro::Task<void> record(StreakType kind, QDateTime now) override { return _record(kind, now); }

private:
    Record _record;
};
