/*
 * Runs a flash-card drill as an in-memory exam with a single subject. The load draws, shuffles and
 * cuts the paper's questions, then builds the exam and an ExamController over it. The getters read
 * through examCourse() and currentQuestion(), which give null until a draw is in place, so texts
 * turn empty and the count zero meanwhile. A chosen option is handed to the ExamController, while
 * correctness and banner are read back from the subject's questionAttemptHandler. The dto has to
 * arrive before the page is complete.
 */
#include "flash_card_practice_controller.h"

#include "flash_card_practice_dto.h"

#include "content/readers/file_reader.h"
#include "core/streak/record_streak.h"
#include "exam/session/exam_controller.h"
#include "model/exam/exam.h"
#include "prepare/prepare_log.h"
#include "prepare/prepare_readers.h"
#include "prepare/study/route_argument.h"
#include "support/async.h"
#include "support/random_source.h"

#include <qcoro/qcorotask.h>

#include <algorithm>

FlashCardPracticeController::FlashCardPracticeController(QObject *parent)
    : PageController(parent)
{
}

FlashCardPracticeController::~FlashCardPracticeController() = default;

QVariant FlashCardPracticeController::dto() const
{
    return QVariant::fromValue(_dto);
}

void FlashCardPracticeController::setDto(const QVariant &dto)
{
    // The route argument is fixed once the page is complete.
    if (isComplete())
        return;
    // A null result is stored as well: canLoad() then refuses the load, and loadPage() relies on
    // that when it reads _dto without a check.
    _dto = routeArgument<FlashCardPracticeDto>(dto);
    if (!_dto)
        return;
    emit dtoChanged();
}

ExamCourse *FlashCardPracticeController::examCourse() const
{
    if (!_exam || _exam->exam_courses.empty())
        return nullptr;
    // The practice exam is built with exactly one subject, so the front is the whole drill. The
    // pointer is into _exam and must not be kept across a new draw.
    return &_exam->exam_courses.front();
}

const Question *FlashCardPracticeController::currentQuestion() const
{
    const ExamCourse *subject = examCourse();
    // An empty draw ends here too: index 0 is not below size 0, so isReady() stays false.
    if (!subject || !subject->questions || _currentIndex < 0
        || std::size_t(_currentIndex) >= subject->questions->size())
        return nullptr;
    return &(*subject->questions)[std::size_t(_currentIndex)];
}

int FlashCardPracticeController::count() const
{
    const ExamCourse *subject = examCourse();
    return subject && subject->questions ? int(subject->questions->size()) : 0;
}

QString FlashCardPracticeController::positionText() const
{
    if (!isReady())
        return {};
    return QStringLiteral("Question ") + QString::number(_currentIndex + 1) + QStringLiteral(" of ")
        + QString::number(count());
}

bool FlashCardPracticeController::isCorrect() const
{
    const Question *question = currentQuestion();
    // examCourse() needs no check of its own, since a current question exists only inside a
    // subject.
    return question && examCourse()->questionAttemptHandler.isCorrect(*question);
}

QString FlashCardPracticeController::bannerText() const
{
    const Question *question = currentQuestion();
    if (!question)
        return {};
    if (isCorrect())
        return QStringLiteral("Weldone, you got the correct answer");
    const QuestionActivity *activity = examCourse()->questionAttemptHandler.getActivity(*question);
    // The letter stays empty while the card has no recorded attempt.
    const QString letter = activity && activity->attempt ? *activity->attempt : QString();
    return QStringLiteral("Your selected answer ") + letter + QStringLiteral(" is Wrong");
}

QString FlashCardPracticeController::answerText() const
{
    const Question *question = currentQuestion();
    return question ? QStringLiteral("Answer: ") + question->answer : QString();
}

void FlashCardPracticeController::initPractice()
{
    reload();
}

QCoro::Task<void> FlashCardPracticeController::loadPage()
{
    // Remembers which load this is, so that the check after the reads can tell whether a newer one
    // has begun.
    const int run = currentLoad();
    _exam.reset();
    delete _examController;
    _examController = nullptr;
    _currentIndex = 0;
    // Emitted once the old exam and controller are gone, so bindings reread a null controller
    // while the new cards are loading.
    emit changed();

    // The coroutine holds its own shares of the dto and the reader, which keep both alive while it
    // is suspended.
    const std::shared_ptr<FlashCardPracticeDto> dto = _dto;
    const std::shared_ptr<FileReader> reader = PrepareReaders::make(dto->examContentId);
    const QMap<QString, QString> topicTitles = co_await guarded(this, reader->getTopicTitlesMap(dto->course.id));
    std::vector<Question> questions = co_await guarded(this, reader->listQuestions(dto->courseSession.id));
    if (run != currentLoad())
        co_return; // "Practice again" started a newer draw
    // A uniformly random order (Fisher-Yates on the injected source), then the first cards.
    RandomSource &random = RandomSource::instance();
    // With three questions, slot 2 is swapped with one of slots 0 to 2, then slot 1 with one of
    // slots 0 and 1. Lists of zero or one question skip the loop.
    for (std::size_t i = questions.size(); i > 1; --i)
        std::swap(questions[i - 1], questions[std::size_t(random.nextBelow(i))]);
    // A negative number becomes zero here; cast directly, it would wrap to a huge size and keep
    // the whole paper. With 10 wanted, 12 questions lose their last two, while 3 questions stay as
    // they are.
    const std::size_t wanted = std::size_t(std::max(0, dto->numOfQuestions));
    if (questions.size() > wanted)
        questions.erase(questions.begin() + std::ptrdiff_t(wanted), questions.end());

    Course course = dto->course;
    // The explanation names the card's topic from the subject's topics.
    std::vector<Topic> topics;
    // The map's keys are topic ids as text, so they come in string order ("10" before "2"); a key
    // that is not a number gives id 0.
    for (auto it = topicTitles.cbegin(); it != topicTitles.cend(); ++it)
        topics.emplace_back(it.key().toLongLong(), course.id, it.value());
    course.topics = std::move(topics);
    // Counted after the cut and before the questions are moved into the subject, as the moved-from
    // vector no longer tells the number.
    const qint64 cards = qint64(questions.size());
    ExamCourse subject = ExamCourse::required(cards, course, dto->courseSession);
    subject.questions = std::move(questions);
    ExamArgs args;
    args.examType = QStringLiteral("practice");
    args.mode = QStringLiteral("practice");
    auto exam = std::make_shared<Exam>(0, course.exam_content_id.value_or(dto->examContentId),
                                       std::vector<ExamCourse> { std::move(subject) }, QStringLiteral("User"), args);
    exam->prepareForStart();
    // Nothing suspends between the check for a newer load and the last changed(), so views meet
    // either no exam or a finished one with its controller.
    _exam = exam;
    _examController = new ExamController(exam, this);
    _examController->registerExamTabs();
    emit changed();
}

void FlashCardPracticeController::onOptionSelected(const QString &letter)
{
    const Question *question = currentQuestion();
    if (!question || !_examController)
        return;
    _examController->onOptionSelected(*question, letter);
    emit changed();
}

bool FlashCardPracticeController::onLastCard() const
{
    // With 10 cards this turns true at index 9; without a card it is false, so it does not mean
    // "nothing left" on an empty draw.
    return isReady() && _currentIndex >= count() - 1;
}

bool FlashCardPracticeController::moveToNextQuestion()
{
    if (!isReady() || _currentIndex >= count() - 1)
        return false;
    ++_currentIndex;
    // Keeps the exam controller's position in step with _currentIndex; the subject index is 0
    // because there is one subject.
    _examController->setQuestionIndex(0, _currentIndex);
    emit changed();
    return true;
}

QString FlashCardPracticeController::completePractice()
{
    if (!_exam)
        return {};
    // Has to run before examResult is dereferenced below.
    _exam->calculate();
    // The recording runs detached, so the score is returned without waiting for it. The lambda
    // captures nothing on purpose: its closure is gone once this statement ends, while the
    // coroutine may still be running, and record lives in the coroutine's own frame.
    spawn([]() -> QCoro::Task<void> {
        const RecordStreak record;
        co_await record.run(StreakType::flash_card);
    }());
    emit changed();
    const ExamResult &result = *_exam->examResult;
    // The cast prints the score as a whole number.
    return QStringLiteral("Score: ") + QString::number(qint64(result.score)) + QLatin1Char('/')
        + QString::number(result.num_of_questions);
}
