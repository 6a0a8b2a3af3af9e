#include "key_reach_more_arguments.h"

#include "../games/speed_challenge_fixture.h"
#include "await_task.h"
#include "content_stand_in.h"
#include "fake_file_reader.h"
#include "fake_time.h"
#include "stand_in_server.h"
#include "test_wait.h"
#include "community/guidance/guidance_controller.h"
#include "community/guidance/guidance_state.h"
#include "core/init/app_settings.h"
#include "core/routes/route_generator.h"
#include "games/maths_sprint/maths_sprint_controller.h"
#include "games/speed_cbt_challenge/speed_challenge_controller.h"
#include "model/learner/user.h"
#include "model/page_args/course_performance_dto.h"
#include "model/page_args/list_page_args.h"
#include "model/server/thread.h"
#include "support/asset_folder.h"
#include "progress/analysis/topic_performance_args.h"
#include "storage/users/active_user_service.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// The exam content of the performance pages: a content of its own that only these pages read, so
// that the other pages of the walk see the content they saw before. Its first subject has the id of
// the subject the walk's learner chose (English, 1), so that it stands among the learner's subjects.
constexpr qint64 studyExamContentId = 41;

// The forum thread with replies, as the thread list hands it on.
constexpr qint64 studyThreadId = 3;

// Where the objects these arguments hand over live until the program ends: a route argument that
// is a QObject (a guidance state, a game's controller) is not owned by the page that shows it.
QObject &studyArgumentOwner()
{
    static QPointer<QObject> owner;
    if (!owner)
        owner = new QObject(QCoreApplication::instance());
    return *owner;
}

// The content of the performance pages: two subjects with topics and papers in memory; every other
// exam content is read as before.
class StudyContentReaders final : public FileReaderFactory
{
public:
    StudyContentReaders()
        : _before(FileReaderFactory::installed())
    {
        // FakeContent installs itself when made: the readers are this factory's.
        FileReaderFactory::setInstance(this);
        Topic lexis(1101, 1, QStringLiteral("Lexis and Structure"));
        lexis.questions_count = 40;
        Topic comprehension(1102, 1, QStringLiteral("Comprehension"));
        comprehension.questions_count = 25;
        Topic algebra(2101, 2, QStringLiteral("Algebra"));
        algebra.questions_count = 30;
        Topic geometry(2102, 2, QStringLiteral("Geometry and Trigonometry"));
        geometry.questions_count = 20;
        Course english(1, QStringLiteral("ENG"));
        english.course_title = QStringLiteral("English Language");
        english.exam_content_id = studyExamContentId;
        english.topics = std::vector<Topic> { lexis, comprehension };
        Course maths(2, QStringLiteral("MTH"));
        maths.course_title = QStringLiteral("Mathematics");
        maths.exam_content_id = studyExamContentId;
        maths.topics = std::vector<Topic> { algebra, geometry };
        _content.courses[studyExamContentId] = { english, maths };
        _content.questionCounts = { { 1, 65 }, { 2, 50 } };
    }
    ~StudyContentReaders() override
    {
        if (FileReaderFactory::installed() == this)
            FileReaderFactory::setInstance(_before);
    }

    std::unique_ptr<FileReader> makeReader(qint64 examContentId) override
    {
        if (examContentId == studyExamContentId)
            return _content.makeReader(examContentId);
        return _before ? _before->makeReader(examContentId) : FileReaderFactory::makeReader(examContentId);
    }

    const Course &course(std::size_t index) const { return _content.courses.at(studyExamContentId).at(index); }

private:
    FileReaderFactory *_before;
    FakeContent _content;
};

// The content of the performance pages, read by the walk's learner: the performance pages read
// the answers of the active learner ("usr_a", whom the walk saved as the active one).
StudyContentReaders &studyContent()
{
    static StudyContentReaders readers;
    if (!ActiveUserService::instance().localUserId())
        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_a"));
    return readers;
}

// The time of the games these arguments start: their clock and countdown stand still while the
// page is walked, as a learner who reads the page before playing sees it; every other timer runs
// as before. A game's timers are known by their owner: the game's controller, or a page that shows it.
class HeldGameTime final : public TimerFactory
{
public:
    HeldGameTime()
        : _before(TimerFactory::installed())
    {
        // FakeTimerFactory installs itself when made: the timers are this factory's.
        TimerFactory::setInstance(this);
    }
    ~HeldGameTime() override
    {
        if (TimerFactory::installed() == this)
            TimerFactory::setInstance(_before);
    }

    Timer *createTimer(QObject *parent) override
    {
        if (_holdingEvery || held(parent))
            return _held.createTimer(parent);
        if (_before)
            return _before->createTimer(parent);
        return _real.createTimer(parent);
    }

    void hold(QObject *controller) { _controllers.insert(controller); }
    // Holds every timer made while the call runs (the wait a game's move makes after an answer,
    // owned by the application), then lets them run to their end.
    void holdEvery(const std::function<void()> &call)
    {
        _holdingEvery = true;
        call();
        _holdingEvery = false;
        _held.advance(std::chrono::seconds(1));
    }
    // Lets the held timers run this far (the draw of a run's questions, the move after an answer).
    void advance(std::chrono::milliseconds by) { _held.advance(by); }

private:
    bool held(QObject *owner) const
    {
        for (QObject *at = owner; at; at = at->parent()) {
            if (_controllers.contains(at))
                return true;
            const QVariant shown = at->property("controller");
            if (shown.isValid() && _controllers.contains(shown.value<QObject *>()))
                return true;
        }
        return false;
    }

    TimerFactory *_before;
    FakeTimerFactory _held;
    QtTimerFactory _real;
    QSet<QObject *> _controllers;
    bool _holdingEvery = false;
};

HeldGameTime &heldGameTime()
{
    static HeldGameTime time;
    return time;
}

// The Speed CBT Challenge's questions: two subjects of the first exam content.
SpeedBank &speedQuestions()
{
    static SpeedBank bank;
    if (bank.courses.empty()) {
        bank.addSubject(1, 10, QStringLiteral("MTH"), { 6, 6 });
        bank.addSubject(1, 20, QStringLiteral("ENG"), { 9 });
    }
    return bank;
}

// How far a run goes before its page is opened.
enum class GameStage { Countdown, Playing, Finished };

// A Speed CBT Challenge as its first page leaves it: UTME's Mathematics drawn in Quick Sprint,
// counted down, played, or played two questions far (one right, one wrong) and ended by the clock.
SpeedChallengeController *speedChallengeAt(GameStage stage)
{
    HeldGameTime &time = heldGameTime();
    auto *controller =
        new SpeedChallengeController(SpeedChallengeQuestionService(speedQuestions().maker()), &studyArgumentOwner());
    time.hold(controller);
    awaitTask(controller->initialize({ speedExamContent(
        1, QStringLiteral("UTME"), { { 10, QStringLiteral("MTH") }, { 20, QStringLiteral("ENG") } }) }));
    controller->selectMode(QStringLiteral("quick_sprint"));
    bool ready = false;
    QObject::connect(controller, &SpeedChallengeController::challengeReady, controller, [&ready] { ready = true; });
    controller->startChallenge();
    testwait::until(
        [&] {
            time.advance(std::chrono::milliseconds(100));
            return ready;
        },
        10000);
    if (stage == GameStage::Countdown)
        return controller;
    controller->startPlaying();
    if (stage == GameStage::Playing)
        return controller;
    for (int answered = 0; answered < 2; ++answered) {
        const int before = controller->currentIndex();
        // The second answer is wrong.
        const QString right = controller->correctLetter();
        const QString wrong = right == QLatin1String("A") ? QStringLiteral("B") : QStringLiteral("A");
        time.holdEvery([&] { controller->submitAnswer(answered == 1 ? wrong : right); });
        testwait::until([&] { return controller->currentIndex() != before; }, 5000);
    }
    controller->completeDueToTime();
    return controller;
}

// A Maths Sprint as its first page leaves it (the first category, difficulty and mode), at the stage.
MathsSprintController *mathsSprintAt(GameStage stage)
{
    HeldGameTime &time = heldGameTime();
    auto *controller = new MathsSprintController(&studyArgumentOwner());
    time.hold(controller);
    controller->prepareSprint();
    if (stage == GameStage::Countdown)
        return controller;
    controller->startPlaying();
    if (stage == GameStage::Playing)
        return controller;
    for (int answered = 0; answered < 2; ++answered) {
        const QString before = controller->questionText();
        // The second answer is wrong.
        const QString right = controller->currentQuestion()->answer;
        const QString answer = answered == 1 ? right + QStringLiteral("1") : right;
        for (const QChar key : answer)
            controller->appendInput(QString(key));
        time.holdEvery([&] { controller->submitAnswer(); });
        testwait::until([&] { return controller->questionText() != before || !controller->isAnswerLocked(); }, 5000);
    }
    controller->completeSprint();
    return controller;
}

// The stand-in content server, which answers the guidance requests from the department list of the
// program's assets and samples of institutions.
ContentStandIn &guidanceServer()
{
    static std::unique_ptr<ContentStandIn> server;
    if (!server) {
        const QString source = qEnvironmentVariable("BP_SOURCE_DIR");
        ContentStandIn::Options options { source + QStringLiteral("/assets/json/all_packages.json"), QString() };
        options.departments = source + QStringLiteral("/assets/content/gc_content/departments.json");
        server = std::make_unique<ContentStandIn>(options);
        server->start();
    }
    return *server;
}

// How far the learner went in the guidance before the page is opened.
enum class GuidanceStep { Chosen, SchoolFinder, DepartmentInfo, Career };

// The guidance state as the guidance entry page makes it and its steps fill it: its department list
// read, Computer Science chosen, and the answer of the step asked from the content server.
GuidanceState *guidanceAt(GuidanceStep step)
{
    // The state reads the department list of the program's assets as it is made; the walk's other
    // pages keep the asset folder they had.
    static const AssetFolder programAssets(qEnvironmentVariable("BP_SOURCE_DIR"));
    const AssetFolder *assetsBefore = AssetFolder::installed();
    AssetFolder::setInstance(&programAssets);
    auto *state = new GuidanceState(&studyArgumentOwner());
    AssetFolder::setInstance(assetsBefore);
    if (step == GuidanceStep::Chosen)
        return state;
    const auto chosen =
        std::find_if(state->allDepartments().begin(), state->allDepartments().end(),
                     [](const Department &department) { return department.name == QLatin1String("Computer Science"); });
    if (chosen != state->allDepartments().end())
        state->select(chosen->id);
    AppSettings::applyArguments({ QStringLiteral("--content-server"), guidanceServer().baseUrl().toString() });
    GuidanceController controller;
    controller.setState(state);
    switch (step) {
    case GuidanceStep::Chosen:
        break;
    case GuidanceStep::SchoolFinder:
        awaitTask(controller.getInstituteOffering());
        break;
    case GuidanceStep::DepartmentInfo:
        awaitTask(controller.getDepartmentInfo());
        break;
    case GuidanceStep::Career: {
        std::vector<Course> subjects;
        const std::pair<qint64, const char *> preferred[] = {
            { 1, "English Language" }, { 2, "Mathematics" }, { 3, "Physics" }, { 4, "Chemistry" }
        };
        for (const auto &[id, title] : preferred) {
            Course subject(id, QString::fromLatin1(title));
            subject.course_title = QString::fromLatin1(title);
            subjects.push_back(subject);
        }
        awaitTask(controller.getCourseOffering(std::move(subjects)));
        break;
    }
    }
    // The walk's pages ask the stand-in servers it set up, through its environment.
    AppSettings::resetServerOverrides();
    return state;
}

// The thread as the forum's list hands it on: a learner's question with three replies.
std::shared_ptr<Thread> forumThread()
{
    auto thread =
        std::make_shared<Thread>(studyThreadId, QStringLiteral("Physics: projectile motion past questions"),
                                 QStringLiteral("Which past questions on projectiles should I start with?"),
                                 QStringLiteral("2026-12-16 09:12:00"), QStringLiteral("2026-12-16 09:12:00"));
    thread->userable_id = 302;
    thread->userable_type = QStringLiteral("app-user");
    thread->userable = User(QStringLiteral("Tunde Bakare"), QStringLiteral("08031110002"), QStringLiteral("tunde.b"));
    thread->posts_count = 3;
    thread->favourites_count = 2;
    return thread;
}

std::shared_ptr<TopicPerformancePageArgs> topicPageArgs()
{
    return std::make_shared<TopicPerformancePageArgs>(
        TopicPerformancePageArgs { studyContent().course(0), UserPerformance(0, 0, 65) });
}

std::shared_ptr<CourseTopicPerformance> topicDetailArgs()
{
    const Course &course = studyContent().course(0);
    return std::make_shared<CourseTopicPerformance>(CourseTopicPerformance {
        course, course.topics->front(), UserPerformance(0, 0, course.topics->front().questions_count) });
}

using ArgumentBuilders = QHash<QString, std::function<QVariant()>>;

// The pages of a timed game after its first (its countdown, play, result and review), each given
// a run at its stage as the page before hands it over; the review takes the ended run's result.
template <typename Controller>
void addGamePages(ArgumentBuilders &builders, const QString &game, Controller *(*at)(GameStage))
{
    const auto stage = [at](GameStage reached) { return [at, reached] { return QVariant::fromValue(at(reached)); }; };
    builders.insert(QStringLiteral("/%1-countdown").arg(game), stage(GameStage::Countdown));
    builders.insert(QStringLiteral("/%1-play").arg(game), stage(GameStage::Playing));
    builders.insert(QStringLiteral("/%1-result").arg(game), stage(GameStage::Finished));
    builders.insert(QStringLiteral("/%1-review").arg(game), [at] {
        Controller *run = at(GameStage::Finished);
        const QVariant result = QVariant::fromValue(run->resultValue());
        run->dispose();
        run->deleteLater();
        return result;
    });
}

const ArgumentBuilders &studyArgumentBuilders()
{
    static const ArgumentBuilders builders = [] {
        ArgumentBuilders made {
            { QStringLiteral("/forum-show-threads"), [] { return QVariant::fromValue(forumThread()); } },
            { QStringLiteral("course-performance-page"),
              [] {
                  studyContent();
                  auto dto = std::make_shared<CoursePerformanceDto>();
                  dto->examContentId = studyExamContentId;
                  return QVariant::fromValue(dto);
              } },
            { QStringLiteral("/topic-performance-page"), [] { return QVariant::fromValue(topicPageArgs()); } },
            { QStringLiteral("topic-performance-detail-page"), [] { return QVariant::fromValue(topicDetailArgs()); } },
            { QStringLiteral("/guidance-select-university-page"),
              [] { return QVariant::fromValue(guidanceAt(GuidanceStep::Chosen)); } },
            { QStringLiteral("/guidance-university-offering-page"),
              [] { return QVariant::fromValue(guidanceAt(GuidanceStep::SchoolFinder)); } },
            { QStringLiteral("/guidance-department-page"),
              [] { return QVariant::fromValue(guidanceAt(GuidanceStep::Chosen)); } },
            { QStringLiteral("/guidance-department-info-page"),
              [] { return QVariant::fromValue(guidanceAt(GuidanceStep::DepartmentInfo)); } },
            { QStringLiteral("/guidance-career-page"),
              [] { return QVariant::fromValue(guidanceAt(GuidanceStep::Chosen)); } },
            { QStringLiteral("/guidance-career-departments-page"),
              [] { return QVariant::fromValue(guidanceAt(GuidanceStep::Career)); } },
        };
        addGamePages(made, QStringLiteral("speed-challenge"), speedChallengeAt);
        addGamePages(made, QStringLiteral("maths-sprint"), mathsSprintAt);
        return made;
    }();
    return builders;
}

}

std::optional<QVariant> keyReachStudyArgument(const RouteEntry &route)
{
    const auto builder = studyArgumentBuilders().constFind(route.name);
    if (builder == studyArgumentBuilders().constEnd())
        return std::nullopt;
    return (*builder)();
}

void keyReachServeStudyPages(StandInServer &server)
{
    // The thread's replies as the main server pages them: oldest first, one of them without author.
    server.on(QStringLiteral("/forum/api/threads/%1/posts").arg(studyThreadId),
              StandInServer::Reply::json(R"({"success":true,"message":"Successful","data":{"current_page":1,"data":[
{"id":2,"thread_id":3,"userable_id":303,"userable_type":"app-user","content":"The time to the highest point is half the time of flight when it lands at the same height.","likes_count":5,"dislikes_count":0,"parent_id":null,"created_at":"2026-12-16 15:00:00","updated_at":"2026-12-16 15:00:00","userable":{"id":303,"name":"Halima Sani","username":"halima_s","phone":"08031110003"}},
{"id":3,"thread_id":3,"userable_id":301,"userable_type":"app-user","content":"2019 question 12 was the hardest for me: the ball is thrown from a cliff.","likes_count":2,"dislikes_count":1,"parent_id":null,"created_at":"2026-12-16 23:00:00","updated_at":"2026-12-16 23:00:00","userable":{"id":301,"name":"Adaeze Okafor","username":"adaeze_o","phone":"08031110001"}},
{"id":4,"thread_id":3,"userable_id":null,"userable_type":null,"content":"Draw the path first and write down what is zero at the top.","likes_count":1,"dislikes_count":0,"parent_id":null,"created_at":"2026-12-17 07:00:00","updated_at":"2026-12-17 07:00:00"}],
"first_page_url":"/forum/api/threads/3/posts?page=1","from":1,"last_page":1,"last_page_url":"/forum/api/threads/3/posts?page=1","next_page_url":null,"path":"/forum/api/threads/3/posts","per_page":20,"prev_page_url":null,"to":3,"total":3}})"));
}
