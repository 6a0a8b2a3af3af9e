/*
 * Runs the study-plan form: it fills the choices from the stored plan or from defaults, lets the
 * page change them, and writes them back as one StudyPlanSettings. Loading goes through loadPage,
 * which either reloads everything or, when changeExamContent left a request in _switchTo, only the
 * subjects of that exam content. Both loads remember currentLoad() and drop their results if a
 * newer load began while they waited. save checks the form and then starts runSave, which relies
 * on those checks. Signals go out after the members they describe have been set.
 */
#include "study_plan_onboarding_controller.h"

#include "study_plan_repository.h"
#include "study_plan_settings.h"
#include "study_plan_settings_store.h"
#include "../progress_log.h"

#include "content/readers/file_reader.h"
#include "core/dialogs/dialog_service.h"
#include "study_plan_updates.h"
#include "model/content/course.h"
#include "model/packages/package.h"
#include "support/async.h"
#include "support/clock.h"

#include <qcoro/qcorotask.h>

#include <utility>

#include <algorithm>

namespace {

// Keeps no state of its own: each call goes through a temporary StudyPlanRepository that lives
// until the awaited task is done.
class RepositorySettingsStore final : public StudyPlanSettingsStore
{
public:
    QCoro::Task<std::optional<StudyPlanSettings>> getSettings() override
    {
        co_return co_await StudyPlanRepository().getSettings();
    }
    QCoro::Task<void> saveSettings(StudyPlanSettings settings) override
    {
        co_await StudyPlanRepository().saveSettings(std::move(settings));
    }
};

// The same number of courses that the plan generator falls back to when no selected subject is
// found.
constexpr int firstSubjectCount = 4;

}

StudyPlanSettingsStore &StudyPlanSettingsStore::processDefault()
{
    static RepositorySettingsStore store;
    return store;
}

// These are the first-use values; loadChoices overwrites them when a plan is stored.
StudyPlanOnboardingController::StudyPlanOnboardingController(QObject *parent)
    : PageController(parent)
    , _days({ 1, 2, 3, 4, 5, 6 })
    , _practiceStyle(int(StudyPracticeStyle::mixed))
    , _examDate(Clock::instance().now().addDays(90))
{
}

StudyPlanOnboardingController::~StudyPlanOnboardingController() = default;

std::optional<qint64> StudyPlanOnboardingController::fieldNumber(const QString &text)
{
    // " 60 " gives 60, while an empty text, "0", "60.5" or a number too large for 64 bits gives
    // none.
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok || value < 1)
        return std::nullopt;
    return value;
}

QVariantList StudyPlanOnboardingController::examContents() const
{
    QVariantList list;
    for (const auto &[id, name] : _examContents)
        list << QVariantMap { { QStringLiteral("value"), id }, { QStringLiteral("label"), name } };
    return list;
}

QVariantList StudyPlanOnboardingController::subjects() const
{
    QVariantList list;
    if (!_subjects)
        return list;
    for (const Subject &subject : *_subjects) {
        // Both flags are worked out from _chosen and _weak on each read, so a toggle needs only
        // choicesChanged and never touches _subjects. A chosen id that the subjects lack gets no
        // row here, though chosenCount still counts it.
        const bool selected =
            std::any_of(_chosen.begin(), _chosen.end(), [&](const auto &entry) { return entry.first == subject.id; });
        list << QVariantMap { { QStringLiteral("id"), subject.id },
                              { QStringLiteral("label"), subject.label },
                              { QStringLiteral("selected"), selected },
                              { QStringLiteral("weak"), _weak.contains(subject.id) } };
    }
    return list;
}

QVariantList StudyPlanOnboardingController::studyDayList() const
{
    QVariantList list;
    for (const int day : _days)
        list << day;
    return list;
}

QStringList StudyPlanOnboardingController::practiceStyles() const
{
    QStringList labels;
    for (const StudyPracticeStyle style :
         { StudyPracticeStyle::quickDrills, StudyPracticeStyle::fullCbt, StudyPracticeStyle::topicStudy,
           StudyPracticeStyle::flashcards, StudyPracticeStyle::mixed })
        labels << studyPracticeStyleLabel(style);
    return labels;
}

void StudyPlanOnboardingController::setTargetScoreText(const QString &text)
{
    // Unchanged text emits nothing, which stops a two-way binding from QML going round in circles.
    if (_targetScoreText == text)
        return;
    _targetScoreText = text;
    emit fieldsChanged();
}

void StudyPlanOnboardingController::setDailyMinutesText(const QString &text)
{
    if (_dailyMinutesText == text)
        return;
    _dailyMinutesText = text;
    emit fieldsChanged();
}

QString StudyPlanOnboardingController::targetScoreError() const
{
    return _showFieldErrors && !fieldNumber(_targetScoreText) ? kInvalidNumber : QString();
}

QString StudyPlanOnboardingController::dailyMinutesError() const
{
    return _showFieldErrors && !fieldNumber(_dailyMinutesText) ? kInvalidNumber : QString();
}

QList<qint64> StudyPlanOnboardingController::chosenIds() const
{
    QList<qint64> ids;
    for (const auto &entry : _chosen)
        ids << entry.first;
    return ids;
}

QString StudyPlanOnboardingController::labelOf(const Course &course)
{
    return course.course_title && !course.course_title->isEmpty() ? *course.course_title : course.course_code;
}

QCoro::Task<void> StudyPlanOnboardingController::loadPage()
{
    // Emptying the request while taking it means it serves one load only; a later retry goes
    // through loadChoices.
    const std::optional<qint64> switchTo = std::exchange(_switchTo, std::nullopt);
    if (switchTo)
        co_await loadExamContent(*switchTo);
    else
        co_await loadChoices();
}

QCoro::Task<void> StudyPlanOnboardingController::loadChoices()
{
    // Remembered before the first wait, so the checks further down can tell whether this load is
    // still the current one.
    const int generation = currentLoad();
    // Without subjects the list shows empty and save refuses to run until the load succeeds.
    _subjects.reset();
    emit stateChanged();
    try {
        const std::shared_ptr<Package> package = FileReader::activePackage();
        if (!package)
            throw StateError(QStringLiteral("No package is active."));
        const std::vector<ExamContent> ordered = package->orderedExamContents();
        if (ordered.empty())
            throw StateError(QStringLiteral("The active package has no exam content."));
        std::optional<StudyPlanSettings> stored =
            co_await guarded(this, StudyPlanSettingsStore::instance().getSettings());
        std::optional<ExamContent> examContent;
        if (stored)
            examContent = package->getExamContent(stored->examContentId);
        // Noted before the fallback fills examContent, because afterwards a replacement could not
        // be told from the stored one.
        const bool storedContentFound = examContent.has_value();
        if (!examContent) {
            // No plan yet, or one for an exam content this package lacks: the first exam content.
            if (stored)
                qCWarning(lcProgress) << "The stored study plan names exam content" << stored->examContentId
                                      << "which the active package lacks; the form opens on its first one";
            examContent = ordered.front();
        }
        const std::unique_ptr<FileReader> reader = FileReader::make(examContent->id);
        const std::vector<Course> courses = co_await guarded(this, reader->listCourses());
        // Checked before any choice is written. No wait follows, so the form moves from the old
        // choices to the new ones in one step.
        if (generation != currentLoad())
            co_return;
        _examContents.clear();
        for (const ExamContent &content : ordered)
            _examContents.emplace_back(content.id, content.exam_name);
        _examContentId = examContent->id;
        _examName = examContent->exam_name;
        std::vector<Subject> subjects;
        for (const Course &course : courses)
            subjects.push_back({ course.id, labelOf(course) });
        _subjects = std::move(subjects);
        _chosen.clear();
        _weak.clear();
        // Date, score, minutes, days and style do not depend on the exam content, so they are kept
        // even when the package lacks the stored one.
        if (stored) {
            _examDate = stored->examDate;
            _targetScoreText = QString::number(stored->targetScore);
            _dailyMinutesText = QString::number(stored->dailyMinutes);
            _days.clear();
            for (const int day : stored->studyDays) {
                // Repeated days collapse, so 1, 3, 3 becomes 1, 3, and a day has a single entry to
                // toggle.
                if (!_days.contains(day))
                    _days << day;
            }
            _practiceStyle = int(stored->practiceStyle);
        }
        // Subject ids belong to one exam content. If the form opened on a different one, the
        // stored selection is left out and the first subjects are chosen instead.
        if (stored && storedContentFound) {
            for (const auto &[id, label] : stored->selectedSubjects)
                _chosen.emplace_back(id, label);
            for (const qint64 id : stored->weakSubjectIds) {
                if (!_weak.contains(id))
                    _weak << id;
            }
        } else {
            chooseFirstSubjects();
        }
    } catch (const OwnerGone &) {
        throw;
    } catch (const std::exception &error) {
        qCWarning(lcProgress).noquote() << "The study plan set-up could not load:" << error.what();
        // A failure of an outdated load ends quietly, so it cannot put an error over the newer
        // load.
        if (generation != currentLoad())
            co_return;
        emit stateChanged();
        emit choicesChanged();
        emit fieldsChanged();
        // Rethrown so that the page controller learns of the failure; errorTextFor supplies the
        // text shown.
        throw;
    }
    emit stateChanged();
    emit choicesChanged();
    emit fieldsChanged();
}

// Selects up to four subjects in the reader's order, or all of them when there are fewer.
void StudyPlanOnboardingController::chooseFirstSubjects()
{
    _chosen.clear();
    if (!_subjects)
        return;
    for (const Subject &subject : *_subjects) {
        if (int(_chosen.size()) == firstSubjectCount)
            break;
        _chosen.emplace_back(subject.id, subject.label);
    }
}

// Only records the request and starts a load; the switch itself happens in loadExamContent. The
// current exam content and ids that are not listed are ignored.
void StudyPlanOnboardingController::changeExamContent(qint64 examContentId)
{
    if (_examContentId == examContentId)
        return;
    const auto listed = std::find_if(_examContents.begin(), _examContents.end(),
                                     [&](const auto &e) { return e.first == examContentId; });
    if (listed == _examContents.end())
        return;
    // Has to be set before reload(), since loadPage takes its direction from it.
    _switchTo = examContentId;
    reload();
}

QCoro::Task<void> StudyPlanOnboardingController::loadExamContent(qint64 examContentId)
{
    const int generation = currentLoad();
    const auto entry = std::find_if(_examContents.begin(), _examContents.end(),
                                    [&](const auto &e) { return e.first == examContentId; });
    if (entry == _examContents.end())
        co_return;
    // The new id and name are set before the wait, so the page shows the switch at once while the
    // subjects are still loading. Selection and weak marks go with the old content; date, days,
    // score, minutes and style stay.
    _examContentId = examContentId;
    _examName = entry->second;
    _subjects.reset();
    _chosen.clear();
    _weak.clear();
    emit stateChanged();
    emit choicesChanged();
    try {
        const std::unique_ptr<FileReader> reader = FileReader::make(examContentId);
        const std::vector<Course> courses = co_await guarded(this, reader->listCourses());
        if (generation != currentLoad())
            co_return;
        std::vector<Subject> subjects;
        for (const Course &course : courses)
            subjects.push_back({ course.id, labelOf(course) });
        _subjects = std::move(subjects);
        chooseFirstSubjects();
    } catch (const OwnerGone &) {
        throw;
    } catch (const std::exception &error) {
        qCWarning(lcProgress).noquote() << "The study plan set-up could not read the subjects of exam content"
                                        << examContentId << ":" << error.what();
        if (generation != currentLoad())
            co_return;
        // The subjects stay unset here, so the form cannot be saved with an exam content whose
        // subjects were not read.
        emit stateChanged();
        emit choicesChanged();
        throw;
    }
    emit stateChanged();
    emit choicesChanged();
}

// Adding appends, so _chosen reflects the order of picking, and it takes the label from the loaded
// subjects. An id that is neither chosen nor listed changes nothing.
void StudyPlanOnboardingController::toggleSubject(qint64 subjectId)
{
    const auto chosen =
        std::find_if(_chosen.begin(), _chosen.end(), [&](const auto &entry) { return entry.first == subjectId; });
    if (chosen != _chosen.end()) {
        _chosen.erase(chosen);
        // The weak mark goes with the subject, so choosing it again starts unmarked.
        _weak.removeAll(subjectId);
    } else if (_subjects) {
        for (const Subject &subject : *_subjects) {
            if (subject.id == subjectId) {
                _chosen.emplace_back(subject.id, subject.label);
                break;
            }
        }
    }
    emit choicesChanged();
}

void StudyPlanOnboardingController::toggleWeak(qint64 subjectId)
{
    if (_weak.contains(subjectId))
        _weak.removeAll(subjectId);
    else
        _weak << subjectId;
    emit choicesChanged();
}

// Days are kept in the order they were switched on; runSave sorts them.
void StudyPlanOnboardingController::toggleDay(int weekday)
{
    if (weekday < 1 || weekday > 7)
        return;
    if (_days.contains(weekday))
        _days.removeAll(weekday);
    else
        _days << weekday;
    emit choicesChanged();
}

void StudyPlanOnboardingController::setPracticeStyle(int style)
{
    // The range check depends on quickDrills and mixed being the lowest and highest values of the
    // enum, so a new style has to go between them.
    if (style < int(StudyPracticeStyle::quickDrills) || style > int(StudyPracticeStyle::mixed)
        || style == _practiceStyle)
        return;
    _practiceStyle = style;
    emit choicesChanged();
}

void StudyPlanOnboardingController::pickExamDate()
{
    // Started without waiting, as the call from QML returns at once and the dialog answers later.
    spawn(runPick());
}

QCoro::Task<void> StudyPlanOnboardingController::runPick()
{
    const QDate today = Clock::instance().today();
    const QDate examDay = _examDate.date();
    // The dialog's starting day must lie within its range, so an exam date that is invalid or
    // before today opens on today.
    const QDate initial = !examDay.isValid() || examDay < today ? today : examDay;
    const QVariantMap properties {
        { QStringLiteral("title"), QStringLiteral("Exam date") },
        { QStringLiteral("firstDay"), today.toString(Qt::ISODate) },
        { QStringLiteral("lastDay"), today.addDays(730).toString(Qt::ISODate) },
        { QStringLiteral("initialDay"), initial.toString(Qt::ISODate) },
    };
    const QVariant picked = co_await guarded(this, DialogService::instance().showForValue(kDatePickerUrl, properties));
    // A result that is empty or not an ISO date parses to an invalid day and leaves the exam date
    // as it was.
    const QDate day = QDate::fromString(picked.toString(), Qt::ISODate);
    if (day.isValid())
        setExamDay(day);
}

void StudyPlanOnboardingController::setExamDay(const QDate &day)
{
    if (!day.isValid())
        return;
    _examDate = QDateTime(day, QTime(0, 0));
    emit choicesChanged();
}

// Flag and message change together under one signal, so each call also replaces the message of the
// previous attempt.
void StudyPlanOnboardingController::setSaving(bool saving, const QString &message)
{
    _saving = saving;
    _formMessage = message;
    emit savingChanged();
}

void StudyPlanOnboardingController::save()
{
    // Turns away a second save, a form still loading or failed, and one without exam content or
    // subjects. runSave dereferences _examContentId on the strength of this.
    if (_saving || loading() || !errorText().isEmpty() || !_examContentId || !_subjects)
        return;
    // Switched on by the first attempt and left on, so from then on the field errors follow the
    // text as it is typed.
    if (!_showFieldErrors) {
        _showFieldErrors = true;
        emit fieldsChanged();
    }
    // No form message here, since the errors appear at the fields themselves.
    if (!fieldNumber(_targetScoreText) || !fieldNumber(_dailyMinutesText))
        return;
    if (_chosen.empty()) {
        setSaving(false, kNoSubject);
        return;
    }
    if (_days.isEmpty()) {
        setSaving(false, kNoDay);
        return;
    }
    // Set before the task starts, so another call is already refused by the check at the top.
    setSaving(true, QString());
    spawn(runSave());
}

// Call only after the checks in save, because the exam content and both numbers are dereferenced
// unchecked. The settings are gathered in full before the wait, so edits made while saving do not
// reach the stored plan.
QCoro::Task<void> StudyPlanOnboardingController::runSave()
{
    StudyPlanSettings settings;
    settings.examContentId = *_examContentId;
    settings.targetExam = _examName;
    settings.examDate = _examDate;
    settings.targetScore = *fieldNumber(_targetScoreText);
    settings.dailyMinutes = *fieldNumber(_dailyMinutesText);
    for (const auto &[id, label] : _chosen)
        settings.selectedSubjects.insert(id, label);
    settings.studyDays.assign(_days.begin(), _days.end());
    // Days picked as 5, 1, 3 are stored as 1, 3, 5; the weak subjects keep the order in which they
    // were marked.
    std::sort(settings.studyDays.begin(), settings.studyDays.end());
    settings.weakSubjectIds.assign(_weak.begin(), _weak.end());
    settings.practiceStyle = StudyPracticeStyle(_practiceStyle);
    settings.updatedAt = Clock::instance().now();
    try {
        co_await guarded(this, StudyPlanSettingsStore::instance().saveSettings(std::move(settings)));
    } catch (const OwnerGone &) {
        throw;
    } catch (const std::exception &error) {
        qCWarning(lcProgress).noquote() << "The study plan could not be saved:" << error.what();
        // The choices stay in the form and saving ends, so the learner can try again; neither
        // signal below is sent.
        setSaving(false, kSaveFailed);
        co_return;
    }
    setSaving(false, QString());
    // Today's plan on the home page follows the new choices.
    emit StudyPlanUpdates::instance().settingsSaved();
    // Comes last because the page closes on it.
    emit saved();
}
