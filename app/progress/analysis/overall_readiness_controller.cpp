/*
 * Works out the learner's readiness over the chosen subjects. loadPage awaits the analysis, pairs
 * each of the learner's tallies with its course, has overallReadiness reduce the pairs to means
 * and a sum, and builds the cards from the same pairs. Figures, cards and the empty flag therefore
 * describe one set of subjects when stateChanged goes out.
 */
#include "overall_readiness_controller.h"

#include "content/readers/file_reader.h"
#include "performance_card_model.h"
#include "progress/performance/analyze_courses_performance.h"
#include "progress/progress_log.h"
#include "readiness.h"
#include "support/async.h"
#include "support/errors.h"

#include <qcoro/qcorotask.h>

#include <memory>

OverallReadinessFigures overallReadiness(const std::vector<ReadinessSubjectData> &subjects)
{
    OverallReadinessFigures figures;
    // Returns zeros, and keeps the divisions below from dividing by zero.
    if (subjects.empty())
        return figures;
    double accuracy = 0;
    double coverage = 0;
    for (const ReadinessSubjectData &subject : subjects) {
        accuracy += readinessAccuracy(subject.performance);
        coverage += subject.performance.unclampedCoveragePercent();
        figures.attempts += subject.performance.numOfAttempts;
    }
    // A plain mean in which subjects weigh the same: accuracies of 80 and 40 give 60, however many
    // answers stand behind either.
    figures.accuracy = accuracy / double(subjects.size());
    figures.coverage = coverage / double(subjects.size());
    return figures;
}

OverallReadinessController::OverallReadinessController(QObject *parent)
    : PageController(parent)
    , _subjects(new PerformanceCardModel(this))
{
}

void OverallReadinessController::setExamContentId(qint64 id)
{
    _examContentId = id;
    emit examContentIdChanged();
}

QCoro::Task<void> OverallReadinessController::loadPage()
{
    // Clears the grid first, so cards of an earlier load are not shown while this one runs.
    _subjects->setCards({});
    const int request = currentLoad();
    std::vector<ReadinessSubjectData> subjects;
    try {
        const std::shared_ptr<FileReader> reader = FileReader::make(_examContentId);
        AnalyzeCoursesPerformanceResult result =
            co_await guarded(this, AnalyzeCoursesPerformance::loadAndCache(*reader));
        // Tallies in otherCourses are not read, so subjects the learner did not choose have no
        // effect on the figures.
        for (const auto &[id, tally] : result.userCourses) {
            const auto listed = std::find_if(result.courses.begin(), result.courses.end(),
                                             [id = id](const Course &c) { return c.id == id; });
            // A tally without a listed course is dropped here, and so enters neither the means nor
            // the cards.
            if (listed != result.courses.end())
                subjects.push_back({ *listed, tally });
        }
    } catch (const OwnerGone &) {
        throw;
    } catch (const std::exception &e) {
        if (request != currentLoad())
            co_return;
        qCWarning(lcProgress) << "Readiness: the calculation failed:" << e.what();
        _figures = {};
        emit stateChanged();
        throw;
    }
    // Checked after the await, so an outdated load cannot replace newer figures.
    if (request != currentLoad())
        co_return;
    _figures = overallReadiness(subjects);
    std::vector<PerformanceCardModel::Card> cards;
    // The two empty braces are the icon and the open label, which stay blank on these cards.
    for (const ReadinessSubjectData &subject : subjects)
        cards.push_back({ subject.course.id,
                          subject.course.course_code,
                          {},
                          {},
                          subject.performance.numOfAttempts,
                          subject.performance.numOfCorrectAttempts,
                          subject.performance.numOfQuestions });
    _subjects->setCards(std::move(cards));
    _empty = subjects.empty();
    emit stateChanged();
}
