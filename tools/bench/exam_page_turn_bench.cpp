// Page turns in a 180-question, four-subject exam of the sample content (Use of English 101,
// Mathematics 202, Physics 302 and the first 42 questions of Chemistry 401, with their passages,
// instructions, tables, figures and formulas): one subject tab per subject as the exam page holds
// them, the N key sent to the window, and the time from the key to the swapped frame that shows the
// next question (every text of the question column rendered), over every question of every subject.
// Against it, in the same run, the floor: a key that changes one label, to its swapped frame.
// Between two turns the bench waits as a reader would (100 ms), so the neighbouring questions can
// be prepared. The headline is the FIRST pass over new formulas: each first pass has a fresh TeX
// renderer (nothing in its caches), loaded and given the exam's formulas to typeset ahead as the
// program does at exam start; once without shipped formulas, once with the formulas the content
// build ships with the built-in content (a fresh install). p90 and worst turn per pass, then the
// median, min and max of those over the passes; turn and floor alternate within each pass. Then a
// later pass, and a question with many formulas left and shown again.
//   exam_page_turn_bench [passes]         (under Xvfb, or QT_QPA_PLATFORM=offscreen; 5 by default)
#include "bench_support.h"

#include "content/content_install.h"
#include "content/display/html_display_controller.h"
#include "content/tex/tex_renderer.h"
#include "content/readers/file_reader.h"
#include "exam/questions/exam_question_state.h"
#include "exam/session/exam_controller.h"
#include "model/exam/exam.h"
#include "support/asset_folder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <cstdio>

namespace {

const char *const page = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Exam
Item {
    id: page
    required property ExamController controller
    property int subject: 0
    property int stamp: 0
    width: 1280
    height: 720
    focus: true
    StackLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        anchors.topMargin: 40
        currentIndex: page.subject
        Repeater {
            model: 4
            delegate: ExamCoursePage {
                required property int index
                objectName: "subject" + index
                controller: page.controller
                subjectIndex: index
            }
        }
    }
    Label { x: 10; y: 10; text: "Turn " + page.stamp }
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_N)
            page.controller.next(page.subject)
        else if (event.key === Qt.Key_P)
            page.controller.prev(page.subject)
        else if (event.key === Qt.Key_L)
            page.stamp += 1
    }
}
)";

Json readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(1);
    }
    return Json::parse(file.readAll().toStdString());
}

ExamCourse sampleSubject(const QString &folder, int courseId, int paperId, int limit)
{
    Json course = readJson(QStringLiteral("%1/course_%2.json").arg(folder).arg(courseId));
    course["topics"] = readJson(QStringLiteral("%1/course_%2_topics.json").arg(folder).arg(courseId));
    std::optional<CourseSession> paper;
    for (const Json &session : readJson(QStringLiteral("%1/course_%2_sessions.json").arg(folder).arg(courseId)))
        if (session.at("id").get<int>() == paperId)
            paper = CourseSession::fromJson(session);
    std::vector<Question> questions;
    for (const Json &question :
         readJson(QStringLiteral("%1/course_session_%2_questions.json").arg(folder).arg(paperId)))
        if (int(questions.size()) < limit)
            questions.push_back(Question::fromJson(question));
    ExamCourse::Args args;
    args.questions = questions;
    return ExamCourse(Course::fromJson(course), paper, qint64(questions.size()), makeActivityMap(), args);
}

QQuickItem *itemNamed(QQuickItem *root, const QString &name)
{
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = itemNamed(child, name))
            return found;
    return nullptr;
}

// The HTML views below an item, delegates of lists included.
void displaysBelow(QQuickItem *root, QList<HtmlDisplayController *> &found)
{
    found += root->findChildren<HtmlDisplayController *>(Qt::FindDirectChildrenOnly);
    for (QQuickItem *child : root->childItems())
        displaysBelow(child, found);
}

class Bench
{
public:
    Bench(QQuickWindow &window, QQuickItem *page)
        : _window(window)
        , _page(page)
    {
    }

    // Sends the key and gives the milliseconds to the first swapped frame after every text of the
    // shown subject is rendered.
    double turn(int key)
    {
        QElapsedTimer timer;
        timer.start();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&_window, &press);
        QCoreApplication::sendEvent(&_window, &release);
        lastHandled = timer.nsecsElapsed() / 1e6;
        QQuickItem *subject = itemNamed(_page, QStringLiteral("subject%1").arg(_page->property("subject").toInt()));
        for (;;) {
            QList<HtmlDisplayController *> displays;
            displaysBelow(subject, displays);
            bool ready = true;
            for (HtmlDisplayController *display : displays)
                ready = ready && display->ready();
            if (ready)
                break;
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        }
        QEventLoop frame;
        QObject::connect(&_window, &QQuickWindow::frameSwapped, &frame, &QEventLoop::quit);
        _window.update();
        frame.exec();
        return timer.nsecsElapsed() / 1e6;
    }

    // The milliseconds the last key's handling took on the UI thread (before the frame).
    double lastHandled = 0;

    // A reader's pause.
    static void pause(int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                            ms - int(timer.elapsed()));
    }

private:
    QQuickWindow &_window;
    QQuickItem *_page;
};

struct Figures
{
    std::vector<double> turns;
    std::vector<double> floor;
    std::vector<double> handled;
};

struct PassFigures
{
    double p90 = 0;
    double worst = 0;
    int over = 0;
};

PassFigures report(const char *name, const Figures &figures)
{
    std::vector<double> sorted = figures.turns;
    std::sort(sorted.begin(), sorted.end());
    const double p90 = sorted.empty() ? 0 : sorted[sorted.size() * 9 / 10];
    const double worst = sorted.empty() ? 0 : sorted.back();
    // Turns that took more than one frame (16.7 ms) beyond the floor's median.
    const double floor = bench::median(figures.floor);
    int over = 0;
    for (double t : sorted)
        over += t > floor + 16.7 ? 1 : 0;
    std::printf("%s: page turn median %.1f ms, p90 %.1f ms, max %.1f ms, more than a frame over the floor: %d of %zu; "
                "floor (one label) median %.1f ms; the key's handling alone median %.1f ms\n",
                name, bench::median(figures.turns), p90, worst, over, figures.turns.size(),
                bench::median(figures.floor), bench::median(figures.handled));
    return { p90, worst, over };
}

void summary(const char *name, const std::vector<PassFigures> &passes)
{
    std::vector<double> p90s;
    std::vector<double> worsts;
    std::vector<double> overs;
    for (const PassFigures &pass : passes) {
        p90s.push_back(pass.p90);
        worsts.push_back(pass.worst);
        overs.push_back(pass.over);
    }
    const auto spread = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return QStringLiteral("median %1, min %2, max %3")
            .arg(values[values.size() / 2], 0, 'f', 1)
            .arg(values.front(), 0, 'f', 1)
            .arg(values.back(), 0, 'f', 1);
    };
    std::printf("FIRST PASS %s over %zu passes: p90 %s ms; worst %s ms; turns over a frame %s\n", name, passes.size(),
                qPrintable(spread(p90s)), qPrintable(spread(worsts)), qPrintable(spread(overs)));
}

int formulaCount(const Question &question)
{
    static const QRegularExpression math(QStringLiteral("<math\\b"));
    int count = 0;
    for (const QString &html :
         { question.question, question.option_a, question.option_b, question.option_c, question.option_d })
        count += int(html.count(math));
    return count;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    const int passes = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const AssetFolder assets(QCoreApplication::applicationDirPath() + QStringLiteral("/../data"));
    AssetFolder::setInstance(&assets);
    const QString script = AssetFolder::filePath(QStringLiteral("tex/tex_svg.js"));
    const QStringList shippedFiles =
        FileReader::formulasFilesIn(AssetFolder::filePath(QStringLiteral("assets/content/main")));
    QTemporaryDir dir;

    const QString folder = QStringLiteral(BP_SOURCE_DIR "/content-src/1/questions");
    std::vector<ExamCourse> subjects { sampleSubject(folder, 1, 101, 50), sampleSubject(folder, 2, 202, 45),
                                       sampleSubject(folder, 3, 302, 43), sampleSubject(folder, 4, 401, 42) };
    Exam::Args args;
    args.mode = QStringLiteral("exam");
    auto exam = std::make_shared<Exam>(120, 1, std::move(subjects), QStringLiteral("Bench"), args);
    exam->prepareForStart();
    int total = 0;
    for (const ExamCourse &subject : exam->exam_courses)
        total += int(subject.questions->size());
    ExamController controller(exam);
    controller.registerExamTabs();

    // The renderer of the pass running; each first pass has a fresh one.
    auto renderer = std::make_unique<TexRenderer>(script, dir.filePath(QStringLiteral("tex-cache-start")));
    TexRenderer::setInstance(renderer.get());

    QQuickWindow window;
    window.resize(1280, 720);
    window.show();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    installContentImageProviders(&engine);
    QQmlComponent component(&engine);
    component.setData(page, QUrl(QStringLiteral("qrc:/bench/ExamPageTurn.qml")));
    auto *item = qobject_cast<QQuickItem *>(
        component.createWithInitialProperties({ { "controller", QVariant::fromValue(&controller) } }));
    if (!item) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    item->setParentItem(window.contentItem());
    item->forceActiveFocus();
    Bench bench(window, item);
    Bench::pause(500);
    std::printf("exam: %d questions in %zu subjects; %lld files of shipped formulas\n", total,
                exam->exam_courses.size(), static_cast<long long>(shippedFiles.size()));

    const auto pass = [&](const char *name) {
        Figures figures;
        for (int s = 0; s < int(exam->exam_courses.size()); ++s) {
            item->setProperty("subject", s);
            controller.tabChanged(s);
            controller.setQuestionIndex(s, 0);
            Bench::pause(100);
            const int count = int(exam->exam_courses[std::size_t(s)].questions->size());
            for (int q = 1; q < count; ++q) {
                figures.turns.push_back(bench.turn(Qt::Key_N));
                figures.handled.push_back(bench.lastHandled);
                Bench::pause(100);
                figures.floor.push_back(bench.turn(Qt::Key_L));
            }
        }
        return report(name, figures);
    };
    // A fresh renderer, as at the program's start: the shipped formulas read and the engine loaded
    // after the first frame, then the exam started (its formulas queued ahead).
    const auto freshStart = [&](int run, bool shipped) {
        for (int s = 0; s < int(exam->exam_courses.size()); ++s)
            controller.setQuestionIndex(s, 0);
        Bench::pause(100);
        TexRenderer::setInstance(nullptr);
        renderer = std::make_unique<TexRenderer>(script,
                                                 dir.filePath(QStringLiteral("tex-cache-%1-%2").arg(shipped).arg(run)));
        TexRenderer::setInstance(renderer.get());
        if (shipped)
            renderer->addShippedFormulas(shippedFiles);
        renderer->preload();
        ExamQuestionState::typesetAhead(*exam);
        Bench::pause(500);
    };

    for (const bool shipped : { false, true }) {
        std::vector<PassFigures> firsts;
        for (int run = 0; run < passes; ++run) {
            freshStart(run, shipped);
            firsts.push_back(pass(shipped ? "first pass, shipped formulas" : "first pass, formulas not shipped"));
            std::printf("  formulas typeset by the engine in that pass: %d\n", renderer->typesetCount());
        }
        summary(shipped ? "(fresh install, shipped formulas)" : "(formulas not shipped, typeset ahead)", firsts);
    }
    pass("later pass");

    // The question with the most formulas, left and shown again.
    int bestSubject = 0;
    int bestQuestion = 0;
    int most = -1;
    for (int s = 0; s < int(exam->exam_courses.size()); ++s) {
        const auto &questions = *exam->exam_courses[std::size_t(s)].questions;
        for (int q = 1; q < int(questions.size()); ++q) {
            if (formulaCount(questions[std::size_t(q)]) > most) {
                most = formulaCount(questions[std::size_t(q)]);
                bestSubject = s;
                bestQuestion = q;
            }
        }
    }
    item->setProperty("subject", bestSubject);
    controller.tabChanged(bestSubject);
    std::vector<double> again;
    for (int run = 0; run < 9; ++run) {
        controller.setQuestionIndex(bestSubject, bestQuestion - 1);
        Bench::pause(100);
        again.push_back(bench.turn(Qt::Key_N));
    }
    if (!qEnvironmentVariableIsEmpty("BP_BENCH_FRAMES"))
        window.grabWindow().save(qEnvironmentVariable("BP_BENCH_FRAMES") + QStringLiteral("/formulas_again.png"));
    std::printf("question with %d formulas (subject %d, question %d) shown again: median %.1f ms\n", most,
                bestSubject + 1, bestQuestion + 1, bench::median(again));
    delete item;
    TexRenderer::setInstance(nullptr);
    return 0;
}
