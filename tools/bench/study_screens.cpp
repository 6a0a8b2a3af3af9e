// Pictures of the quiet ways to learn over the built-in sample content, for looking at them while
// building: the search with marked hits, a question found, a flash card's front, back and score,
// the bookmark list, the study subjects (one locked), a topic list, a study note with its video
// and "Practice", the novels and the reading text's chapters. Run under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bin/study_screens <build dir> <out dir> light|dark
#include "../../tests/support/fixed_active_package.h"
#include "bench_support.h"
#include "../../tests/support/installed_readers.h"

#include "content/readers/file_reader.h"
#include "core/dialogs/dialog_service.h"
#include "core/routes/router.h"
#include "core/state/app_state.h"
#include "core/theme/app_theme.h"
#include "model/packages/exam_content.h"
#include "model/packages/package.h"
#include "model/page_args/question_search_result.h"
#include "model/practice/bookmarked_question.h"
#include "prepare/flash_cards/flash_card_practice_controller.h"
#include "prepare/flash_cards/flash_card_practice_dto.h"
#include "prepare/literature/literature_controllers.h"
#include "prepare/prepare_readers.h"
#include "prepare/search/question_search_controller.h"
#include "prepare/study/load_study_materials.h"
#include "prepare/study/study_lists_controller.h"
#include "storage/boxes/box_store.h"
#include "storage/database/active_package.h"
#include "storage/database/db_connection.h"
#include "storage/practice/bookmarked_question_db.h"
#include "storage/prefs/pref_service.h"
#include "storage/storage_install.h"
#include "storage/users/active_user_service.h"
#include "support/asset_folder.h"
#include "support/random_source.h"

#include <QApplication>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <qcoro/qcorotask.h>

#include <cstdio>
#include <optional>

namespace {

// Runs an event loop for the given time, so that timers, animations, loading and drawing go on
// while the caller waits. It returns after that time whether or not the page is ready, so the
// waits must be long enough. Pages can change meanwhile; fetch the current item again after a call
// that leads to another page.
void settle(int ms = 500)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Searches the visual children depth first and returns the first visible item with the object
// name, or null. The root itself is not compared. An item inside a hidden one counts as not
// visible, so a hidden page does not supply a match.
QQuickItem *named(QQuickItem *root, const QString &name)
{
    // Lets callers pass the router's current item without checking it first.
    if (!root)
        return nullptr;
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name && child->isVisible())
            return child;
        if (QQuickItem *found = named(child, name))
            return found;
    }
    return nullptr;
}

// The built-in content with what the pictures need besides: the reading text's chapters, one
// subject without topics, a video on two topics.
class ScreensReader final : public FileReader
{
public:
    // Wraps a second reader of the same id, made by FileReader::make, and changes only listCourses
    // and getTopics. Code that calls FileReader::make directly, as main does, sees the content
    // without these changes.
    explicit ScreensReader(qint64 id)
        : FileReader(id)
        , _real(FileReader::make(id))
    {
    }
    QCoro::Task<std::vector<Course>> listCourses() override
    {
        std::vector<Course> courses = co_await _real->listCourses();
        // Touches only exam content 1, and there the third subject, if there is one. A
        // topics_count of 0 is what shows it as locked in the picture of the study subjects.
        if (examContentId == 1 && courses.size() > 2)
            courses[2].topics_count = 0;
        co_return courses;
    }
    // This and the other plain overrides hand on the wrapped reader's task as it is; only the two
    // methods that alter the result need to be coroutines.
    QCoro::Task<std::optional<Course>> getCourse(qint64 id) override { return _real->getCourse(id); }
    QCoro::Task<std::vector<CourseSession>> listCourseSessions(qint64 id) override
    {
        return _real->listCourseSessions(id);
    }
    QCoro::Task<std::vector<Topic>> getTopics(qint64 courseId) override
    {
        // For this one course the wrapped reader is not asked at all: the list is replaced by six
        // made-up chapters with the ids 1680 to 1685.
        if (courseId == 168) {
            std::vector<Topic> chapters;
            const char *titles[] = { "The New Headmaster", "Trouble at Assembly", "The Board Meeting",
                                     "A Letter from Home", "Sports Day",          "The Final Decision" };
            // The bound has to match the number of titles above.
            for (int i = 0; i < 6; ++i) {
                Topic chapter(1680 + i, 168, QString::fromLatin1(titles[i]));
                chapter.content = QStringLiteral("<p>Summary of the chapter.</p>");
                chapters.push_back(chapter);
            }
            co_return chapters;
        }
        std::vector<Topic> topics = co_await _real->getTopics(courseId);
        // Gives the first two topics a video link that ends in the topic's own id. The size check
        // covers a course with one topic or none.
        for (std::size_t i = 0; i < topics.size() && i < 2; ++i)
            topics[i].video_link = QStringLiteral("https://video.example.com/lesson-%1").arg(topics[i].id);
        co_return topics;
    }
    QCoro::Task<std::vector<Question>> listQuestions(qint64 id) override { return _real->listQuestions(id); }
    QCoro::Task<std::vector<TheoryQuestion>> listTheoryQuestions(qint64 id) override
    {
        return _real->listTheoryQuestions(id);
    }
    QCoro::Task<std::vector<Classification>> listClasses() override { return _real->listClasses(); }
    QCoro::Task<std::vector<TopicClassification>> listTopicClasses(std::optional<qint64> id) override
    {
        return _real->listTopicClasses(id);
    }

private:
    // Owned here, so this object has to live until the tasks it handed out are finished.
    std::unique_ptr<FileReader> _real;
};

}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Qt Quick Controls takes its style when the first controls are loaded, so this has to precede
    // the QML below.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // A wrong call ends with 2, a failure later on with 1, so a script can tell them apart.
    if (argc < 4) {
        std::fprintf(stderr, "study_screens <build dir> <out dir> light|dark\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[2]);
    const QString mode = QString::fromLocal8Bit(argv[3]);
    QDir().mkpath(out);
    const AssetFolder assets(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/data"));
    AssetFolder::setInstance(&assets);
    // Any word other than dark gives the light theme, but the word itself goes unchanged into the
    // file names, as in 01-search-dark.png.
    Theme::instance().setMode(mode == QLatin1String("dark") ? Theme::Dark : Theme::Light);
    // A fixed seed makes what is drawn from this source repeat, so pictures of two runs can be
    // compared.
    RandomSource::setInstance(new SeededRandom(3));

    QTemporaryDir folder;
    DbConnection database(folder.path());
    DbConnection::setInstance(&database);
    BoxStore boxes;
    boxes.init(folder.path());
    BoxStore::setInstance(&boxes);
    PrefService prefs;
    PrefService::setInstance(&prefs);
    installStorage();
    // The same id as the package built below.
    prefs.setActivePackageSource([] { return std::optional<qint64>(12); });
    bench::wait(prefs.init());
    ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_screens"));
    // Lists the same two exam contents that are put into the package below; change both together.
    const FixedActivePackage activePackage(QList<int> { 1, 5 });

    auto package = std::make_shared<Package>();
    package->id = 12;
    package->display_name = QStringLiteral("UTME Prep");
    // The order matters: the search takes the front of this list and the novels take its back.
    for (int id : { 1, 5 }) {
        ExamContent content;
        content.id = id;
        content.exam_name = id == 1 ? QStringLiteral("UTME") : QStringLiteral("Literature");
        package->exam_contents.push_back(content);
    }
    // A local object that the application reaches through a plain pointer, which is why the
    // pointer is cleared at the end of main.
    AppState state;
    state.package = package;
    AppState::setInstance(&state);
    // Held in an optional so that main can end its life at a chosen point, before the state and
    // the QML objects go.
    std::optional<InstalledReaders<PrepareReaders>> readers;
    readers.emplace([](qint64 id) { return std::make_unique<ScreensReader>(id); });

    QQmlEngine engine;
    // Lets the engine find the QML modules that are built into the program's resources.
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQuickWindow window;
    window.resize(1280, 720);
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/BrightPath/Core/routes/AppRoot.qml")));
    // The initial route is set before the component completes, so the root already starts with an
    // empty route and the first page is the one pushed below.
    QObject *made = component.createWithInitialProperties({ { QStringLiteral("initialRoute"), QString() } });
    auto *root = qobject_cast<QQuickItem *>(made);
    // The cast gives null both when the component could not be created and when its root is not a
    // visual item, so this one check covers the two.
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    // An object made from a component has no visual parent and would not be drawn until it is
    // placed in the window. Its size is set just once and does not follow the window.
    root->setParentItem(window.contentItem());
    root->setSize(window.size());
    window.show();
    // Lets the page settle first and then saves what the window shows. Slower pages pass a longer
    // wait than the default 600 ms.
    const auto shot = [&](const QString &name, int wait = 600) {
        settle(wait);
        window.grabWindow().save(out + QLatin1Char('/') + name + QLatin1Char('-') + mode + QStringLiteral(".png"));
    };

    // Search with marked hits and the status line.
    ExamContent utme = package->exam_contents.front();
    // Each section clears the stack before it pushes its page, so no earlier page remains beneath
    // the one in the picture.
    Router::instance().clearAndPush(QStringLiteral("/question-search-page"), QVariant::fromValue(utme));
    settle(800);
    // Writing the text property stands in for typing; the page starts the search itself, and the
    // 1500 ms of the picture below leave it time to finish.
    if (QQuickItem *field = named(Router::instance().currentItem(), QStringLiteral("searchField")))
        field->setProperty("text", QStringLiteral("energy"));
    shot(QStringLiteral("01-search"), 1500);
    auto *search = Router::instance().currentItem()->property("controller").value<QuestionSearchController *>();
    // The question found.
    if (search && search->resultCount() > 0) {
        search->openResult(0);
        shot(QStringLiteral("02-question-preview"));
    }

    std::unique_ptr<FileReader> sample = FileReader::make(1);
    // The sections below index up to the third subject, so a smaller sample ends the run here.
    if (bench::wait(sample->listCourses()).size() < 3) {
        std::fprintf(stderr, "study_screens: the built-in sample content is missing under %s/data\n", argv[1]);
        return 1;
    }
    // A flash card: front, back, score.
    {
        std::unique_ptr<FileReader> reader = FileReader::make(1);
        const std::vector<Course> courses = bench::wait(reader->listCourses());
        const std::vector<CourseSession> papers = bench::wait(reader->listCourseSessions(courses[1].id));
        // Passed on as a shared pointer inside a QVariant, so the page can keep it after this
        // block has ended.
        auto dto = std::make_shared<FlashCardPracticeDto>(FlashCardPracticeDto { courses[1], papers.front(), 5, 1 });
        Router::instance().clearAndPush(QStringLiteral("/flash-card-practice-page"), QVariant::fromValue(dto));
        shot(QStringLiteral("03-flash-front"), 900);
        QQuickItem *page = Router::instance().currentItem();
        auto *practice = page->property("controller").value<FlashCardPracticeController *>();
        if (practice && practice->currentQuestion()) {
            // Gives an option that differs from the right one: B when the answer is A, and A in
            // all other cases.
            const QString wrong =
                practice->currentQuestion()->answer == QLatin1String("A") ? QStringLiteral("B") : QStringLiteral("A");
            // An untyped QML function takes its arguments as QVariant, so the letter is wrapped;
            // with a plain QString the call would not find the function.
            QMetaObject::invokeMethod(page, "onOptionSelected", Q_ARG(QVariant, wrong));
            shot(QStringLiteral("04-flash-back"), 900);
            // Steps as many times as the 5 handed to the dto above, to get past the last card to
            // the score.
            for (int i = 0; i < 5; ++i)
                QMetaObject::invokeMethod(page, "gotoNextQuestion");
            shot(QStringLiteral("05-flash-score"), 900);
            // The score is a dialog over the page; left open, it would cover the pictures that
            // follow.
            DialogService::instance().closeTop();
        }
    }

    // The bookmark list.
    {
        std::unique_ptr<FileReader> reader = FileReader::make(1);
        const std::vector<Course> courses = bench::wait(reader->listCourses());
        for (std::size_t c = 0; c < 3 && c < courses.size(); ++c) {
            const std::vector<CourseSession> papers = bench::wait(reader->listCourseSessions(courses[c].id));
            const std::vector<Question> questions = bench::wait(reader->listQuestions(papers.front().id));
            for (std::size_t q = 0; q < 2 && q < questions.size(); ++q)
                bench::wait(BookmarkedQuestionDb().create(
                    BookmarkedQuestion::fromExamCourse(1, courses[c], papers.front(), questions[q * 3])));
        }
        // Pushed only after the bookmarks have been stored, each of them waited for, so the list
        // has them when it loads.
        Router::instance().clearAndPush(QStringLiteral("/list-bookmarked-questions-page"));
        shot(QStringLiteral("06-bookmarks"), 1200);
    }

    // Study materials: subjects, topics, a note with both buttons.
    Router::instance().clearAndPush(QStringLiteral("/about-page"));
    // The call is not waited for; the 900 ms before the picture give it time to bring up the
    // subjects.
    LoadStudyMaterials(1).run();
    shot(QStringLiteral("07-study-subjects"), 900);
    {
        std::unique_ptr<FileReader> reader = FileReader::make(1);
        const std::vector<Course> courses = bench::wait(reader->listCourses());
        LoadStudyMaterials(1).onCourseSelected(nullptr, courses.front());
        shot(QStringLiteral("08-topic-list"), 900);
        auto *topics = named(Router::instance().currentItem(), QStringLiteral("topicList"));
        Q_UNUSED(topics);
        QQuickItem *page = Router::instance().currentItem();
        // Opens the first topic, one of the two that get a video link from
        // ScreensReader::getTopics.
        if (auto *list = page->property("controller").value<TopicListController *>())
            list->open(0);
        // Fetched again because page still points at the topic list.
        if (QQuickItem *note = Router::instance().currentItem()) {
            settle(900);
            // Climbs from the footer through its visual parents to the area that scrolls. If the
            // footer is not found, the loop does not run and the note is pictured from its top.
            for (QQuickItem *item = named(note, QStringLiteral("displayHtmlFooter")); item; item = item->parentItem()) {
                // Compared by class name because Qt does not offer this class in its public
                // headers.
                if (item->inherits("QQuickFlickable")) {
                    // Scrolls to the end: 1500 of content in a view 600 high gives 900. Content
                    // shorter than the view would give a negative offset, so 0 is the least.
                    item->setProperty("contentY",
                                      std::max(0.0, item->property("contentHeight").toDouble() - item->height()));
                    // Only the nearest scrolling area is moved; others further out stay where they
                    // are.
                    break;
                }
            }
        }
        shot(QStringLiteral("09-study-note"), 600);
    }

    // Literature: the novels and the reading text.
    Router::instance().clearAndPush(QStringLiteral("/list-novel-page"),
                                    QVariant::fromValue(package->exam_contents.back()));
    shot(QStringLiteral("10-novels"), 900);
    // Takes no argument, unlike the novels page.
    Router::instance().clearAndPush(QStringLiteral("/list-reading-text-chapters-page"));
    shot(QStringLiteral("11-reading-text"), 900);

    // Taken down by hand in this order: the readers first, then the pointer to the local state,
    // then the QML root, which has to be deleted while its engine still exists. The window and the
    // engine follow when main returns.
    readers.reset();
    AppState::setInstance(nullptr);
    delete made;
    return 0;
}
