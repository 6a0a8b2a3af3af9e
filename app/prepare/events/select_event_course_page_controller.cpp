/*
 * Takes the chosen papers of an event from selection to running exam. startExam spawns start(),
 * which checks the number chosen, the event's own refusal and the learner before any reading
 * begins. loadQuestions then fills copies of the chosen subjects, and Exam::fromEvent joins them
 * with the event and the learner. The exam is checked and prepared before it replaces the page,
 * and whatever is needed after the await is held by copy or shared pointer.
 */
#include "select_event_course_page_controller.h"

#include "select_event_course_controller.h"

#include "content/readers/file_reader.h"
#include "core/routes/router.h"
#include "core/state/app_state.h"
#include "core/util/message_service.h"
#include "exam/links/tutor_exam_controller.h"
#include "exam/session/exam_start_check.h"
#include "model/exam/exam.h"
#include "model/page_args/exam_page_args.h"
#include "model/server/event.h"
#include "prepare/prepare_log.h"
#include "prepare/prepare_readers.h"
#include "prepare/topic_practice/load_topic_questions.h"
#include "support/async.h"
#include "support/errors.h"
#include "support/random_source.h"

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <set>

namespace {

// Walks from the end and swaps each place with a drawn one at or before it; three questions take
// two swaps, and a list of none or one is left as it is.
void shuffle(std::vector<Question> &questions)
{
    RandomSource &random = RandomSource::instance();
    for (std::size_t i = questions.size(); i > 1; --i)
        std::swap(questions[i - 1], questions[random.nextBelow(i)]);
}

}

SelectEventCoursePageController::SelectEventCoursePageController(QObject *parent)
    : QObject(parent)
{
    // Only a starting value: the learner can change the name through setParticipantName before the
    // exam starts.
    if (AppState::isInstalled() && AppState::instance().user)
        _participantName = AppState::instance().user->username;
}

void SelectEventCoursePageController::setChooser(SelectEventCourseController *chooser)
{
    if (_chooser == chooser)
        return;
    _chooser = chooser;
    emit chooserChanged();
}

void SelectEventCoursePageController::setPage(QQuickItem *page)
{
    if (_page == page)
        return;
    _page = page;
    emit pageChanged();
}

void SelectEventCoursePageController::setParticipantName(const QString &name)
{
    if (_participantName == name)
        return;
    _participantName = name;
    emit participantNameChanged();
}

void SelectEventCoursePageController::setLoading(bool loading)
{
    if (_loading == loading)
        return;
    _loading = loading;
    emit loadingChanged();
}

void SelectEventCoursePageController::startExam()
{
    if (_loading)
        return;
    // The task is not awaited here, so the button's call returns while the questions are still
    // being read.
    spawn(start());
}

QCoro::Task<std::vector<ExamCourse>> SelectEventCoursePageController::loadQuestions(std::shared_ptr<FileReader> reader,
                                                                                    std::vector<ExamCourse> subjects)
{
    for (ExamCourse &subject : subjects) {
        // Zero means no limit for the trimming at the end of this loop.
        const qint64 wanted = subject.num_of_questions;
        std::vector<Question> questions;
        if (subject.topics && !subject.topics->empty()) {
            MessageService::instance().showGlobal(waitText);
            auto readTopics = reader->getTopics(subject.course.id);
            const std::vector<Topic> topics = co_await std::move(readTopics);
            std::vector<Topic> chosen;
            for (const Topic &topic : topics) {
                // Chosen topics follow the reader's order, and an id that the subject does not
                // list simply drops out.
                if (std::find(subject.topics->begin(), subject.topics->end(), topic.id) != subject.topics->end())
                    chosen.push_back(topic);
            }
            LoadTopicQuestions loader(*reader, std::move(chosen), wanted);
            auto load = loader.questionsPerTopic();
            std::vector<std::vector<Question>> found = co_await std::move(load);
            // A question filed under two chosen topics is asked once.
            std::set<qint64> seen;
            for (std::vector<Question> &topicQuestions : found) {
                for (Question &question : topicQuestions) {
                    // insert() reports false for an id already seen: topics holding 5, 8 and 8, 9
                    // give 5, 8, 9.
                    if (seen.insert(question.id).second)
                        questions.push_back(std::move(question));
                }
            }
            // Shuffling comes before the trimming, so that the cut leaves a mix of the topics
            // instead of the first topic's questions.
            shuffle(questions);
        } else if (subject.course_session) {
            auto read = reader->listQuestions(subject.course_session->id);
            questions = co_await std::move(read);
        }
        // With 40 wanted and 55 found the first 40 stay; with 30 found all of them stay.
        if (wanted > 0 && wanted < qint64(questions.size()))
            questions.erase(questions.begin() + wanted, questions.end());
        // The size has to be read before the next line moves the questions away. A subject with
        // neither topics nor a session ends with a count of 0.
        subject.num_of_questions = qint64(questions.size());
        subject.questions = std::move(questions);
    }
    co_return subjects;
}

QCoro::Task<void> SelectEventCoursePageController::start()
{
    if (_loading || !_chooser || !_chooser->event())
        co_return;
    // Shared ownership keeps this event and selection alive across the await even if the chooser
    // is given others.
    const std::shared_ptr<const Event> event = _chooser->sharedEvent();
    const std::shared_ptr<EventSelection> selection = _chooser->selection();
    // The chooser only prevents too many papers; this also stops a start with too few.
    if (selection->size() != event->num_of_subjects) {
        MessageService::instance().showGlobal(QStringLiteral("You are to select ")
                                              + QString::number(event->num_of_subjects)
                                              + QStringLiteral(" subject{s}"));
        co_return;
    }
    if (const QString refusal = TutorExamController::refusalOf(*event); !refusal.isEmpty()) {
        MessageService::instance().showGlobal(refusal);
        co_return;
    }
    if (!AppState::isInstalled() || !AppState::instance().user) {
        MessageService::instance().showGlobal(noLearnerText);
        co_return;
    }
    // Copied before the await, so switching the current user during the load does not change whose
    // exam is built.
    const User learner = *AppState::instance().user;

    // Set only after the checks above, so a refusal leaves the button usable.
    setLoading(true);
    // A failure that ends an await is rethrown even when the page went meanwhile.
    const QPointer<SelectEventCoursePageController> self(this);
    std::vector<ExamCourse> subjects;
    try {
        std::shared_ptr<FileReader> reader = PrepareReaders::make(event->exam_content_id);
        auto load = loadQuestions(std::move(reader), selection->courses());
        subjects = co_await guarded(this, std::move(load));
    } catch (const OwnerGone &) {
        // Rethrown ahead of the general handler, so that a page that has gone is not reported as a
        // failed load and none of its members are used.
        throw;
    } catch (const std::exception &error) {
        qCWarning(lcPrepare) << "The questions of the event could not be loaded:" << error.what();
        // The page may be gone by now, so self is tested before setLoading touches a member.
        if (!self)
            co_return;
        setLoading(false);
        MessageService::instance().showGlobal(
            QStringLiteral("The questions could not be loaded from this content package."));
        co_return;
    }
    setLoading(false);

    auto exam = std::make_shared<Exam>(Exam::fromEvent(*event, std::move(subjects), learner));
    // The name typed on the page is what the exam carries as username; the learner passed to
    // fromEvent stays unchanged.
    exam->username = _participantName;
    try {
        ExamStartCheck::require(*exam);
    } catch (const StateError &refused) {
        MessageService::instance().showGlobal(refused.message());
        co_return;
    }
    exam->prepareForStart();
    Router *router = &Router::instance();
    // The load may have taken a while: the exam opens only if its page still exists and is on top,
    // otherwise it is dropped without a message.
    if (!_page || router->currentItem() != _page.data())
        co_return;
    router->replace(QStringLiteral("/exam-page"), QVariant::fromValue(ExamPageDto { exam }));
}
