// The exam page's layout under its floating navigation buttons: a question column longer than the
// view scrolls, by the wheel and by the keyboard, far enough that its last line ends above the
// previous/submit/next buttons. The passages are those of the built-in UTME sample's English papers
// (content-src) and a longer one made here.
#include "app_root.h"
#include "exam_storage_fixture.h"
#include "exam_test_fixture.h"
#include "qml_items.h"
#include "qml_view.h"
#include "screenshots.h"
#include "test_registry.h"
#include "test_routes.h"
#include "wheel_input.h"

#include "core/routes/route_generator.h"
#include "core/routes/router.h"
#include "exam/session/exam_controller.h"
#include "model/page_args/exam_page_args.h"

#include <QFile>
#include <QQuickItem>
#include <QTest>

using namespace examtest;

namespace {

Json readSampleJson(const QString &relative)
{
    QFile file(qEnvironmentVariable("BP_SOURCE_DIR") + QStringLiteral("/content-src/1/questions/") + relative);
    if (!file.open(QIODevice::ReadOnly))
        return Json();
    return Json::parse(file.readAll().toStdString(), nullptr, false);
}

// Paper paperId of the sample's Use of English (course 1) with its questions, or an empty subject
// when the sample is missing.
std::optional<ExamCourse> samplePaper(qint64 paperId)
{
    const Json sessions = readSampleJson(QStringLiteral("course_1_sessions.json"));
    const Json questions = readSampleJson(QStringLiteral("course_session_%1_questions.json").arg(paperId));
    if (!sessions.is_array() || !questions.is_array())
        return std::nullopt;
    for (const Json &session : sessions) {
        if (session.value("id", qint64(0)) != paperId)
            continue;
        std::vector<Question> list;
        for (const Json &question : questions)
            list.push_back(Question::fromJson(question));
        ExamCourse::Args args;
        args.questions = list;
        return ExamCourse(course(1, "ENG"), CourseSession::fromJson(session), int(list.size()), makeActivityMap(),
                          args);
    }
    return std::nullopt;
}

// A paper whose three questions (numbers 100 to 102) share a passage of the given number of paragraphs.
ExamCourse paperWithLongPassage(int paragraphs)
{
    std::string passage = "<p>Read the passage and answer the questions that follow.</p>";
    for (int i = 1; i <= paragraphs; ++i)
        passage += "<p>Paragraph " + std::to_string(i)
            + ". The harmattan came early that year, and the farmers of the valley gathered their yams before "
              "the dust settled over the hills and the river ran thin.</p>";
    passage += "<p>The last line of the passage.</p>";
    const Json session { { "id", 10 },
                         { "course_id", 1 },
                         { "session", "2019" },
                         { "passages",
                           Json::array({ Json { { "id", 1 },
                                                { "from_", 100 },
                                                { "to_", 102 },
                                                { "course_id", 1 },
                                                { "course_session_id", 10 },
                                                { "passage", passage } } }) } };
    std::vector<Question> questions;
    for (int i = 0; i < 3; ++i)
        questions.push_back(question(100 + i, 10));
    ExamCourse::Args args;
    args.questions = questions;
    return ExamCourse(course(1, "ENG"), CourseSession::fromJson(session), 3, makeActivityMap(), args);
}

// The lowest edge, on the scene, of the shown texts inside the item.
qreal lowestShownText(QQuickItem *item)
{
    qreal lowest = -1;
    for (QQuickItem *child : item->childItems()) {
        if (!child->isVisible())
            continue;
        if ((child->inherits("QQuickText") || child->inherits("QQuickTextEdit"))
            && !child->property("text").toString().isEmpty())
            lowest = std::max(lowest, child->mapToScene(QPointF(0, child->height())).y());
        lowest = std::max(lowest, lowestShownText(child));
    }
    return lowest;
}

// Whether the page or one of its controls holds the window's focus, so that keys reach it.
bool holdsFocus(QQuickWindow &window, QQuickItem *page)
{
    for (QQuickItem *focused = window.activeFocusItem(); focused; focused = focused->parentItem())
        if (focused == page)
            return true;
    return false;
}

} // namespace

class TestExamPageLayout : public QObject
{
    Q_OBJECT

    // Routes whose pages are not under test here show the placeholder page.
    std::optional<TestRoutes> _standIns;

    std::unique_ptr<ExamStores> _stores;
    std::unique_ptr<ExamControllerRig> _rig;

private slots:
    void initTestCase() { _standIns.emplace(QStringList { QStringLiteral("/home") }); }
    void cleanupTestCase() { _standIns.reset(); }
    void init()
    {
        _stores = std::make_unique<ExamStores>();
        _rig = std::make_unique<ExamControllerRig>();
    }
    void cleanup()
    {
        _rig.reset();
        _stores.reset();
    }

    void lastLineScrollsClearOfTheButtons_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qint64>("paper");
        QTest::addColumn<int>("questionIndex");
        QTest::addColumn<bool>("byKeys");
        // paper 0: the long passage made here.
        QTest::newRow("1280 x 720, paper 101's passage, wheel") << QSize(1280, 720) << qint64(101) << 0 << false;
        QTest::newRow("1280 x 720, paper 101's passage, keys") << QSize(1280, 720) << qint64(101) << 0 << true;
        QTest::newRow("1280 x 720, paper 102's passage, wheel") << QSize(1280, 720) << qint64(102) << 8 << false;
        QTest::newRow("1280 x 720, paper 102's passage, keys") << QSize(1280, 720) << qint64(102) << 8 << true;
        QTest::newRow("1280 x 720, a long passage, wheel") << QSize(1280, 720) << qint64(0) << 0 << false;
        QTest::newRow("1280 x 720, a long passage, keys") << QSize(1280, 720) << qint64(0) << 0 << true;
        QTest::newRow("800 x 720 (tiles below), paper 101, wheel") << QSize(800, 720) << qint64(101) << 0 << false;
        QTest::newRow("800 x 720 (tiles below), paper 101, keys") << QSize(800, 720) << qint64(101) << 0 << true;
        QTest::newRow("1280 x 600, paper 102, keys") << QSize(1280, 600) << qint64(102) << 8 << true;
    }

    void lastLineScrollsClearOfTheButtons()
    {
        QFETCH(QSize, size);
        QFETCH(qint64, paper);
        QFETCH(int, questionIndex);
        QFETCH(bool, byKeys);
        std::optional<ExamCourse> subject = paper ? samplePaper(paper) : paperWithLongPassage(14);
        QVERIFY2(subject, "the sample's paper is missing");
        auto running = exam({ *subject });
        QmlView view;
        view.window().resize(size);
        QVERIFY2(loadAppRoot(view, QString()), qPrintable(view.errors()));
        view.root()->setSize(QSizeF(size));
        Router::instance().push(QStringLiteral("/home"));
        QQuickItem *page =
            Router::instance().push(QStringLiteral("/exam-page"), QVariant::fromValue(ExamPageDto { running }));
        QVERIFY(page);
        auto *controller = page->property("controller").value<ExamController *>();
        QTRY_VERIFY(controller && controller->isRunning());
        controller->setQuestionIndex(0, questionIndex);

        QQuickItem *scroller = nullptr;
        QTRY_VERIFY((scroller = itemNamed(page, QStringLiteral("examCourseScroller"), ItemVisibility::VisibleOnly)));
        QQuickItem *buttons = itemNamed(page, QStringLiteral("examNavigationBar"), ItemVisibility::VisibleOnly);
        QVERIFY(buttons);
        QQuickItem *passage = nullptr;
        QTRY_VERIFY((passage = itemNamed(scroller, QStringLiteral("passageHtml"), ItemVisibility::VisibleOnly)));
        QTRY_VERIFY(passage->property("ready").toBool());
        QVERIFY(waitSettled(scroller));
        QVERIFY2(scroller->property("contentHeight").toReal() > scroller->height(),
                 "the column fits the view: nothing to scroll");
        QCOMPARE(scroller->property("contentY").toReal(), 0.0);

        if (byKeys) {
            // The page holds the focus after the push; the keys scroll the column a step, a page
            // and to the end.
            QTRY_VERIFY(holdsFocus(view.window(), page));
            QTest::keyClick(&view.window(), Qt::Key_Down);
            QTRY_VERIFY(scroller->property("contentY").toReal() > 0);
            QTest::keyClick(&view.window(), Qt::Key_Up);
            QTRY_COMPARE(scroller->property("contentY").toReal(), 0.0);
            QTest::keyClick(&view.window(), Qt::Key_PageDown);
            QTRY_VERIFY(scroller->property("contentY").toReal() > scroller->height() / 2
                        || scroller->property("atYEnd").toBool());
            QTest::keyClick(&view.window(), Qt::Key_End);
        } else {
            for (int turn = 0; turn < 200 && !scroller->property("atYEnd").toBool(); ++turn) {
                QVERIFY(turnWheelOver(scroller, -1, QPointF(scroller->width() / 3, scroller->height() / 3)));
                QVERIFY(waitSettled(scroller));
            }
        }
        QTRY_VERIFY(scroller->property("atYEnd").toBool());
        QVERIFY(waitSettled(scroller));
        QVERIFY(waitSettled(buttons));

        const qreal buttonsTop = buttons->mapToScene(QPointF(0, 0)).y();
        const qreal lastLine = lowestShownText(itemNamed(scroller, QStringLiteral("questionColumn")));
        QVERIFY(lastLine > 0);
        QVERIFY2(lastLine <= buttonsTop,
                 qPrintable(QStringLiteral("the column's last line ends at %1, the buttons begin at %2")
                                .arg(lastLine)
                                .arg(buttonsTop)));
        const qreal lastTile = lowestShownText(itemNamed(scroller, QStringLiteral("tilePanel")));
        QVERIFY2(
            lastTile <= buttonsTop,
            qPrintable(QStringLiteral("the tiles end at %1, the buttons begin at %2").arg(lastTile).arg(buttonsTop)));
        // The passage's last line is on screen at the end or was above it on the way.
        QVERIFY(passage->mapToScene(QPointF(0, passage->height())).y() <= buttonsTop);
        screenshots::saveLightAndDark(
            view, QStringLiteral("exam_page_end_%1x%2_%3").arg(size.width()).arg(size.height()).arg(paper));
    }

    // The buttons cover nothing the view shows: the option rows stand clear of them before any
    // scrolling, in an exam and in its review (whose smart-review panel pushes the options down),
    // on a question whose last option reached the buttons' height (the sample's question 20).
    void theButtonsCoverNoOption_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("exam") << "exam";
        QTest::newRow("review") << "review";
    }
    void theButtonsCoverNoOption()
    {
        QFETCH(QString, mode);
        std::optional<ExamCourse> subject = samplePaper(101);
        QVERIFY2(subject, "the sample's paper is missing");
        auto running = exam({ *subject }, 60, mode);
        QmlView view;
        view.window().resize(1280, 720);
        QVERIFY2(loadAppRoot(view, QString()), qPrintable(view.errors()));
        view.root()->setSize(QSizeF(1280, 720));
        Router::instance().push(QStringLiteral("/home"));
        QQuickItem *page =
            Router::instance().push(QStringLiteral("/exam-page"), QVariant::fromValue(ExamPageDto { running }));
        QVERIFY(page);
        auto *controller = page->property("controller").value<ExamController *>();
        QVERIFY(controller);
        // Once the exam has its subjects' tabs.
        QTRY_VERIFY((controller->setQuestionIndex(0, 19), controller->getCurrentQuestionIndex(0) == 19));
        QQuickItem *scroller = nullptr;
        QTRY_VERIFY((scroller = itemNamed(page, QStringLiteral("examCourseScroller"), ItemVisibility::VisibleOnly)));
        QQuickItem *lastOption = nullptr;
        QTRY_VERIFY((lastOption = itemNamed(scroller, QStringLiteral("option_D"), ItemVisibility::VisibleOnly)));
        QTRY_VERIFY(itemNamed(lastOption, QStringLiteral("htmlBlockText")));
        QVERIFY(waitSettled(page));
        const QRectF shown = scroller->mapRectToScene(QRectF(0, 0, scroller->width(), scroller->height()));
        // Neither the part of the column on show nor an option row on show lies under a button.
        QStringList covered;
        const auto cover = [&](const QString &what, const QRectF &seen) {
            for (const char *name : { "examPreviousButton", "examSubmitButton", "examNextButton" }) {
                QQuickItem *button = itemNamed(page, QString::fromLatin1(name), ItemVisibility::VisibleOnly);
                if (button && seen.intersects(button->mapRectToScene(QRectF(0, 0, button->width(), button->height()))))
                    covered << what + QStringLiteral(" under ") + QString::fromLatin1(name);
            }
        };
        cover(QStringLiteral("the column"), shown);
        for (const QString letter : { "A", "B", "C", "D" }) {
            QQuickItem *row = itemNamed(scroller, QStringLiteral("option_") + letter, ItemVisibility::VisibleOnly);
            QVERIFY2(row, qPrintable(letter));
            cover(letter, row->mapRectToScene(QRectF(0, 0, row->width(), row->height())).intersected(shown));
        }
        screenshots::saveLightAndDark(view, QStringLiteral("exam_page_buttons_%1").arg(mode));
        QVERIFY2(covered.isEmpty(), qPrintable(covered.join("; ")));
    }
};

BP_TEST_MAIN(TestExamPageLayout)
#include "test_exam_page_layout.moc"
