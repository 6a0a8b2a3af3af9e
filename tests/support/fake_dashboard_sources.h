#pragma once

// The Home tab's sources for every dashboard and study-plan card made while it lives (header only):
//     FakeDashboardSources sources;
//     sources.subjects = { { "7", "Biology" } };  // or: sources.holdSubjects = true; ... sources.release(...)

#include "preferred_subjects_fixture.h"

#include "core/home/home_dashboard_controller.h"
#include "progress/study_plan/study_plan_card_controller.h"
#include "support/errors.h"

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <memory>
#include <utility>
#include <vector>

// The unread count and the streak are its fields, the study plan is the empty one. The preferred
// subjects come from subjects, or, while holdSubjects is set, each read waits for the test's
// release() or fail(); every save is written down in saved. loads counts the loaded() of the
// controllers it follows.
class FakeDashboardSources
{
public:
    FakeDashboardSources()
    {
        HomeDashboardController::Sources sources;
        sources.unreadNotificationCount = [this]() -> QCoro::Task<qint64> { co_return unread; };
        sources.currentStreak = [this]() -> QCoro::Task<qint64> { co_return streak; };
        HomeDashboardController::setDefaultSources(std::move(sources));
        StudyPlanCardController::Sources plan;
        plan.studyPlan = []() -> QCoro::Task<StudyPlanDashboardState> { co_return StudyPlanDashboardState::empty(); };
        StudyPlanCardController::setDefaultSources(std::move(plan));
    }
    ~FakeDashboardSources()
    {
        HomeDashboardController::setDefaultSources({});
        StudyPlanCardController::setDefaultSources({});
    }
    FakeDashboardSources(const FakeDashboardSources &) = delete;
    FakeDashboardSources &operator=(const FakeDashboardSources &) = delete;

    void follow(HomeDashboardController *controller)
    {
        QObject::connect(controller, &HomeDashboardController::loaded, controller, [this] { ++loads; });
    }

    // Ends the held read with these subjects, or with a failure.
    void release(SubjectChoices choices)
    {
        _pending->addResult(std::move(choices));
        _pending->finish();
    }
    void fail()
    {
        _pending->setException(std::make_exception_ptr(StateError(QStringLiteral("No package is active."))));
        _pending->finish();
    }
    // The subjects the last held read waits for.
    QFuture<SubjectChoices> pending() const { return _pending->future(); }

    qint64 unread = 0;
    qint64 streak = 0;
    SubjectChoices subjects;
    bool holdSubjects = false;
    std::vector<std::pair<SubjectChoices, qint64>> saved;
    int loads = 0;

private:
    PreferredSubjects::Sources subjectSources()
    {
        PreferredSubjects::Sources sources;
        sources.read = [this]() -> QCoro::Task<SubjectChoices> {
            if (!holdSubjects)
                co_return SubjectChoices(subjects); // a copy: QCoro moves from a co_returned lvalue
            _pending = std::make_shared<QPromise<SubjectChoices>>();
            _pending->start();
            QFuture<SubjectChoices> future = _pending->future();
            SubjectChoices released = co_await future;
            co_return released;
        };
        sources.save = [this](SubjectChoices given, qint64 examContentId) -> QCoro::Task<> {
            saved.emplace_back(std::move(given), examContentId);
            co_return;
        };
        return sources;
    }

    std::shared_ptr<QPromise<SubjectChoices>> _pending;
    InstalledPreferredSubjects _subjects { subjectSources() };
};
