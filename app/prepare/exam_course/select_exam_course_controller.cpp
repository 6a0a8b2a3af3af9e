/*
 * Lists the subjects of an exam content and gathers the learner's choice of subjects, papers and
 * question counts for the exam setup. _courses and _papers are parallel, one entry per row, while
 * _selection is keyed by course id and _order keeps the ids in the order ticked; _order and
 * _selection must change together. loadPage fills the lists and queues the presets, the row
 * methods edit the choice, and continueToSetup copies it into an ExamPrepareDto and empties it.
 * The model stores nothing and reads the controller's lists, so a change to them has to be
 * followed by reset() or rowChanged().
 */
#include "select_exam_course_controller.h"

#include "content/readers/file_reader.h"
#include "content/setup/package_setup_controller.h"
#include "core/routes/router.h"
#include "core/state/app_state.h"
#include "core/util/message_service.h"
#include "core/util/subject_icons.h"
#include "core/util/text_format.h"
#include "model/packages/package.h"
#include "model/packages/package_setting.h"
#include "model/page_args/exam_prepare_dto.h"
#include "prepare/prepare_log.h"
#include "prepare/prepare_readers.h"
#include "storage/practice/cache_handler.h"
#include "support/async.h"
#include "support/random_source.h"

#include <QSet>
#include <QTimer>
#include <QUrl>
#include <qcoro/qcorotask.h>

namespace {

}

ExamSubjectChoiceModel::ExamSubjectChoiceModel(SelectExamCourseController *owner)
    : QAbstractListModel(owner)
    , _owner(owner)
{
}

int ExamSubjectChoiceModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(_owner->_courses.size());
}

QVariant ExamSubjectChoiceModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const std::size_t row = std::size_t(index.row());
    const Course &course = _owner->_courses[row];
    // A null choice means the subject is not ticked; the paper and count roles then answer -1, an
    // empty list and 0.
    const auto picked = _owner->_selection.find(course.id);
    const ExamCourse *choice = picked == _owner->_selection.end() ? nullptr : &picked->second;
    switch (role) {
    case CourseIdRole:
        // QML's numbers are doubles, which hold whole ids exactly up to 2^53.
        return double(course.id);
    case CourseCodeRole:
        return course.course_code;
    case CourseTitleRole:
        return course.course_title.value_or(QString());
    case SubjectIconRole:
        return SubjectIcons::forSubject(course.course_code);
    case SelectedRole:
        return choice != nullptr;
    case PaperLabelsRole: {
        // The labels follow the order of _papers, so a position in this list is the paperIndex
        // that choosePaper expects.
        QStringList labels;
        for (const CourseSession &paper : _owner->_papers[row])
            labels << paper.session;
        return labels;
    }
    case PaperIndexRole: {
        if (!choice || !choice->course_session)
            return -1;
        const auto &papers = _owner->_papers[row];
        for (std::size_t i = 0; i < papers.size(); ++i) {
            const bool random = papers[i].isRandom();
            // A random choice matches the random entry, any other matches by id among the ordinary
            // papers. With papers 11, 12 and a random entry, a choice of 12 gives 1 and a random
            // choice gives 2.
            if (choice->isRandom ? random : (!random && papers[i].id == choice->course_session->id))
                return int(i);
        }
        return -1;
    }
    case CountOptionsRole: {
        QVariantList counts;
        if (choice && choice->course_session)
            for (int count : SelectExamCourseController::countOptions(*choice->course_session))
                counts << count;
        return counts;
    }
    case CountRole:
        return choice ? int(choice->num_of_questions) : 0;
    default:
        return {};
    }
}

QHash<int, QByteArray> ExamSubjectChoiceModel::roleNames() const
{
    return { { CourseIdRole, "courseId" },       { CourseCodeRole, "courseCode" },
             { CourseTitleRole, "courseTitle" }, { SubjectIconRole, "subjectIcon" },
             { SelectedRole, "selected" },       { PaperLabelsRole, "paperLabels" },
             { PaperIndexRole, "paperIndex" },   { CountOptionsRole, "countOptions" },
             { CountRole, "questionCount" } };
}

void ExamSubjectChoiceModel::reset()
{
    // Nothing is changed between the two calls because the lists belong to the controller; the
    // pair makes views read all rows again.
    beginResetModel();
    endResetModel();
    emit countChanged();
}

void ExamSubjectChoiceModel::rowChanged(int row)
{
    // The range test also absorbs the -1 that rowOf returns for an unknown course. No roles are
    // named, so views refresh the whole row.
    if (row >= 0 && row < rowCount())
        emit dataChanged(index(row), index(row));
}

SelectExamCourseController::SelectExamCourseController(QObject *parent)
    : PageController(parent)
    , _model(new ExamSubjectChoiceModel(this))
    , _alive(std::make_shared<bool>(true))
{
}

SelectExamCourseController::~SelectExamCourseController() = default;

void SelectExamCourseController::setExamContentId(int id)
{
    if (_examContentId == id)
        return;
    _examContentId = id;
    emit examContentIdChanged();
    // Before completion only the id is stored; afterwards a new id makes the shown subjects
    // outdated, so they are read again.
    if (isComplete())
        reload();
}

QString SelectExamCourseController::statusText() const
{
    if (_order.empty())
        return QStringLiteral("Select at least one subject");
    return QString::number(_order.size()) + QStringLiteral(" of ") + QString::number(maxSubjects)
        + QStringLiteral(" subjects selected");
}

bool SelectExamCourseController::canAddSubjects() const
{
    // Until the load succeeds the list is empty or partial, and the comparison below would wrongly
    // suggest subjects to add.
    if (!_loaded)
        return false;
    const std::shared_ptr<Package> package = activePackageOfState();
    if (!package)
        return false;
    const std::optional<ExamContent> content = package->getExamContent(_examContentId);
    // True when the package offers more than is shown: 6 shown of 9 gives true, 9 of 9 gives
    // false.
    return content && _courses.size() < content->courses.size();
}

QString SelectExamCourseController::errorTextFor(const std::exception_ptr &) const
{
    return QStringLiteral("Subjects could not be loaded from this content package.");
}

QCoro::Task<void> SelectExamCourseController::loadPage()
{
    // Copied because the property can change during the awaits; the cache lookup, the reader and
    // the cache write must all use the same id.
    const qint64 examContentId = _examContentId;
    // Emptied before the first await, so the previous content's rows and ticks do not stay on
    // screen during the load.
    _courses.clear();
    _papers.clear();
    _order.clear();
    _selection.clear();
    _loaded = false;
    _model->reset();
    emit stateChanged();
    emit selectionChanged();

    std::exception_ptr failure;
    try {
        std::optional<std::vector<Course>> cached =
            co_await guarded(this, CacheHandler::instance().getCoursesList(examContentId));
        std::vector<Course> loadedCourses;
        // An empty cached list counts as a miss and is read from the content again.
        if (cached && !cached->empty()) {
            loadedCourses = std::move(*cached);
        } else {
            const std::shared_ptr<FileReader> reader = PrepareReaders::make(examContentId);
            loadedCourses = co_await guarded(this, reader->listCoursesWithTopicsAndSessions());
            // Not awaited: the subjects are shown without waiting for the cache to be written.
            spawn(CacheHandler::instance().setCourseList(examContentId, loadedCourses));
        }
        QSet<QString> chosen;
        if (const std::shared_ptr<Package> package = activePackageOfState()) {
            const SubjectChoices choices = co_await guarded(this, package->userSubjects());
            for (const auto &entry : choices)
                chosen.insert(entry.first);
        }
        std::vector<Course> ordered;
        ordered.reserve(loadedCourses.size());
        // Two passes put the learner's own subjects first and keep the read order within each
        // group: 3, 7, 9 with 7 chosen becomes 7, 3, 9. The ids are compared as text because the
        // choices are keyed by text.
        for (const Course &course : loadedCourses)
            if (chosen.contains(QString::number(course.id)))
                ordered.push_back(course);
        for (const Course &course : loadedCourses)
            if (!chosen.contains(QString::number(course.id)))
                ordered.push_back(course);
        _courses = std::move(ordered);
        for (const Course &course : _courses) {
            std::vector<CourseSession> papers = course.course_sessions.value_or(std::vector<CourseSession> {});
            // The extra entry is added to the row's list only, not to the course's sessions. It
            // gives even a subject without papers one entry, though such a subject still cannot be
            // ticked.
            papers.push_back(CourseSession::dummyCourseSession());
            _papers.push_back(std::move(papers));
        }
        _loaded = true;
    } catch (const OwnerGone &) {
        throw;
    } catch (const std::exception &error) {
        qCWarning(lcPrepare) << "The subjects of exam content" << examContentId
                             << "could not be loaded:" << error.what();
        // Kept rather than thrown at once, so that the model and the state signals are updated
        // before the failure reaches the caller.
        failure = std::current_exception();
    }
    _model->reset();
    emit stateChanged();
    if (failure)
        std::rethrow_exception(failure);
    // The preset subjects are ticked once the new list is in place.
    const std::weak_ptr<bool> alive = _alive;
    // A zero timer runs on a later turn of the event loop, after the code that awaits this load
    // has had a chance to go on. With this as its context, it is dropped if the controller is
    // destroyed first.
    QTimer::singleShot(0, this, [this, alive] {
        if (alive.lock())
            applyPresets();
    });
}

void SelectExamCourseController::applyPresets()
{
    // Only the id is filled in, so the presets depend on nothing else of the content.
    ExamContent content;
    content.id = _examContentId;
    const std::vector<qint64> presets = content.preSelectedCourses();
    // Iterating over a copy keeps the loop valid if a handler of the signals sent below changes
    // _courses. onCourseSelected toggles, so presets count on the empty selection that loadPage
    // leaves; a subject already ticked would be unticked.
    const std::vector<Course> shown = _courses;
    for (const Course &course : shown)
        if (std::find(presets.begin(), presets.end(), course.id) != presets.end())
            onCourseSelected(course);
    emit loaded();
}

int SelectExamCourseController::rowOf(qint64 courseId) const
{
    for (std::size_t i = 0; i < _courses.size(); ++i)
        if (_courses[i].id == courseId)
            return int(i);
    return -1;
}

std::optional<ExamCourse> SelectExamCourseController::selection(qint64 courseId) const
{
    const auto it = _selection.find(courseId);
    if (it == _selection.end())
        return std::nullopt;
    return it->second;
}

std::vector<ExamCourse> SelectExamCourseController::selectedExamCourses() const
{
    std::vector<ExamCourse> chosen;
    for (qint64 id : _order)
        chosen.push_back(_selection.at(id));
    return chosen;
}

QList<int> SelectExamCourseController::countOptions(const CourseSession &paper)
{
    return TextFormat::intervalList(int(paper.questions_count), 10);
}

void SelectExamCourseController::toggle(int row)
{
    if (row < 0 || row >= int(_courses.size()))
        return;
    onCourseSelected(_courses[std::size_t(row)]);
}

void SelectExamCourseController::onCourseSelected(const Course &course)
{
    const int row = rowOf(course.id);
    // A second tap unticks. The erase from _order relies on the id being there, since erasing
    // end() is undefined behaviour.
    if (_selection.count(course.id)) {
        _selection.erase(course.id);
        _order.erase(std::find(_order.begin(), _order.end(), course.id));
        _model->rowChanged(row);
        emit selectionChanged();
        return;
    }
    // A subject without a paper cannot be ticked.
    if (!course.course_sessions || course.course_sessions->empty())
        return;
    // Reached only when adding, so unticking still works at the limit.
    if (_order.size() >= std::size_t(maxSubjects)) {
        MessageService::instance().showGlobal(QStringLiteral("You cannot select more than 4 subjects(s)"));
        return;
    }
    // A newly ticked subject starts with its first paper and all of that paper's questions.
    CourseSession paper = course.course_sessions->front();
    // The paper carries its subject without the session list, so a choice does not drag along all
    // the other papers.
    paper.course = course.cloneWithoutSessions();
    const qint64 count = paper.questions_count;
    _selection.insert_or_assign(course.id, ExamCourse::required(count, course.cloneWithoutSessions(), paper));
    _order.push_back(course.id);
    _model->rowChanged(row);
    emit selectionChanged();
}

void SelectExamCourseController::choosePaper(int row, int paperIndex)
{
    if (row < 0 || row >= int(_courses.size()))
        return;
    const Course &course = _courses[std::size_t(row)];
    const auto it = _selection.find(course.id);
    const auto &papers = _papers[std::size_t(row)];
    // The random entry is part of papers, so its index is accepted too. A subject that is not
    // ticked has no choice to edit.
    if (it == _selection.end() || paperIndex < 0 || paperIndex >= int(papers.size()))
        return;
    ExamCourse &choice = it->second;
    const CourseSession &paper = papers[std::size_t(paperIndex)];
    choice.isRandom = paper.isRandom();
    choice.course_session = paper;
    // For a random paper the real size is not known yet; 100 is a starting count that
    // continueToSetup lowers to what the drawn paper has.
    choice.num_of_questions = paper.isRandom() ? 100 : paper.questions_count;
    choice.course = course.cloneWithoutSessions();
    // The set of ticked subjects stays the same, so only the row is refreshed and selectionChanged
    // is not sent.
    _model->rowChanged(row);
}

void SelectExamCourseController::chooseCount(int row, int count)
{
    if (row < 0 || row >= int(_courses.size()))
        return;
    const auto it = _selection.find(_courses[std::size_t(row)].id);
    // A count of zero or less is ignored and the earlier count stays.
    if (it == _selection.end() || count <= 0)
        return;
    it->second.num_of_questions = count;
    _model->rowChanged(row);
}

void SelectExamCourseController::continueToSetup()
{
    if (_order.empty()) {
        MessageService::instance().showPage(QStringLiteral("Select at least 1 subject"));
        return;
    }
    std::vector<ExamCourse> chosen;
    for (qint64 id : _order) {
        // A copy with its own activity map: the page's selection is cleared below.
        const ExamCourse &picked = _selection.at(id);
        ExamCourse subject = ExamCourse::required(picked.num_of_questions, picked.course, picked.course_session);
        subject.isRandom = picked.isRandom;
        // The random paper is drawn here rather than when it is picked, so each continue makes a
        // fresh draw.
        if (subject.isRandom) {
            const int row = rowOf(id);
            // Drawn from the course's own sessions and not from _papers, whose last entry is the
            // random placeholder itself.
            const std::vector<CourseSession> papers = row >= 0
                ? _courses[std::size_t(row)].course_sessions.value_or(std::vector<CourseSession> {})
                : std::vector<CourseSession> {};
            if (!papers.empty()) {
                CourseSession drawn = papers[std::size_t(RandomSource::instance().nextBelow(papers.size()))];
                drawn.course = subject.course;
                // A count of 100 with a drawn paper of 60 questions becomes 60, while a count of
                // 40 stays 40.
                if (drawn.questions_count < subject.num_of_questions)
                    subject.num_of_questions = drawn.questions_count;
                subject.course_session = std::move(drawn);
            }
        }
        chosen.push_back(std::move(subject));
    }
    auto dto = std::make_shared<ExamPrepareDto>(_examContentId, std::move(chosen), candidateName());
    Router::instance().push(QStringLiteral("/prepare-exam-page"), QVariant::fromValue(dto));
    // Cleared only after the loop and the dto are done, since the loop reads the choices by
    // reference. _courses stays, so the page shows its subjects unticked without another load.
    _order.clear();
    _selection.clear();
    _model->reset();
    emit selectionChanged();
}

void SelectExamCourseController::addSubjects()
{
    const std::shared_ptr<Package> package = activePackageOfState();
    if (!package)
        return;
    // The package is a parameter and not a capture: parameters are copied into the coroutine's
    // frame, whereas captures live in the temporary lambda, which is gone once this statement
    // ends. The task does not use the controller, so it can finish after the page has closed.
    spawn([](std::shared_ptr<Package> package) -> QCoro::Task<void> {
        std::shared_ptr<PackageSetting> setting = co_await package->getPackageSetting();
        const PackageSetupArgs args { package, setting };
        Router::instance().push(QStringLiteral("/show-package-content-page"), QVariant::fromValue(args));
    }(package));
}
