/*
 * Builds the day's study tasks from the learner's settings, the course content and the practice
 * records. StudyPlanGenerator::build narrows the content to the selected courses, looks for the
 * weakest topic among them, then reads the due count and streak, and hands all of it to
 * buildTasks. The helpers pass around pointers into one vector of courses instead of copies, so
 * that vector has to stay alive and unchanged until the state is filled. Practice data comes in
 * through StudyPlanReads, whose default implementation is here; topic performance is queried
 * directly.
 */
#include "study_plan_generator.h"

#include "study_plan_reads.h"
#include "content/readers/file_reader.h"
#include "exam/mistake_review/mistake_review_queue_repository.h"
#include "model/practice/question_attempt.h"
#include "model/practice/streak.h"
#include "performance/analyze_topics_performance.h"
#include "storage/practice/streak_count_db.h"
#include "support/clock.h"

#include <qcoro/qcorotask.h>

#include <algorithm>

namespace {

// Answers the practice reads from storage. Each call uses a temporary repository, which lives
// until the awaited task is done because the co_await is part of the same full expression.
class StoredPlanReads final : public StudyPlanReads
{
public:
    QCoro::Task<std::vector<QuestionAttempt>> dueQuestionAttempts() override
    {
        co_return co_await MistakeReviewQueueRepository().fetchDueQuestionAttempts();
    }
    QCoro::Task<int> dueCount() override { co_return co_await MistakeReviewQueueRepository().dueCount(); }
    QCoro::Task<qint64> currentStreak() override
    {
        const std::optional<StreakCount> run = co_await StreakCountDb().currentStreakCount();
        // Without a current run the streak counts as 0, which buildTasks treats as no streak to
        // mention.
        co_return run ? run->count : 0;
    }
};

// Points into the vector of courses given to findWeakestTopic, so it must not outlive that vector
// or survive a change to it.
struct WeakTopic
{
    const Course *course;
    const Topic *topic;
    double score;
};

bool contains(const std::vector<qint64> &ids, qint64 id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool hasTopics(const Course &course)
{
    return course.topics && !course.topics->empty();
}

QString subjectName(const Course &course)
{
    return course.course_title && !course.course_title->isEmpty() ? *course.course_title : course.course_code;
}

// Keeps the order of the content, not the order of selection. When no selected id occurs in the
// content, the first four courses stand in, or fewer if there are fewer, so the result is empty
// only when the content is.
std::vector<Course> selectedCourses(const StudyPlanSettings &settings, const std::vector<Course> &courses)
{
    std::vector<Course> selected;
    for (const Course &course : courses) {
        if (settings.selectedSubjects.contains(course.id))
            selected.push_back(course);
    }
    if (selected.empty())
        selected.assign(courses.begin(), courses.begin() + std::ptrdiff_t(std::min<std::size_t>(4, courses.size())));
    return selected;
}

QCoro::Task<std::optional<WeakTopic>> findWeakestTopic(const StudyPlanSettings &settings,
                                                       const std::vector<Course> &courses)
{
    std::vector<const Course *> order;
    for (const Course &course : courses)
        order.push_back(&course);
    // Weak subjects go first because the search below keeps the first of equal scores. The stable
    // version leaves the order within both groups as it was, so ties resolve the same way each
    // time.
    std::stable_partition(order.begin(), order.end(),
                          [&](const Course *course) { return contains(settings.weakSubjectIds, course->id); });
    std::optional<WeakTopic> weakest;
    for (const Course *course : order) {
        if (!hasTopics(*course))
            continue;
        const IdMap<UserPerformance> performance = co_await AnalyzeTopicsPerformance(course->id, *course->topics).run();
        const bool weakSubject = contains(settings.weakSubjectIds, course->id);
        for (const Topic &topic : *course->topics) {
            const UserPerformance *tally = performance.find(topic.id);
            // A topic with no performance entry is passed over, unlike one whose entry shows zero
            // attempts.
            if (!tally)
                continue;
            // 3 correct out of 4 scores 75. An untried topic in a weak subject scores 71, so it is
            // picked ahead of that 75 but not ahead of a 70. An untried topic elsewhere scores
            // 101, so it loses to any real percentage and wins only when nothing else is
            // available.
            const double score = tally->numOfAttempts > 0
                ? double(tally->numOfCorrectAttempts) / double(tally->numOfAttempts) * 100.0
                : (weakSubject ? 71.0 : 101.0);
            if (!weakest || score < weakest->score)
                weakest = WeakTopic { course, &topic, score };
        }
    }
    co_return weakest;
}

// Finds the topic by id across all given courses, whichever course the attempt itself names. Gives
// null when the attempt has no topic or no course here holds it; the result points into the
// courses vector.
const Topic *topicForAttempt(const std::vector<Course> &courses, const QuestionAttempt &attempt)
{
    if (!attempt.topic_id)
        return nullptr;
    for (const Course &course : courses) {
        if (!course.topics)
            continue;
        const auto it = std::find_if(course.topics->begin(), course.topics->end(),
                                     [&](const Topic &topic) { return topic.id == *attempt.topic_id; });
        if (it != course.topics->end() && it->id > 0)
            return &*it;
    }
    return nullptr;
}

// The first weak subject in course order wins every day. Without one the weekday rotates through
// the courses: with 4 courses, day 3 gives index 3 and day 4 wraps to index 0. The empty check
// also protects the modulo from a zero divisor.
const Course *nextCourse(const StudyPlanSettings &settings, const std::vector<Course> &courses)
{
    if (courses.empty())
        return nullptr;
    for (const Course &course : courses) {
        if (contains(settings.weakSubjectIds, course.id))
            return &course;
    }
    const int weekday = Clock::instance().today().dayOfWeek();
    return &courses[std::size_t(weekday) % courses.size()];
}

QString speedDrillTitle(const std::vector<Course> &courses, int minutes)
{
    const Course *chosen = nullptr;
    for (const Course &course : courses) {
        // Prefers the first course whose code contains "eng" in any letter case, and otherwise
        // takes the first course.
        if (course.course_code.toLower().contains(QLatin1String("eng"))) {
            chosen = &course;
            break;
        }
    }
    if (!chosen && !courses.empty())
        chosen = &courses.front();
    const QString word = chosen && chosen->id >= 0 ? chosen->course_code : QStringLiteral("mixed");
    return QStringLiteral("Take a %1-minute mixed %2 speed drill").arg(minutes).arg(word);
}

// A null course or topic leaves the matching id of the task at its default, which is how tasks
// without a subject or topic are made.
StudyPlanTask task(const StudyPlanSettings &settings, QString title, QString description, const Course *course,
                   const Topic *topic, int minutes)
{
    StudyPlanTask made;
    made.title = std::move(title);
    made.description = std::move(description);
    made.examContentId = settings.examContentId;
    if (course)
        made.subjectId = course->id;
    if (topic)
        made.topicId = topic->id;
    made.minutes = minutes;
    return made;
}

StudyPlanTask weakTopicTask(const StudyPlanSettings &settings, const WeakTopic &weakest)
{
    const QString code = weakest.course->course_code;
    const QString topic = weakest.topic->title;
    switch (settings.practiceStyle) {
    case StudyPracticeStyle::fullCbt:
        // A full practice covers the whole subject, so the weakest topic is deliberately not
        // attached.
        return task(settings, QStringLiteral("Take a full %1 CBT practice").arg(code),
                    QStringLiteral("Use this to improve exam stamina and timing."), weakest.course, nullptr, 60);
    case StudyPracticeStyle::topicStudy:
        return task(settings, QStringLiteral("Read %1, then answer 10 related questions").arg(topic),
                    QStringLiteral("This is currently your weakest topic."), weakest.course, weakest.topic, 20);
    case StudyPracticeStyle::flashcards:
        return task(settings, QStringLiteral("Revise %1 with flashcards").arg(code),
                    QStringLiteral("Focus on %1.").arg(topic), weakest.course, weakest.topic, 15);
    // Both styles share the question practice after the switch. Listing them, with no default
    // branch, lets the compiler warn when a new style is not handled.
    case StudyPracticeStyle::quickDrills:
    case StudyPracticeStyle::mixed:
        break;
    }
    return task(settings, QStringLiteral("Practice 20 %1 questions").arg(code),
                QStringLiteral("Focus on %1.").arg(topic), weakest.course, weakest.topic, 20);
}

// The order of the blocks is the order of priority: missed questions, weakest topic, next reading,
// speed drill. The first task is also what continueTask() offers. The parameters are references
// held across a suspension, so the caller must await the task while its arguments still exist, as
// build does.
QCoro::Task<std::vector<StudyPlanTask>> buildTasks(const StudyPlanSettings &settings,
                                                   const std::vector<Course> &courses,
                                                   const std::optional<WeakTopic> &weakest, int due, qint64 streak)
{
    std::vector<StudyPlanTask> tasks;
    // A rest day yields this single task and skips the reads below, even when reviews are due.
    if (!settings.hasStudyToday()) {
        tasks.push_back(
            task(settings, QStringLiteral("Rest day"),
                 QStringLiteral("No study session is scheduled for today. You can still continue with a light review."),
                 nullptr, nullptr, 10));
        co_return tasks;
    }
    const std::vector<QuestionAttempt> missed = co_await StudyPlanReads::instance().dueQuestionAttempts();
    if (!missed.empty()) {
        // At most 12 questions go into one session: 30 due give 12, and 5 give 5.
        const int count = int(std::min<std::size_t>(missed.size(), 12));
        // A daily budget of 60 minutes still gets the short session of 15; 61 gets 25.
        const int minutes = settings.dailyMinutes <= 60 ? 15 : 25;
        const Topic *topic = topicForAttempt(courses, missed.front());
        const QString retry = QStringLiteral("Retry recent missed questions and check the explanations.");
        // Without courses there is no code to name and no further task to derive, so the plan ends
        // here.
        if (courses.empty()) {
            tasks.push_back(task(settings, QStringLiteral("Review %1 missed questions").arg(count), retry, nullptr,
                                 nullptr, minutes));
            co_return tasks;
        }
        // The oldest position in the list, its front, decides which subject and topic the whole
        // review is labelled with. If its course is not among the selected ones, the first
        // selected course is used.
        const auto it = std::find_if(courses.begin(), courses.end(),
                                     [&](const Course &course) { return course.id == missed.front().course_id; });
        const Course &course = it != courses.end() ? *it : courses.front();
        tasks.push_back(task(settings,
                             QStringLiteral("Review %1 missed %2 questions").arg(count).arg(course.course_code),
                             topic ? QStringLiteral("Review missed questions from %1.").arg(topic->title) : retry,
                             &course, topic, minutes));
    }
    if (weakest)
        tasks.push_back(weakTopicTask(settings, *weakest));
    const Course *next = nextCourse(settings, courses);
    if (next && hasTopics(*next)) {
        const Topic &first = next->topics->front();
        tasks.push_back(task(settings, QStringLiteral("Read %1, then answer 10 related questions").arg(first.title),
                             QStringLiteral("Build topic understanding before practicing."), next, &first,
                             settings.dailyMinutes <= 45 ? 10 : 20));
    }
    // With all three tasks above in place only the mixed style adds a drill; any gap among them
    // brings one in for every style.
    if (tasks.size() < 3 || settings.practiceStyle == StudyPracticeStyle::mixed) {
        QString description;
        // Waiting reviews take precedence over the streak: with 5 due and a 3-day streak, only the
        // reviews are mentioned.
        if (due > 0)
            description = QStringLiteral("%1 reviews are waiting. Add a timed drill after review.").arg(due);
        else if (streak > 0)
            description = QStringLiteral("Keep your %1-day streak active with a timed mixed practice.").arg(streak);
        else
            description = QStringLiteral("Keep speed and recall active with a timed mixed practice.");
        const int minutes = settings.dailyMinutes <= 40 ? 15 : 30;
        tasks.push_back(task(settings, speedDrillTitle(courses, minutes), description, next, nullptr, minutes));
    }
    if (tasks.size() > 4)
        tasks.resize(4);
    co_return tasks;
}

}

StudyPlanReads &StudyPlanReads::processDefault()
{
    static StoredPlanReads stored;
    return stored;
}

QCoro::Task<StudyPlanDashboardState> StudyPlanGenerator::build(std::optional<StudyPlanSettings> settings) const
{
    if (!settings)
        co_return StudyPlanDashboardState::empty();
    const std::unique_ptr<FileReader> reader = FileReader::make(settings->examContentId);
    const std::vector<Course> content = co_await reader->listCoursesWithTopicsAndSessions();
    const std::vector<Course> courses = selectedCourses(*settings, content);
    // Awaited before anything else uses it; its pointers refer to the local courses, which
    // therefore has to be declared earlier and live to the end.
    const std::optional<WeakTopic> weakest = co_await findWeakestTopic(*settings, courses);
    const int due = co_await StudyPlanReads::instance().dueCount();
    const qint64 streak = co_await StudyPlanReads::instance().currentStreak();

    StudyPlanDashboardState state;
    state.tasks = co_await buildTasks(*settings, courses, weakest, due, streak);
    state.dueReviewCount = due;
    // The texts are copied into the state because the courses behind these pointers end with this
    // coroutine.
    if (weakest) {
        state.weakestTopicTitle = weakest->topic->title;
        state.weakestTopicSubject = subjectName(*weakest->course);
    }
    // Moved last, since the steps above still read the settings.
    state.settings = std::move(settings);
    co_return state;
}
