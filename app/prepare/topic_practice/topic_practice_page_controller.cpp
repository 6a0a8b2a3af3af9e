/*
 * Prepares a practice session from question ranges ticked per topic. loadPage() reads the topics'
 * questions through loadBank(), has the subclass take them over with adoptBank(), and then builds
 * one selector per topic from the counts. start() calls startGathered(), where gather() matches
 * selectors and bank by position, so both must come from the same load. The objective page then
 * builds and checks an Exam itself, while the theory page passes the questions on to a further
 * set-up page.
 */
#include "topic_practice_page_controller.h"

#include "load_topic_questions.h"
#include "topic_question_range_state.h"
#include "topic_range_selection.h"

#include "content/readers/file_reader.h"
#include "core/routes/router.h"
#include "core/state/app_state.h"
#include "core/util/message_service.h"
#include "exam/session/exam_start_check.h"
#include "model/exam/exam.h"
#include "model/page_args/exam_page_args.h"
#include "model/page_args/exam_prepare_dto.h"
#include "prepare/prepare_exam/prepare_exam_controller.h"
#include "prepare/prepare_log.h"
#include "prepare/prepare_variant.h"
#include "prepare/prepare_readers.h"
#include "support/async.h"
#include "support/errors.h"

#include <qcoro/qcorotask.h>

namespace {

// Each chosen topic's questions are read up to this many.
constexpr qint64 kTopicQuestionLimit = 100;

const QString kNothingChosen = QStringLiteral("You have to select some questions to start");

}

TopicPracticePageController::TopicPracticePageController(bool theory, QObject *parent)
    : PageController(parent)
    , _theory(theory)
{
}

TopicPracticePageController::~TopicPracticePageController() = default;

QVariant TopicPracticePageController::argValue() const
{
    return _arg ? QVariant::fromValue(*_arg) : QVariant();
}

void TopicPracticePageController::setArg(const QVariant &value)
{
    // A value of another type is logged and leaves the present argument and selectors untouched.
    std::optional<SelectPracticeTopicArg> arg = variantRecord<SelectPracticeTopicArg>(value);
    if (!arg) {
        qCWarning(lcPrepare) << "The topic-practice page needs a SelectPracticeTopicArg, not" << value.typeName();
        return;
    }
    _arg = std::move(arg);
    emit argChanged();
    if (isComplete())
        reload();
}

QString TopicPracticePageController::title() const
{
    if (!_arg)
        return {};
    const QString courseTitle = _arg->course.course_title.value_or(QString());
    // A missing title and an empty one are treated alike: both fall back to the course code.
    return courseTitle.isEmpty() ? _arg->course.course_code : courseTitle;
}

QVariantList TopicPracticePageController::selectors() const
{
    QVariantList list;
    // The QPointers turn null when a selector is deleted elsewhere; such entries are left out
    // here. The cast gives QML a plain QObject pointer.
    for (const auto &selector : _selectors)
        if (selector)
            list << QVariant::fromValue(static_cast<QObject *>(selector.data()));
    return list;
}

std::vector<TopicQuestionRangeState *> TopicPracticePageController::selectorList() const
{
    std::vector<TopicQuestionRangeState *> list;
    // Unlike selectors(), this keeps null entries, so an index here still matches the topic's
    // place.
    for (const auto &selector : _selectors)
        list.push_back(selector.data());
    return list;
}

QString TopicPracticePageController::errorTextFor(const std::exception_ptr &) const
{
    return QStringLiteral("The questions of these topics could not be loaded.");
}

QCoro::Task<void> TopicPracticePageController::loadPage()
{
    // Identifies this load, so that after the await an older one can tell that it was overtaken
    // and leave the bank and selectors alone.
    const int request = currentLoad();
    std::vector<Topic> topics;
    for (const auto &entry : _arg->topics)
        topics.push_back(entry.second);
    std::vector<qint64> counts;
    try {
        const std::shared_ptr<FileReader> reader = PrepareReaders::make(_arg->examContentId);
        counts = co_await guarded(this, loadBank(reader, topics));
        // A newer load has a bank of its own.
        if (request != currentLoad())
            co_return;
        // Must come after the check above: _loading belongs to the newest load. No await follows,
        // so no other event can find the new bank beside the old selectors.
        adoptBank();
    } catch (const OwnerGone &) {
        throw;
    } catch (const std::exception &error) {
        qCWarning(lcPrepare) << "The questions of the chosen topics could not be loaded:" << error.what();
        throw;
    }
    // Deleting through a QPointer that is already null does nothing, so a selector that went
    // earlier is no problem.
    for (auto &selector : _selectors)
        delete selector.data();
    _selectors.clear();
    // counts[i] is the number of questions really loaded for topic i, which may be below the
    // limit: a topic with 37 gets a selector over 37.
    for (std::size_t i = 0; i < topics.size() && i < counts.size(); ++i)
        _selectors.emplace_back(
            new TopicQuestionRangeState(topics[i], _arg->course, _arg->examContentId, counts[i], _theory, this));
    emit selectorsChanged();
}

void TopicPracticePageController::start()
{
    // The tests run from left to right, so startGathered() is reached only outside a load and with
    // an argument, which it dereferences unchecked. Its false means that nothing was gathered.
    if (loading() || !_arg || !startGathered())
        MessageService::instance().showPage(kNothingChosen);
}

template <typename Q>
std::vector<Q> TopicPracticePageController::gather(const std::vector<std::vector<Q>> &bank) const
{
    // Holds pointers into the bank and the selectors, not copies, so neither may change before
    // gatherRangedQuestions returns.
    std::vector<std::pair<const std::vector<Q> *, const std::vector<QuestionRange> *>> topics;
    // The index pairs each selector with its topic's questions. A deleted selector only drops its
    // own topic: with the second of three gone, the first and third keep their questions.
    for (std::size_t i = 0; i < _selectors.size() && i < bank.size(); ++i)
        if (_selectors[i])
            topics.emplace_back(&bank[i], &_selectors[i]->ranges());
    return gatherRangedQuestions<Q>(topics);
}

// Objective.

PrepareTopicPracticePageController::PrepareTopicPracticePageController(QObject *parent)
    : TopicPracticePageController(false, parent)
    , _optionsController(new PrepareExamController(_options, this))
{
    // The start hint is computed by the options controller, so a change of duration or mode there
    // has to be passed on for the property to refresh.
    connect(_optionsController, &PrepareExamController::durationChanged, this,
            &PrepareTopicPracticePageController::startHintChanged);
    connect(_optionsController, &PrepareExamController::modeChanged, this,
            &PrepareTopicPracticePageController::startHintChanged);
}

void PrepareTopicPracticePageController::componentComplete()
{
    // The learner's username replaces "User" as the candidate name.
    const QString name = candidateName();
    if (name != QLatin1String("User"))
        _optionsController->setUsername(name);
    TopicPracticePageController::componentComplete();
}

QString PrepareTopicPracticePageController::startHint() const
{
    // An empty hint means that the options allow a start; startGathered() relies on this.
    return _optionsController->minutesHint();
}

QCoro::Task<std::vector<qint64>> PrepareTopicPracticePageController::loadBank(std::shared_ptr<FileReader> reader,
                                                                              std::vector<Topic> topics)
{
    auto bank = std::make_shared<std::vector<std::vector<Question>>>();
    // Set before the await, while the page surely exists. A newer load may replace the member, but
    // this coroutine goes on filling its own bank through the local pointer.
    _loading = bank;
    // The loader keeps a reference to the reader; the shared pointer parameter lives in the
    // coroutine's frame and holds the reader until the loading ends.
    LoadTopicQuestions load(*reader, std::move(topics), kTopicQuestionLimit);
    *bank = co_await load.questionsPerTopic();
    // Counts from the local bank, since members may not be touched after the await.
    std::vector<qint64> counts;
    for (const std::vector<Question> &questions : *bank)
        counts.push_back(qint64(questions.size()));
    co_return counts;
}

void PrepareTopicPracticePageController::adoptBank()
{
    // Without a pending bank the present one stays. The reset ends the page's hold on the
    // moved-out vector.
    if (_loading)
        _bank = std::move(*_loading);
    _loading.reset();
}

bool PrepareTopicPracticePageController::startGathered()
{
    // gather() copies from the bank, so after a refused start the learner can try again with the
    // same questions.
    std::vector<Question> gathered = gather(_bank);
    if (gathered.empty())
        return false;
    // True although nothing starts: false would make start() claim that no questions were chosen,
    // while the obstacle here is the one the hint names.
    if (!startHint().isEmpty())
        return true;
    const SelectPracticeTopicArg &topicArg = *arg();
    // The size is taken before the next line moves the questions away.
    ExamCourse subject = ExamCourse::required(qint64(gathered.size()), topicArg.course);
    subject.questions = std::move(gathered);
    ExamArgs examArgs;
    examArgs.examType = QStringLiteral("topic-practice");
    auto exam =
        std::make_shared<Exam>(_options.duration, topicArg.examContentId,
                               std::vector<ExamCourse> { std::move(subject) }, _options.username, std::move(examArgs));
    // The options are applied before the check, so that it judges the exam as it would run;
    // prepareForStart() follows only when it is accepted.
    exam->updateFromController(_options);
    try {
        ExamStartCheck::require(*exam);
    } catch (const StateError &refused) {
        MessageService::instance().showPage(refused.message());
        // The refusal has shown its own message, so true keeps start() from adding a second one.
        return true;
    }
    exam->prepareForStart();
    Router::instance().replace(QStringLiteral("/exam-page"), QVariant::fromValue(ExamPageDto { exam }));
    return true;
}

// Theory.

PrepareTheoryTopicPracticePageController::PrepareTheoryTopicPracticePageController(QObject *parent)
    : TopicPracticePageController(true, parent)
{
}

QCoro::Task<std::vector<qint64>> PrepareTheoryTopicPracticePageController::loadBank(std::shared_ptr<FileReader> reader,
                                                                                    std::vector<Topic> topics)
{
    // Same scheme as the objective page: the bank is shared with _loading before the await, and
    // afterwards only locals are used.
    auto bank = std::make_shared<std::vector<std::vector<TheoryQuestion>>>();
    _loading = bank;
    LoadTopicQuestions load(*reader, std::move(topics), kTopicQuestionLimit);
    *bank = co_await load.theoryQuestionsPerTopic();
    std::vector<qint64> counts;
    for (const std::vector<TheoryQuestion> &questions : *bank)
        counts.push_back(qint64(questions.size()));
    co_return counts;
}

void PrepareTheoryTopicPracticePageController::adoptBank()
{
    // Called only for the load that is still current, so the bank taken here belongs to the
    // selectors built next.
    if (_loading)
        _bank = std::move(*_loading);
    _loading.reset();
}

bool PrepareTheoryTopicPracticePageController::startGathered()
{
    // No hint or start check applies on this page; an empty result is the only reason not to go
    // on.
    std::vector<TheoryQuestion> gathered = gather(_bank);
    if (gathered.empty())
        return false;
    const SelectPracticeTopicArg &topicArg = *arg();
    std::optional<CourseSession> firstPaper;
    // Both tests are needed, as the list may be absent or empty and front() needs an element.
    // Otherwise firstPaper stays empty and the subject is made without a paper.
    if (topicArg.course.course_sessions && !topicArg.course.course_sessions->empty())
        firstPaper = topicArg.course.course_sessions->front();
    ExamCourse subject = ExamCourse::required(qint64(gathered.size()), topicArg.course, firstPaper);
    subject.theoryQuestions = std::move(gathered);
    auto dto = std::make_shared<ExamPrepareDto>(topicArg.examContentId, std::vector<ExamCourse> { std::move(subject) },
                                                candidateName());
    // This page gives way: going back from the theory set-up returns to the topic choice.
    Router::instance().replace(QStringLiteral("/prepare-theory-exam-page"), QVariant::fromValue(dto));
    return true;
}
