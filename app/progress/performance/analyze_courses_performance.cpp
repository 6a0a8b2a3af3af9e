/*
 * Works out how the user performs in each course and splits the result into chosen subjects and
 * the rest. loadAndCache drives it: it lists the courses, takes the cached analysis if its ids
 * match that list, otherwise has run compute a new one and starts a background write. The chosen
 * subjects are read afterwards and applied by splitPerformances, so the cached analysis doesn't
 * depend on the choice.
 */
#include "analyze_courses_performance.h"

#include "performance_sources.h"
#include "content/readers/file_reader.h"
#include "progress_log.h"
#include "support/async.h"
#include "support/errors.h"

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <set>

namespace {

// Compares ids alone, not the counts behind them. An analysis of {1, 2} fails against courses {1,
// 2, 3}, and so does one that still holds a removed course. Sets make order and repeats
// irrelevant.
bool coversExactly(const IdMap<UserPerformance> &analysis, const std::vector<Course> &courses)
{
    std::set<qint64> cached;
    for (const auto &entry : analysis)
        cached.insert(entry.first);
    std::set<qint64> listed;
    for (const Course &course : courses)
        listed.insert(course.id);
    return cached == listed;
}

qint64 decimalId(const QString &key)
{
    bool ok = false;
    // "12" gives 12; text that isn't a number, or one too large for qint64, clears ok.
    const qint64 id = key.toLongLong(&ok);
    if (!ok)
        throw StateError(QStringLiteral("The chosen subject \"%1\" is not a subject id.").arg(key));
    return id;
}

// Writes the analysis in the background; a failure is logged and changes nothing else.
QCoro::Task<void> writeCache(IdMap<UserPerformance> analysis)
{
    try {
        co_await PerformanceSources::instance().cacheAnalysis(std::move(analysis));
    } catch (const AppError &e) {
        qCWarning(lcProgress) << "Performance analysis: the analysis was not cached:" << e.message();
    } catch (const std::exception &e) {
        qCWarning(lcProgress) << "Performance analysis: the analysis was not cached:" << e.what();
    }
}

}

AnalyzeCoursesPerformance::AnalyzeCoursesPerformance(std::vector<Course> courses)
    : _courses(std::move(courses))
{
}

QCoro::Task<IdMap<UserPerformance>> AnalyzeCoursesPerformance::run() const
{
    PerformanceSources &sources = PerformanceSources::instance();
    IdMap<UserPerformance> analysis;
    for (const Course &course : _courses) {
        const qint64 attempts = co_await sources.attemptsByCourse(course.id);
        const qint64 correct = co_await sources.correctAttemptsByCourse(course.id);
        // One course without exam content ends the whole run, so no partial analysis is returned
        // or cached.
        if (!course.exam_content_id)
            throw StateError(QStringLiteral("The subject %1 names no exam content.").arg(course.id));
        const std::unique_ptr<FileReader> reader = FileReader::make(*course.exam_content_id);
        const qint64 questions = co_await reader->getSumQuestionsCountForCourseId(course.id);
        analysis.insert(course.id, UserPerformance(attempts, correct, questions));
    }
    co_return analysis;
}

QCoro::Task<AnalyzeCoursesPerformanceResult> AnalyzeCoursesPerformance::loadAndCache(FileReader &reader)
{
    std::vector<Course> courses = co_await reader.listCourses();
    PerformanceSources &sources = PerformanceSources::instance();
    std::optional<IdMap<UserPerformance>> cached = co_await sources.cachedAnalysis();
    IdMap<UserPerformance> analysis;
    if (cached && coversExactly(*cached, courses)) {
        analysis = std::move(*cached);
    } else {
        // The courses are copied here because the result at the end still needs the list.
        analysis = co_await AnalyzeCoursesPerformance(courses).run();
        // Not awaited, so the caller doesn't wait for the write. Passing the analysis as an lvalue
        // copies it, leaving this one intact for the split.
        spawn(writeCache(analysis));
    }
    const SubjectChoices chosen = co_await sources.userSubjects();
    std::vector<qint64> chosenIds;
    // A key that isn't a decimal id throws out of loadAndCache, even when the analysis itself
    // succeeded.
    for (const auto &[key, label] : chosen)
        chosenIds.push_back(decimalId(key));
    PerformanceSplit split = splitPerformances(analysis, chosenIds);
    co_return AnalyzeCoursesPerformanceResult { std::move(courses), std::move(split.userCourses),
                                                std::move(split.otherCourses) };
}

PerformanceSplit AnalyzeCoursesPerformance::splitPerformances(const IdMap<UserPerformance> &analysis,
                                                              const std::vector<qint64> &userCourseIds)
{
    PerformanceSplit split;
    // The analysis decides what appears: with entries 1, 2, 3 and chosen ids 2, 9, entry 2 goes to
    // userCourses, 1 and 3 go to otherCourses, and 9 is ignored.
    for (const auto &[id, performance] : analysis) {
        const bool chosen = std::find(userCourseIds.begin(), userCourseIds.end(), id) != userCourseIds.end();
        (chosen ? split.userCourses : split.otherCourses).insert(id, performance);
    }
    return split;
}
