#include "select_event_course_page_controller.h"

#include "select_event_course_controller.h"

#include "content/readers/file_reader.h"
#include "core/state/app_state.h"
#include "core/util/message_service.h"
#include "exam/links/tutor_exam_controller.h"
#include "model/exam/exam.h"
#include "model/server/event.h"
#include "prepare/prepare_log.h"
#include "prepare/prepare_readers.h"
#include "prepare/topic_practice/load_topic_questions.h"
#include "support/async.h"
#include "support/random_source.h"

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <set>

namespace {

void shuffle(std::vector<Question> &questions)
{
    RandomSource &random = RandomSource::instance();
    for (std::size_t i = questions.size(); i > 1; --i)
        std::swap(questions[i - 1], questions[random.nextBelow(i)]);
}

}

SelectEventCoursePageController::SelectEventCoursePageController(QObject *parent)
    : EventStartController(parent)
{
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

void SelectEventCoursePageController::setParticipantName(const QString &name)
{
    if (_participantName == name)
        return;
    _participantName = name;
    emit participantNameChanged();
}

void SelectEventCoursePageController::startExam()
{
    spawn(start());
}

QCoro::Task<std::vector<ExamCourse>> SelectEventCoursePageController::loadQuestions(std::shared_ptr<FileReader> reader,
                                                                                    std::vector<ExamCourse> subjects)
{
    for (ExamCourse &subject : subjects) {
        const qint64 wanted = subject.num_of_questions;
        std::vector<Question> questions;
        if (subject.topics && !subject.topics->empty()) {
            MessageService::instance().showGlobal(waitText);
            auto readTopics = reader->getTopics(subject.course.id);
            const std::vector<Topic> topics = co_await std::move(readTopics);
            std::vector<Topic> chosen;
            for (const Topic &topic : topics) {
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
                    if (seen.insert(question.id).second)
                        questions.push_back(std::move(question));
                }
            }
            shuffle(questions);
        } else if (subject.course_session) {
            auto read = reader->listQuestions(subject.course_session->id);
            questions = co_await std::move(read);
        }
        if (wanted > 0 && wanted < qint64(questions.size()))
            questions.erase(questions.begin() + wanted, questions.end());
        subject.num_of_questions = qint64(questions.size());
        subject.questions = std::move(questions);
    }
    co_return subjects;
}

QCoro::Task<void> SelectEventCoursePageController::loadPage()
{
    if (!_chooser || !_chooser->event())
        co_return;
    const std::shared_ptr<const Event> event = _chooser->sharedEvent();
    const std::shared_ptr<EventSelection> selection = _chooser->selection();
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
    const User learner = *AppState::instance().user;

    // A failure that ends an await is rethrown even when the page went meanwhile.
    const QPointer<SelectEventCoursePageController> self(this);
    std::vector<ExamCourse> subjects;
    try {
        std::shared_ptr<FileReader> reader = PrepareReaders::make(event->exam_content_id);
        auto load = loadQuestions(std::move(reader), selection->courses());
        subjects = co_await guarded(this, std::move(load));
    } catch (const OwnerGone &) {
        throw;
    } catch (const std::exception &error) {
        qCWarning(lcPrepare) << "The questions of the event could not be loaded:" << error.what();
        if (!self)
            co_return;
        MessageService::instance().showGlobal(
            QStringLiteral("The questions could not be loaded from this content package."));
        co_return;
    }

    auto exam = std::make_shared<Exam>(Exam::fromEvent(*event, std::move(subjects), learner));
    exam->username = _participantName;
    openExam(exam);
}
