/*
 * Loads the subjects of an exam content, offers them to a view and passes the chosen one to the
 * caller. The model keeps no rows: it reads the controller's _courses, so the controller resets it
 * whenever that list is replaced. loadPage takes the objective list straight from the reader,
 * while the theory list goes through loadTheoryCourses, then reorderCourses and checkForTheory.
 * Both ways end in the same check for an overtaken load.
 */
#include "list_courses_controller.h"

#include "content/readers/file_reader.h"
#include "core/state/app_state.h"
#include "model/packages/package.h"
#include "prepare/prepare_log.h"
#include "prepare/prepare_variant.h"
#include "prepare/prepare_readers.h"
#include "storage/practice/cache_handler.h"
#include "support/async.h"

#include <QSet>
#include <qcoro/qcorotask.h>

namespace {

// Papers with 2, 0 and 5 theory questions give 7; a subject without a paper list gives 0.
qint64 theoryQuestionsOf(const Course &course)
{
    qint64 total = 0;
    for (const CourseSession &paper : course.course_sessions.value_or(std::vector<CourseSession> {}))
        total += paper.theory_questions_count;
    return total;
}

}

CourseListModel::CourseListModel(ListCoursesController &owner)
    : QAbstractListModel(&owner)
    , _owner(owner)
{
}

int CourseListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a valid parent, which would be one of its rows, has no children.
    return parent.isValid() ? 0 : int(_owner.courseList().size());
}

QVariant CourseListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Course &course = _owner.courseList()[std::size_t(index.row())];
    switch (role) {
    case CodeRole:
        return course.course_code;
    case TitleRole:
        return course.course_title.value_or(QString());
    case TopicsRole:
        // A loaded list is counted directly and the stored count serves only when there is none.
        // For sessions this matters in the theory list, where checkForTheory has shortened the
        // papers but left sessions_count as it was.
        return int(course.topics ? course.topics->size() : course.topics_count);
    case SessionsRole:
        return int(course.course_sessions ? course.course_sessions->size() : course.sessions_count);
    case SupportingTextRole:
        if (_owner.theory())
            return QString::number(theoryQuestionsOf(course)) + QStringLiteral(" theory questions");
        return QString();
    default:
        return {};
    }
}

QHash<int, QByteArray> CourseListModel::roleNames() const
{
    return { { CodeRole, "courseCode" },
             { TitleRole, "courseTitle" },
             { TopicsRole, "topicsCount" },
             { SessionsRole, "sessionsCount" },
             { SupportingTextRole, "supportingText" } };
}

ListCoursesController::ListCoursesController(QObject *parent)
    : PageController(parent)
    , _model(new CourseListModel(*this))
{
}

ListCoursesController::~ListCoursesController() = default;

QVariant ListCoursesController::detailValue() const
{
    return _detail ? QVariant::fromValue(*_detail) : QVariant();
}

void ListCoursesController::setDetail(const QVariant &value)
{
    // A value of the wrong type leaves the earlier detail and its list in place.
    std::optional<ListCourseDetail> detail = variantRecord<ListCourseDetail>(value);
    if (!detail) {
        qCWarning(lcPrepare) << "The subject list needs a ListCourseDetail, not" << value.typeName();
        return;
    }
    _detail = std::move(detail);
    emit detailChanged();
    if (isComplete())
        reload();
}

void ListCoursesController::setTheory(bool theory)
{
    if (_theory == theory)
        return;
    // Does not read the list again: loadPage looks at the flag when it runs, so it has to be set
    // before the load it is meant for.
    _theory = theory;
    emit detailChanged();
}

void ListCoursesController::choose(int row)
{
    if (!_detail || row < 0 || std::size_t(row) >= _courses.size() || !_detail->onCourseSelected)
        return;
    // Subject and callback are copied first, because the callback may cause a new detail or a
    // reload, which would replace _detail or _courses while it is still running.
    const Course course = _courses[std::size_t(row)];
    const auto callback = _detail->onCourseSelected;
    callback(this, course);
}

// The page shows this one text for any failure; the actual reason goes to the log in loadPage.
QString ListCoursesController::errorTextFor(const std::exception_ptr &) const
{
    return QStringLiteral("Subjects could not be loaded from this content package.");
}

QCoro::Task<void> ListCoursesController::loadPage()
{
    // canLoad() requires a detail, so it can be read here. The id is copied because setDetail may
    // replace the detail while the read is waiting.
    const qint64 examContentId = _detail->examContentId;
    const int request = currentLoad();
    std::vector<Course> loaded;
    std::exception_ptr failure;
    try {
        if (_theory) {
            loaded = co_await guarded(this, loadTheoryCourses(examContentId));
        } else {
            const std::shared_ptr<FileReader> reader = PrepareReaders::make(examContentId);
            loaded = co_await guarded(this, reader->listCourses());
        }
    } catch (const OwnerGone &) {
        throw;
    } catch (const std::exception &error) {
        qCWarning(lcPrepare) << "The subjects of exam content" << examContentId << "could not be read:" << error.what();
        // Kept instead of thrown at once, so that the check below comes first. An overtaken load
        // ends quietly even if it failed; a current one empties the list and then reports its
        // failure.
        failure = std::current_exception();
    }
    if (request != currentLoad())
        co_return;
    _courses = std::move(loaded);
    // The new list must be in place by now, as views answer the reset by asking for rows, and
    // those come from _courses.
    _model->reset();
    emit stateChanged();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<std::vector<Course>> ListCoursesController::loadTheoryCourses(qint64 examContentId)
{
    std::optional<std::vector<Course>> cached = co_await CacheHandler::instance().getCoursesList(examContentId);
    std::vector<Course> courses;
    // An empty cached list counts as no cache, so the content is read again.
    if (cached && !cached->empty()) {
        courses = std::move(*cached);
    } else {
        const std::shared_ptr<FileReader> reader = PrepareReaders::make(examContentId);
        courses = co_await reader->listCoursesWithTopicsAndSessions();
        // The whole list is cached, before ordering and filtering. Both are done on each load, so
        // a changed choice of subjects shows without another read of the content. The write is not
        // awaited and does not delay the page.
        spawn(CacheHandler::instance().setCourseList(examContentId, courses));
    }
    QSet<QString> own;
    const AppState *state = AppState::installed();
    // This shared pointer keeps the package alive during the wait for its subjects. With no
    // package the set stays empty and the list keeps its order.
    const std::shared_ptr<Package> package = state ? state->package : nullptr;
    if (package) {
        const SubjectChoices choices = co_await package->userSubjects();
        for (const auto &entry : choices)
            own.insert(entry.first);
    }
    co_return checkForTheory(reorderCourses(courses, own));
}

// Two passes over the same list keep each group in order and place each entry once: ids 1, 2, 3, 4
// with own subjects 3 and 1 give 1, 3, 2, 4.
std::vector<Course> ListCoursesController::reorderCourses(const std::vector<Course> &courses, const QSet<QString> &own)
{
    std::vector<Course> ordered;
    ordered.reserve(courses.size());
    for (const Course &course : courses)
        if (own.contains(QString::number(course.id)))
            ordered.push_back(course);
    for (const Course &course : courses)
        if (!own.contains(QString::number(course.id)))
            ordered.push_back(course);
    return ordered;
}

// Takes the list by value so that the kept subjects can be moved out of it. Papers with 3, 0 and 1
// theory questions leave two papers; a subject without a paper list is dropped like one whose
// papers all have none.
std::vector<Course> ListCoursesController::checkForTheory(std::vector<Course> courses)
{
    std::vector<Course> kept;
    for (Course &course : courses) {
        std::vector<CourseSession> papers;
        for (const CourseSession &paper : course.course_sessions.value_or(std::vector<CourseSession> {}))
            if (paper.theory_questions_count > 0)
                papers.push_back(paper);
        if (papers.empty())
            continue;
        course.course_sessions = std::move(papers);
        kept.push_back(std::move(course));
    }
    return kept;
}
