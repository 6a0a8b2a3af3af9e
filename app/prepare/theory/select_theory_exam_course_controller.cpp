/*
 * Loads the subjects that have theory papers and lets the learner configure one of them for an
 * exam. loadPage() takes the list from the cache or the content package, sorts and filters it, and
 * keeps it in _courses beside the rows of the model, so a row number is also an index into
 * _courses. openSubject() copies a subject into _current and its papers into _currentSessions,
 * which the dialog's getters read and its choices change. continueToSetup() settles a random
 * choice and hands a new dto to the next page.
 */
#include "select_theory_exam_course_controller.h"

#include "content/readers/file_reader.h"
#include "core/lists/row_list_model.h"
#include "core/routes/router.h"
#include "core/state/app_state.h"
#include "core/util/text_format.h"
#include "model/packages/package.h"
#include "model/page_args/exam_prepare_dto.h"
#include "prepare/prepare_log.h"
#include "prepare/prepare_readers.h"
#include "storage/practice/cache_handler.h"
#include "support/async.h"
#include "support/random_source.h"

#include <qcoro/qcorotask.h>

SelectTheoryExamCourseController::SelectTheoryExamCourseController(QObject *parent)
    : PageController(parent)
    , _model(new RowListModel({ "courseId", "courseCode", "courseTitle", "supportingText" }, this))
{
}

SelectTheoryExamCourseController::~SelectTheoryExamCourseController() = default;

void SelectTheoryExamCourseController::setExamContentId(int id)
{
    // Setting the same id again causes neither a signal nor a reload.
    if (_examContentId == id)
        return;
    _examContentId = id;
    emit examContentIdChanged();
    // Until isComplete() is true the id is just stored, and no load starts from here.
    if (isComplete())
        reload();
}

std::vector<Course> SelectTheoryExamCourseController::reorderCourses(std::vector<Course> courses,
                                                                     const QSet<QString> &keys)
{
    // Two passes keep the list order within each group: subjects 7, 3, 9 with the key "9" come out
    // as 9, 7, 3. With no keys the order is unchanged.
    std::vector<Course> ordered;
    ordered.reserve(courses.size());
    for (const Course &course : courses)
        if (keys.contains(QString::number(course.id)))
            ordered.push_back(course);
    // Subjects without a key can be moved, since the first pass skipped them and nothing reads
    // them afterwards.
    for (Course &course : courses)
        if (!keys.contains(QString::number(course.id)))
            ordered.push_back(std::move(course));
    return ordered;
}

std::vector<Course> SelectTheoryExamCourseController::checkForTheory(std::vector<Course> courses)
{
    std::vector<Course> kept;
    for (Course &course : courses) {
        std::vector<CourseSession> papers;
        // A subject whose papers are not set is treated as one with none, and is dropped below.
        for (const CourseSession &paper : course.course_sessions.value_or(std::vector<CourseSession> {}))
            if (paper.theory_questions_count > 0)
                papers.push_back(paper);
        if (papers.empty())
            continue;
        // Each subject kept has its papers set and at least one in them, which openSubject() and
        // the random draw build on.
        course.course_sessions = std::move(papers);
        kept.push_back(std::move(course));
    }
    return kept;
}

QString SelectTheoryExamCourseController::supportingText(const Course &course)
{
    qint64 papers = 0;
    qint64 questions = 0;
    for (const CourseSession &paper : course.course_sessions.value_or(std::vector<CourseSession> {})) {
        // A "Random" entry is no paper of its own, so it adds to neither number: papers with 20
        // and 25 questions plus "Random" give "2 sessions - 45 theory questions".
        if (paper.session == QLatin1String("Random"))
            continue;
        ++papers;
        questions += paper.theory_questions_count;
    }
    return QStringLiteral("%1 sessions - %2 theory questions").arg(papers).arg(questions);
}

QList<int> SelectTheoryExamCourseController::countOptions(const CourseSession &paper)
{
    return TextFormat::intervalList(int(paper.theory_questions_count), 5);
}

QCoro::Task<void> SelectTheoryExamCourseController::loadPage()
{
    // The id and the load number are taken before the first suspension, because setExamContentId()
    // may change the id and start another load while this one waits.
    const qint64 examContentId = _examContentId;
    const int load = currentLoad();
    std::vector<Course> shown;
    try {
        std::optional<std::vector<Course>> cached =
            co_await guarded(this, CacheHandler::instance().getCoursesList(examContentId));
        std::vector<Course> listed;
        // An empty cached list counts as no cache, so the package is read again rather than
        // showing an empty page from it.
        if (cached && !cached->empty()) {
            listed = std::move(*cached);
        } else {
            // The local pointer keeps the reader alive while its list is awaited.
            const std::shared_ptr<FileReader> reader = PrepareReaders::make(examContentId);
            listed = co_await guarded(this, reader->listCoursesWithTopicsAndSessions());
            // The cache keeps the full list; the objective subject choice shares it.
            spawn(CacheHandler::instance().setCourseList(examContentId, listed));
        }
        // The keys are subject ids as text. Without an active package the set stays empty and the
        // subjects keep their list order.
        QSet<QString> keys;
        if (const std::shared_ptr<Package> package = activePackageOfState()) {
            const SubjectChoices choices = co_await guarded(this, package->userSubjects());
            for (const auto &entry : choices)
                keys.insert(entry.first);
        }
        // Filtering comes after the list has been handed to the cache, so what is stored still
        // includes the subjects without theory.
        shown = checkForTheory(reorderCourses(std::move(listed), keys));
    } catch (const OwnerGone &) {
        throw;
    } catch (const std::exception &error) {
        qCWarning(lcPrepare) << "The theory subjects of exam content" << examContentId
                             << "could not be loaded:" << error.what();
        // The error is logged and thrown on. The members are assigned after this block, so a
        // failed load leaves the earlier list and rows in place.
        throw;
    }
    // A newer load has begun, so this result is dropped; otherwise a slow load for the previous
    // exam content could overwrite the newer list.
    if (load != currentLoad())
        co_return;
    _courses = std::move(shown);
    QList<QVariantMap> rows;
    // Rows are made in the order of _courses, because openSubject() uses the row number as an
    // index into it. The id goes out as a double, the number type of QML's JavaScript, which is
    // exact for whole numbers up to 2^53.
    for (const Course &course : _courses)
        rows.append({ { QStringLiteral("courseId"), double(course.id) },
                      { QStringLiteral("courseCode"), course.course_code },
                      { QStringLiteral("courseTitle"), course.course_title.value_or(QString()) },
                      { QStringLiteral("supportingText"), supportingText(course) } });
    _model->setRows(std::move(rows));
    if (_empty != _courses.empty()) {
        _empty = _courses.empty();
        emit emptyChanged();
    }
}

std::vector<CourseSession> SelectTheoryExamCourseController::sessionsOf(const Course &course) const
{
    std::vector<CourseSession> papers = course.course_sessions.value_or(std::vector<CourseSession> {});
    // The placeholder is added last, after the real papers, so with two papers its index is 2. It
    // goes into this copy and never into _courses, from which the random draw picks.
    papers.push_back(CourseSession::dummyCourseSession());
    return papers;
}

const Course *SelectTheoryExamCourseController::courseById(qint64 id) const
{
    for (const Course &course : _courses)
        if (course.id == id)
            return &course;
    return nullptr;
}

void SelectTheoryExamCourseController::openSubject(int row)
{
    if (row < 0 || row >= int(_courses.size()))
        return;
    const Course &course = _courses[std::size_t(row)];
    if (!course.course_sessions || course.course_sessions->empty())
        return;
    // The paper and its subject are copied, so the dialog's state does not depend on _courses
    // staying the same while it is open.
    CourseSession paper = course.course_sessions->front();
    paper.course = course.cloneWithoutSessions();
    const qint64 count = paper.theory_questions_count;
    _current = ExamCourse::required(count, course.cloneWithoutSessions(), paper);
    _currentSessions = sessionsOf(course);
    // Both members are set before the signals, so the getters see one subject and its own papers.
    // dialogChanged comes first so that the dialog is asked for with its values already updated.
    emit dialogChanged();
    emit dialogRequested();
}

QString SelectTheoryExamCourseController::dialogCourseCode() const
{
    return _current ? _current->course.course_code : QString();
}

QStringList SelectTheoryExamCourseController::paperLabels() const
{
    QStringList labels;
    for (const CourseSession &paper : _currentSessions)
        labels << paper.session;
    return labels;
}

int SelectTheoryExamCourseController::paperIndex() const
{
    if (!_current || !_current->course_session)
        return -1;
    for (std::size_t i = 0; i < _currentSessions.size(); ++i) {
        const bool random = _currentSessions[i].isRandom();
        // The random choice is matched by its flag and real papers by id, so the placeholder's id
        // is never compared. For papers 11 and 14 plus "Random", a current paper 14 gives 1 and a
        // random choice gives 2.
        if (_current->isRandom ? random : (!random && _currentSessions[i].id == _current->course_session->id))
            return int(i);
    }
    return -1;
}

QVariantList SelectTheoryExamCourseController::countOptionsValue() const
{
    QVariantList counts;
    if (_current && _current->course_session)
        for (int count : countOptions(*_current->course_session))
            counts << count;
    return counts;
}

int SelectTheoryExamCourseController::questionCount() const
{
    return _current ? int(_current->num_of_questions) : 0;
}

void SelectTheoryExamCourseController::choosePaper(int index)
{
    if (!_current || index < 0 || index >= int(_currentSessions.size()))
        return;
    const CourseSession &paper = _currentSessions[std::size_t(index)];
    _current->isRandom = paper.session == QLatin1String("Random");
    _current->course_session = paper;
    // Choosing a paper resets the count to that paper's full number, so a count picked earlier is
    // lost and chooseCount() has to come afterwards.
    _current->num_of_questions = paper.theory_questions_count;
    // The subject is refreshed from the loaded list if it is still there; otherwise the copy made
    // by openSubject() stays.
    if (const Course *course = courseById(_current->course.id))
        _current->course = course->cloneWithoutSessions();
    emit dialogChanged();
}

void SelectTheoryExamCourseController::chooseCount(int count)
{
    if (!_current || count <= 0)
        return;
    _current->num_of_questions = count;
    emit dialogChanged();
}

void SelectTheoryExamCourseController::continueToSetup()
{
    if (!_current)
        return;
    // The changes below go into a new subject, so _current still says "Random" afterwards and a
    // later call draws again.
    ExamCourse subject = ExamCourse::required(_current->num_of_questions, _current->course, _current->course_session);
    subject.isRandom = _current->isRandom;
    if (subject.isRandom) {
        const Course *course = courseById(subject.course.id);
        const std::vector<CourseSession> papers =
            course ? course->course_sessions.value_or(std::vector<CourseSession> {}) : std::vector<CourseSession> {};
        // The draw needs at least one paper, since its upper bound is the number of papers.
        if (!papers.empty()) {
            CourseSession drawn = papers[std::size_t(RandomSource::instance().nextBelow(papers.size()))];
            drawn.course = subject.course;
            // The drawn paper may hold fewer questions than were asked: 30 asked of a paper with
            // 18 becomes 18, while 10 asked stays 10.
            if (drawn.theory_questions_count < subject.num_of_questions)
                subject.num_of_questions = drawn.theory_questions_count;
            subject.course_session = std::move(drawn);
        }
    }
    std::vector<ExamCourse> chosen;
    chosen.push_back(std::move(subject));
    auto dto = std::make_shared<ExamPrepareDto>(_examContentId, std::move(chosen), candidateName());
    // The dialog is told to close before the route is pushed, while this page is still the current
    // one.
    emit dialogDone();
    Router::instance().push(QStringLiteral("/prepare-theory-exam-page"), QVariant::fromValue(dto));
}
