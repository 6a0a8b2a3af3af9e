/*
 * Connects the stored subjects of the active package with the one list model that views listen to.
 * read() only fetches and leaves it to the caller to pass the result to show(), while save()
 * stores first and shows afterwards.
 */
#include "preferred_subjects.h"

#include "core/state/app_state.h"
#include "model/packages/package.h"
#include "support/async.h"
#include "support/errors.h"

#include <qcoro/qcorotask.h>

namespace {

// Returns a shared_ptr so that the package stays alive while the calling coroutine waits on it,
// even if another package becomes active meanwhile.
std::shared_ptr<Package> requiredActivePackage()
{
    const AppState *state = AppState::installed();
    const std::shared_ptr<Package> package = state ? state->package : nullptr;
    if (!package)
        throw StateError(QStringLiteral("No package is active."));
    return package;
}

}

PreferredSubjects::PreferredSubjects(Sources sources, QObject *parent)
    : QObject(parent)
    , _sources(std::move(sources))
    , _model(new PreferredSubjectsModel(this))
{
    // Each source is defaulted on its own, so a caller may replace just one. The package is looked
    // up at every call, not here, and a service can therefore be made before a package is active.
    if (!_sources.read)
        _sources.read = []() -> QCoro::Task<SubjectChoices> {
            const std::shared_ptr<Package> package = requiredActivePackage();
            SubjectChoices subjects = co_await package->userSubjects();
            co_return subjects;
        };
    if (!_sources.save)
        _sources.save = [](SubjectChoices subjects, qint64 examContentId) -> QCoro::Task<> {
            const std::shared_ptr<Package> package = requiredActivePackage();
            co_await package->saveUserSubjects(std::move(subjects), examContentId);
        };
}

PreferredSubjects::~PreferredSubjects() = default;

PreferredSubjects &PreferredSubjects::processDefault()
{
    // Kept for the rest of the run.
    static PreferredSubjects *subjects = new PreferredSubjects;
    return *subjects;
}

QCoro::Task<SubjectChoices> PreferredSubjects::read() const
{
    return _sources.read();
}

void PreferredSubjects::show(SubjectChoices subjects)
{
    _model->setChoices(std::move(subjects));
}

QCoro::Task<> PreferredSubjects::save(SubjectChoices subjects, qint64 examContentId)
{
    // The source gets a copy, because the same subjects are shown after the wait. If storing
    // fails, the exception leaves at the await and the list keeps its former content.
    QCoro::Task<> store = _sources.save(subjects, examContentId);
    co_await guarded(this, std::move(store));
    show(std::move(subjects));
}

void PreferredSubjects::clear()
{
    _model->clear();
}
