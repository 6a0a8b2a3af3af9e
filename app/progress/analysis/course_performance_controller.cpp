/*
 * Loads the performance analysis of one exam content and shows it as two grids of subject cards
 * with an overall tally. setArgument picks the exam content and its reader; loadPage awaits the
 * analysis, stores the courses and both tally maps, and derives totals, cards and the empty flag
 * before stateChanged. openCourse goes from a card back to the stored course. The generation
 * number from PerformanceHistory ties a finished load to the history it saw, so pageShown can tell
 * whether to load again.
 */
#include "course_performance_controller.h"

#include "content/readers/file_reader.h"
#include "core/routes/router.h"
#include "core/state/app_state.h"
#include "core/util/readiness_score.h"
#include "core/util/subject_icons.h"
#include "model/page_args/course_performance_dto.h"
#include "performance_card_model.h"
#include "performance_history.h"
#include "progress/performance/analyze_courses_performance.h"
#include "progress/progress_log.h"
#include "score_prediction.h"
#include "support/async.h"
#include "support/errors.h"
#include "topic_performance_args.h"

#include <qcoro/qcorotask.h>

namespace {

// Joins tallies to courses by id, with cards in the map's iteration order. A tally whose course is
// not in the list gets no card, since there would be no code to title it with.
std::vector<PerformanceCardModel::Card> cardsOf(const IdMap<UserPerformance> &tallies,
                                                const std::vector<Course> &courses)
{
    std::vector<PerformanceCardModel::Card> cards;
    for (const auto &[id, tally] : tallies) {
        const auto listed =
            std::find_if(courses.begin(), courses.end(), [id = id](const Course &c) { return c.id == id; });
        if (listed == courses.end())
            continue;
        cards.push_back({ id, listed->course_code, SubjectIcons::forSubject(listed->course_code),
                          listed->course_code + QStringLiteral(" topic performance"), tally.numOfAttempts,
                          tally.numOfCorrectAttempts, tally.numOfQuestions });
    }
    return cards;
}

}

CoursePerformanceController::CoursePerformanceController(QObject *parent)
    : PageController(parent)
    , _userCourses(new PerformanceCardModel(this))
    , _otherCourses(new PerformanceCardModel(this))
{
}

CoursePerformanceController::~CoursePerformanceController() = default;

void CoursePerformanceController::setArgument(const QVariant &argument)
{
    _argument = argument;
    // The argument may hold a shared pointer or a plain value. A null pointer, or an argument of
    // neither kind, leaves the previous id in place.
    if (argument.canConvert<std::shared_ptr<CoursePerformanceDto>>()) {
        if (const auto dto = argument.value<std::shared_ptr<CoursePerformanceDto>>())
            _examContentId = dto->examContentId;
    } else if (argument.canConvert<CoursePerformanceDto>()) {
        _examContentId = argument.value<CoursePerformanceDto>().examContentId;
    }
    // The reader is made once per page.
    _reader = FileReader::make(_examContentId);
    emit argumentChanged();
}

QString CoursePerformanceController::userSubtitle() const
{
    // Counts tallies: 1 gives "1 selected subject", while 0 and 2 take the plural.
    const std::size_t n = _mine.size();
    return QString::number(n) + QStringLiteral(" selected ")
        + (n == 1 ? QStringLiteral("subject") : QStringLiteral("subjects"));
}

void CoursePerformanceController::pageShown()
{
    // A running load is left to finish. The stored generation starts at -1 and is set when a load
    // ends.
    if (!loading() && _loadedGeneration != PerformanceHistory::instance().generation())
        reload();
}

QCoro::Task<void> CoursePerformanceController::loadPage()
{
    // If no argument was ever set there is no reader yet, and this makes one for id 0.
    if (!_reader)
        _reader = FileReader::make(_examContentId);
    const int request = currentLoad();
    // Taken before the await, so a history change while the analysis runs leaves the stored number
    // behind and the next pageShown reloads.
    const int generation = PerformanceHistory::instance().generation();
    try {
        // The reader stays with this load even if the page goes meanwhile.
        const std::shared_ptr<FileReader> reader = _reader;
        AnalyzeCoursesPerformanceResult result =
            co_await guarded(this, AnalyzeCoursesPerformance::loadAndCache(*reader));
        // A load that is no longer the current one stops here, before it can overwrite the
        // members.
        if (request != currentLoad())
            co_return;
        _courses = std::move(result.courses);
        _mine = std::move(result.userCourses);
        _others = std::move(result.otherCourses);
    } catch (const OwnerGone &) {
        // Passed on ahead of the general handler, which touches members that are gone together
        // with the page.
        throw;
    } catch (const std::exception &e) {
        if (request != currentLoad())
            co_return;
        qCWarning(lcProgress) << "Subject performance: the analysis failed:" << e.what();
        _courses.clear();
        _mine = {};
        _others = {};
        // A failure records its generation too, so returning to the page does not retry until the
        // history changes.
        _loadedGeneration = generation;
        throw;
    }
    _loadedGeneration = generation;
    UserPerformance total(0, 0, 0);
    // Sums straight from the maps, so a tally without a listed course still counts. Tallies of 10
    // attempts, 6 correct, 40 questions and 5, 5, 20 give 15, 11, 60.
    for (const IdMap<UserPerformance> *map : { &_mine, &_others }) {
        for (const auto &[id, tally] : *map) {
            total.numOfAttempts += tally.numOfAttempts;
            total.numOfCorrectAttempts += tally.numOfCorrectAttempts;
            total.numOfQuestions += tally.numOfQuestions;
        }
    }
    _total = total;
    _userCourses->setCards(cardsOf(_mine, _courses));
    _otherCourses->setCards(cardsOf(_others, _courses));
    _empty = _mine.empty() && _others.empty();
    emit stateChanged();
}

void CoursePerformanceController::openCourse(bool mine, int row)
{
    const PerformanceCardModel *model = mine ? _userCourses : _otherCourses;
    // The row comes from QML, so it is checked before it is used as an index.
    if (row < 0 || row >= model->count())
        return;
    const PerformanceCardModel::Card &card = model->cards()[std::size_t(row)];
    const auto listed =
        std::find_if(_courses.begin(), _courses.end(), [&card](const Course &c) { return c.id == card.id; });
    if (listed == _courses.end())
        return;
    // The tally is rebuilt from the card's three numbers, so the topic page starts from the
    // figures shown on the card. The course is copied and does not depend on this page's list.
    auto args = std::make_shared<TopicPerformancePageArgs>(
        TopicPerformancePageArgs { *listed, UserPerformance(card.attempts, card.correct, card.questions) });
    Router::instance().push(kTopicPageRoute, QVariant::fromValue(args));
}

void CoursePerformanceController::viewReadiness()
{
    // The check is a coroutine, so it is handed to spawn and this call returns without its result.
    spawn(runViewReadiness());
}

QCoro::Task<void> CoursePerformanceController::runViewReadiness()
{
    AppState *appState = AppState::installed();
    // The page may close during this wait, hence the guard. On false, nothing is opened from here.
    const bool ready = co_await guarded(this, ReadinessScore::canShow(appState));
    if (ready)
        showScorePredictionPage();
}
