// Pictures of the exam-preparation views over the built-in sample content, for looking at them
// while building: the exam tiles, the practice-type page at three, two and one columns, the
// subject choice, the preparation page in exam and study mode, and the pending-exam dialog with
// its loading and failure states. Run under Xvfb for faithful Material backgrounds:
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bin/prepare_screens <build dir> <out dir> light|dark
#include "bench_support.h"
#include "content/readers/file_reader.h"
#include "model/exam/exam.h"
#include "core/dialogs/dialog_service.h"
#include "model/json/json_fields.h"
#include "core/partners/partner_params.h"
#include "core/routes/router.h"
#include "core/state/app_state.h"
#include "core/theme/app_theme.h"
#include "exam/resume/pending_exam_dialog_controller.h"
#include "model/packages/package.h"
#include "prepare/exam_course/select_exam_course_controller.h"
#include "prepare/prepare_exam/prepare_exam_page_controller.h"
#include "prepare/practice_type/select_practice_type_param.h"
#include "prepare/tiles/exam_content_buttons.h"
#include "storage/boxes/box_store.h"
#include "storage/database/db_connection.h"
#include "storage/prefs/pref_service.h"
#include "storage/storage_install.h"
#include "storage/users/active_user_service.h"
#include "support/asset_folder.h"

#include <QApplication>
#include <QDir>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

// Runs the event loop for a fixed time so that loading, bindings and animations can go on. It
// waits for no condition, so steps that load more pass a longer time.
void settle(int ms = 400)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Searches the visual tree depth first and returns the first visible item of that name, or null.
// The root itself is not tested. Visibility includes that of the parents, so a match on a hidden
// page is passed over.
QQuickItem *named(QQuickItem *root, const QString &name)
{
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

}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "prepare_screens <build dir> <out dir> light|dark\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[2]);
    const QString mode = QString::fromLocal8Bit(argv[3]);
    QDir().mkpath(out);
    // The instances installed here and below are locals of main() handed over by address, so they
    // have to stay alive while the views use them.
    const AssetFolder assets(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/data"));
    AssetFolder::setInstance(&assets);
    // Any word but "dark" selects the light theme, while the file names carry the word as it was
    // given.
    Theme::instance().setMode(mode == QLatin1String("dark") ? Theme::Dark : Theme::Light);

    // Storage lives in a temporary folder, so each run starts empty and leaves nothing behind. The
    // folder is declared before its users and is therefore removed after they are destroyed.
    QTemporaryDir folder;
    DbConnection database(folder.path());
    DbConnection::setInstance(&database);
    BoxStore boxes;
    boxes.init(folder.path());
    BoxStore::setInstance(&boxes);
    PrefService prefs;
    PrefService::setInstance(&prefs);
    installStorage();
    // This id has to match the package built below, which is the one put into the app state.
    prefs.setActivePackageSource([] { return std::optional<qint64>(12); });
    bench::wait(prefs.init());
    ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_screens"));
    bench::wait(prefs.saveActiveUserId(QStringLiteral("usr_screens")));

    auto package = std::make_shared<Package>();
    package->id = 12;
    package->display_name = QStringLiteral("UTME Prep");
    package->topic_mapped = true;
    package->has_theory = true;
    const char *names[] = { "UTME", "WAEC", "NECO", "Post-UTME" };
    // The ids run from 1 to 4 in the order of the names, so the content 1 that the later pages are
    // opened with is UTME.
    for (int i = 0; i < 4; ++i) {
        ExamContent content;
        content.id = i + 1;
        content.exam_name = QString::fromLatin1(names[i]);
        package->exam_contents.push_back(content);
    }
    AppState state;
    state.package = package;
    User user(QStringLiteral("Ada Obi"), QStringLiteral("0802"), QStringLiteral("ada@example.com"));
    user.username = QStringLiteral("Ada");
    state.user = user;
    // Installed before the QML root is created, so the first bindings already find the package and
    // the user.
    AppState::setInstance(&state);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQuickWindow window;
    window.resize(1280, 720);
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/BrightPath/Core/routes/AppRoot.qml")));
    QObject *made = component.createWithInitialProperties({ { QStringLiteral("initialRoute"), QString() } });
    auto *root = qobject_cast<QQuickItem *>(made);
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    // This sets only the visual parent. Ownership stays here, which is why the root is deleted by
    // hand at the end.
    root->setParentItem(window.contentItem());
    root->setSize(window.size());
    // The root has no anchors to the window, so its size is copied on each change; without this
    // the narrower windows below would not reach the pages.
    QObject::connect(&window, &QQuickWindow::widthChanged, root, [&] { root->setSize(window.size()); });
    QObject::connect(&window, &QQuickWindow::heightChanged, root, [&] { root->setSize(window.size()); });
    window.show();
    // Lets the view settle, then saves it: "00-home" in dark mode becomes 00-home-dark.png in the
    // output folder.
    const auto shot = [&](const QString &name) {
        settle();
        window.grabWindow().save(out + QLatin1Char('/') + name + QLatin1Char('-') + mode + QStringLiteral(".png"));
    };

    // The home page with its exam tiles, and "All Exam Contents".
    Router::instance().clearAndPush(QStringLiteral("/home"));
    settle(600);
    // Climbs from the section to the nearest Flickable around it and scrolls that to 380. If the
    // section is not found, the loop does not run and the picture shows the page unscrolled.
    for (QQuickItem *item = named(Router::instance().currentItem(), QStringLiteral("sectionStartLearning")); item;
         item = item->parentItem()) {
        // The Flickable's C++ class is private to Qt Quick, so it is recognised by class name and
        // moved through its property.
        if (item->inherits("QQuickFlickable")) {
            item->setProperty("contentY", 380);
            break;
        }
    }
    shot(QStringLiteral("00-home"));
    // The exam tiles as "All Exam Contents" shows them (the home section shows the first three).
    ExamContentButtons(false).getMoreButton().onTap();
    shot(QStringLiteral("01-exam-tiles"));

    for (const auto &[width, name] : { std::pair<int, const char *> { 1280, "02-practice-type-3-columns" },
                                       std::pair<int, const char *> { 760, "03-practice-type-2-columns" },
                                       std::pair<int, const char *> { 520, "04-practice-type-1-column" } }) {
        // Resized before the push, so each page is built at the width its picture is meant to
        // show.
        window.resize(width, 720);
        Router::instance().clearAndPush(QStringLiteral("/select-practice-type-page"),
                                        QVariant::fromValue(SelectPracticeTypeParam { false, 1 }));
        shot(QString::fromLatin1(name));
    }
    window.resize(1280, 720);

    Router::instance().clearAndPush(QStringLiteral("/select-exam-course-page"), 1);
    // The subjects must have arrived before the controller is asked for them just below.
    settle(800);
    auto *subjects = Router::instance().currentItem()->property("controller").value<SelectExamCourseController *>();
    // Chooses the second subject and its last paper: with five papers that is index 4. With fewer
    // than two subjects nothing is chosen and the picture shows the bare page.
    if (subjects && subjects->courses().size() > 1) {
        subjects->toggle(1);
        subjects->choosePaper(1, int(subjects->papersOf(1).size()) - 1);
    }
    shot(QStringLiteral("05-subject-choice"));
    if (subjects)
        subjects->continueToSetup();
    // Read anew, since the current page has changed. If it is not the preparation page the pointer
    // is null, and the switch to study mode is skipped.
    auto *prepare = Router::instance().currentItem()->property("controller").value<PrepareExamPageController *>();
    shot(QStringLiteral("06-prepare-exam-mode"));
    if (prepare && prepare->options())
        prepare->options()->setMode(QStringLiteral("study"));
    shot(QStringLiteral("07-prepare-study-mode"));

    // The pending-exam dialog: offered, loading (the rebuild under way), failed (unreadable copy).
    Router::instance().clearAndPush(QStringLiteral("/about-page"));
    {
        // A copy of a real exam of the built-in content: the rebuild reads the content on a worker
        // thread, so the dialog shows its loading state meanwhile.
        std::unique_ptr<FileReader> reader = FileReader::make(1);
        const std::vector<Course> courses = bench::wait(reader->listCourses());
        const std::vector<CourseSession> papers = bench::wait(reader->listCourseSessions(courses.front().id));
        ExamCourse subject = ExamCourse::required(0, courses.front(), papers.front());
        subject.questions = bench::wait(reader->listQuestions(papers.front().id));
        Exam exam(60, 1, { subject }, QStringLiteral("Ada"));
        // Prepared only after the questions are attached, and answered only after that, as in a
        // real sitting.
        exam.prepareForStart();
        exam.exam_courses[0].questionAttemptHandler.setAnswer(exam.exam_courses[0].questions->front().id,
                                                              QStringLiteral("A"));
        // Saved before the dialog opens, because open() is handed no exam and has to find the
        // stored one.
        bench::wait(prefs.saveExam(exam.cloneForSave().toJson()));
    }
    PendingExamDialogController::open();
    shot(QStringLiteral("08-pending-dialog"));
    if (QQuickItem *start = named(window.contentItem(), QStringLiteral("startNowButton"))) {
        QMetaObject::invokeMethod(start, "clicked");
        // Grabbed at once and not through shot(), whose wait of 400 ms could let the rebuild
        // finish and the loading state pass.
        window.grabWindow().save(out + QStringLiteral("/09-pending-loading-") + mode + QStringLiteral(".png"));
    }
    settle(600);
    Router::instance().clearAndPush(QStringLiteral("/about-page"));
    // The duration is a word where a number belongs and there are no subjects, so the rebuild
    // cannot succeed and the dialog reaches its failure state.
    bench::wait(prefs.saveExam(Json { { "duration", "thirty" }, { "exam_courses", Json::array() } }));
    PendingExamDialogController::open();
    settle(300);
    if (QQuickItem *start = named(window.contentItem(), QStringLiteral("startNowButton")))
        QMetaObject::invokeMethod(start, "clicked");
    // Here the wait inside shot() is wanted: it gives the failure time to appear.
    shot(QStringLiteral("10-pending-failed"));
    DialogService::instance().closeTop();
    settle(100);
    // The app state is detached while it still exists, and the root is deleted before the window
    // and the engine it depends on go out of scope.
    AppState::setInstance(nullptr);
    delete made;
    return 0;
}
