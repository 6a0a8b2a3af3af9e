// The exam page has the formulas of the later questions typeset while the learner reads the first
// one: those of question 5 are ready before the learner turns to it. A subject whose formulas
// shipped with it shows them without the script engine (with BP_SCREENSHOT_DIR set, under Xvfb,
// the page is saved light and dark).
#include "asset_folder_fixture.h"
#include "app_root.h"
#include "exam_storage_fixture.h"
#include "exam_test_fixture.h"
#include "screenshots.h"
#include "qml_items.h"
#include "qml_view.h"
#include "test_registry.h"
#include "test_routes.h"

#include "content/display/html_display_controller.h"
#include "content/html/html_dom.h"
#include "content/html/mathml_to_tex.h"
#include "content/readers/file_reader.h"
#include "content/tex/tex_renderer.h"
#include "core/routes/route_generator.h"
#include "core/routes/router.h"
#include "exam/session/exam_controller.h"
#include "model/page_args/exam_page_args.h"
#include "support/asset_folder.h"

#include <QFile>
#include <QQuickItem>
#include <QScopeGuard>
#include <QTest>

using namespace examtest;

namespace {

// A question whose stem and first option each hold a formula of their own.
Question formulaQuestion(qint64 id, qint64 paperId, int n)
{
    const std::string stem =
        "<p>Simplify <math><msup><mi>x</mi><mn>" + std::to_string(n + 10) + "</mn></msup></math></p>";
    const std::string option = "<math><mfrac><mn>" + std::to_string(n) + "</mn><mi>y</mi></mfrac></math>";
    return Question::fromJson(Json { { "id", id },
                                     { "course_session_id", paperId },
                                     { "question", stem },
                                     { "question_no", n },
                                     { "option_a", option },
                                     { "option_b", "b" },
                                     { "option_c", "c" },
                                     { "option_d", "d" },
                                     { "answer", "A" } });
}

// The TeX the page asks the renderer for, for a formula of the content.
QString texOfMathml(const std::string &mathml)
{
    const HtmlDocument document = HtmlDocument::parse(mathml);
    return QString::fromStdString(MathmlToTex::mathElementToTex(document.root()->findFirst("math")));
}

Json sourceJson(const QString &name)
{
    QFile file(qEnvironmentVariable("BP_SOURCE_DIR") + QStringLiteral("/content-src/1/questions/") + name);
    return file.open(QIODevice::ReadOnly) ? parseJson(file.readAll()) : Json();
}

// The HTML views below an item, delegates of lists included.
void htmlDisplaysBelow(QQuickItem *root, QList<HtmlDisplayController *> &found)
{
    found += root->findChildren<HtmlDisplayController *>(Qt::FindDirectChildrenOnly);
    for (QQuickItem *child : root->childItems())
        htmlDisplaysBelow(child, found);
}

} // namespace

class TestExamTypesetAhead : public QObject
{
    Q_OBJECT

    // Routes whose pages are not under test here show the placeholder page.
    std::optional<TestRoutes> _standIns;

    std::unique_ptr<ExamStores> stores;
    std::unique_ptr<ExamControllerRig> rig;
    std::unique_ptr<QmlView> view;
    std::shared_ptr<Exam> running;

    void openExam(std::shared_ptr<Exam> exam)
    {
        running = std::move(exam);
        view = std::make_unique<QmlView>();
        view->window().resize(1280, 720);
        QVERIFY2(loadAppRoot(*view, QString()), qPrintable(view->errors()));
        view->root()->setSize(QSizeF(1280, 720));
        Router::instance().push(QStringLiteral("/home"));
        QVERIFY(
            Router::instance().push(QStringLiteral("/exam-page"), QVariant::fromValue(ExamPageDto { running, false })));
        QTRY_VERIFY(controller());
        // The push has ended.
        QTRY_VERIFY(([this] {
            auto *stack = view->root()->property("stackView").value<QObject *>();
            return stack && !stack->property("busy").toBool();
        }()));
    }

    // Whether the page shows HTML views and all of them have laid out their content.
    bool displaysReady(QList<HtmlDisplayController *> &displays) const
    {
        displays.clear();
        htmlDisplaysBelow(view->window().contentItem(), displays);
        bool ready = !displays.isEmpty();
        for (HtmlDisplayController *display : displays)
            ready = ready && display->ready();
        return ready;
    }

    ExamController *controller() const
    {
        QQuickItem *shown = itemNamed(view->window().contentItem(), QStringLiteral("examPage"));
        return shown ? shown->property("controller").value<ExamController *>() : nullptr;
    }

private slots:
    void initTestCase() { _standIns.emplace(QStringList { QStringLiteral("/home") }); }
    void cleanupTestCase() { _standIns.reset(); }
    void init()
    {
        stores = std::make_unique<ExamStores>();
        rig = std::make_unique<ExamControllerRig>();
    }
    void cleanup()
    {
        view.reset();
        running.reset();
        rig.reset();
        stores.reset();
    }

    void laterQuestionsAreTypesetAhead()
    {
        TexRenderer renderer(qEnvironmentVariable("BP_BUILD_DIR") + QStringLiteral("/data/tex/tex_svg.js"), QString());
        TexRenderer::setInstance(&renderer);
        const auto restore = qScopeGuard([] { TexRenderer::setInstance(nullptr); });

        std::vector<Question> questions;
        for (int n = 1; n <= 8; ++n)
            questions.push_back(formulaQuestion(300 + n, 30, n));
        ExamCourse::Args args;
        args.questions = questions;
        const auto made = exam({ ExamCourse(course(3, "Physics"), paper(30, 3), 8, makeActivityMap(), args) });

        openExam(made);
        if (QTest::currentTestFailed())
            return;

        const QString stem5 = texOfMathml("<math><msup><mi>x</mi><mn>15</mn></msup></math>");
        const QString option5 = texOfMathml("<math><mfrac><mn>5</mn><mi>y</mi></mfrac></math>");
        const QString stem8 = texOfMathml("<math><msup><mi>x</mi><mn>18</mn></msup></math>");
        QTRY_VERIFY_WITH_TIMEOUT(renderer.cached(stem5).has_value() && renderer.cached(option5).has_value(), 60000);
        QVERIFY(renderer.cached(stem5)->ok());
        // The learner has not left question 1.
        QCOMPARE(controller()->getCurrentQuestionIndex(0), 0);
        // The last question follows without being asked for.
        QTRY_VERIFY_WITH_TIMEOUT(renderer.cached(stem8).has_value(), 60000);
    }

    // A fresh install of the built-in Physics: its formulas come from the file the content build
    // ships, with no script engine to typeset them.
    void shippedFormulasShowWithoutTheEngine()
    {
        useAssetFolder(qEnvironmentVariable("BP_BUILD_DIR") + QStringLiteral("/data"));
        const QStringList shipped =
            FileReader::formulasFilesIn(AssetFolder::filePath(QStringLiteral("assets/content/main")));
        QVERIFY(!shipped.isEmpty());
        TexRenderer renderer(QStringLiteral("/no-such-folder/tex_svg.js"), QString());
        TexRenderer::setInstance(&renderer);
        const auto restore = qScopeGuard([] { TexRenderer::setInstance(nullptr); });
        renderer.addShippedFormulas(shipped).waitForFinished();
        QVERIFY(renderer.shippedCount() > 0);

        // Physics 302 from question 28 on: formulas in stems and options.
        std::optional<CourseSession> paper;
        for (const Json &session : sourceJson(QStringLiteral("course_3_sessions.json")))
            if (session.at("id").get<int>() == 302)
                paper = CourseSession::fromJson(session);
        std::vector<Question> questions;
        for (const Json &question : sourceJson(QStringLiteral("course_session_302_questions.json"))) {
            const QString stem = QString::fromStdString(question.at("question").get<std::string>());
            if (stem.contains(QStringLiteral("<math")) && questions.size() < 4)
                questions.push_back(Question::fromJson(question));
        }
        QCOMPARE(int(questions.size()), 4);
        ExamCourse::Args args;
        args.questions = questions;
        openExam(exam({ ExamCourse(Course::fromJson(sourceJson(QStringLiteral("course_3.json"))), paper, 4,
                                   makeActivityMap(), args) }));
        if (QTest::currentTestFailed())
            return;

        QList<HtmlDisplayController *> displays;
        QTRY_VERIFY(displaysReady(displays));
        int formulas = 0;
        for (HtmlDisplayController *display : displays) {
            for (const HtmlBlockModel::Block &block : display->blocks()->blocks()) {
                formulas += int(block.html.count(QStringLiteral("image://tex/")));
                QVERIFY2(!block.html.contains(QStringLiteral("could not be loaded")), qPrintable(block.html));
            }
        }
        QVERIFY(formulas > 0);
        QCOMPARE(renderer.typesetCount(), 0);
        screenshots::saveLightAndDark(*view, QStringLiteral("exam_shipped_formulas"));
        QCOMPARE(renderer.typesetCount(), 0);
    }

    // Mathematics 2019, question 1: a paragraph of text over a picture in a paragraph of its own.
    // The picture's line is as high as the picture: at 1280 x 720 the first option shows below it
    // as the question opens.
    void shippedPictureQuestionShowsItsOptions()
    {
        useAssetFolder(qEnvironmentVariable("BP_BUILD_DIR") + QStringLiteral("/data"));
        std::optional<CourseSession> paper;
        for (const Json &session : sourceJson(QStringLiteral("course_2_sessions.json")))
            if (session.at("id").get<int>() == 201)
                paper = CourseSession::fromJson(session);
        std::vector<Question> questions;
        for (const Json &question : sourceJson(QStringLiteral("course_session_201_questions.json")))
            if (question.at("question_no").get<int>() == 1)
                questions.push_back(Question::fromJson(question));
        QCOMPARE(int(questions.size()), 1);
        QVERIFY(paper);
        ExamCourse::Args args;
        args.questions = questions;
        openExam(exam({ ExamCourse(Course::fromJson(sourceJson(QStringLiteral("course_2.json"))), paper, 1,
                                   makeActivityMap(), args) }));
        if (QTest::currentTestFailed())
            return;

        QList<HtmlDisplayController *> displays;
        QTRY_VERIFY(displaysReady(displays));
        bool picture = false;
        for (HtmlDisplayController *display : displays) {
            for (const HtmlBlockModel::Block &block : display->blocks()->blocks()) {
                picture = picture || block.html.contains(QStringLiteral("<img"));
                QVERIFY2(!block.html.contains(QStringLiteral("could not be loaded")), qPrintable(block.html));
            }
        }
        QVERIFY(picture);
        screenshots::saveLightAndDark(*view, QStringLiteral("exam_picture_question"));
        // Option A stands in the scrolled column as it opens, the others are reached by scrolling.
        auto *scroller = itemNamed(view->window().contentItem(), QStringLiteral("examCourseScroller"));
        QVERIFY(scroller);
        const auto shown = [&](const QString &letter) {
            QQuickItem *option = itemNamed(scroller, QStringLiteral("option_") + letter);
            if (!option)
                return QStringLiteral("option %1 missing").arg(letter);
            const QRectF at = option->mapRectToItem(scroller, option->boundingRect());
            return at.top() >= 0 && at.bottom() <= scroller->height() ? QString()
                                                                      : QStringLiteral("option %1 at %2 to %3 of %4")
                                                                            .arg(letter)
                                                                            .arg(at.top())
                                                                            .arg(at.bottom())
                                                                            .arg(scroller->height());
        };
        QTRY_COMPARE(shown(QStringLiteral("A")), QString());
        scroller->setProperty("contentY", scroller->property("contentHeight").toReal() - scroller->height());
        for (const QString &letter : { QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D") })
            QTRY_COMPARE(shown(letter), QString());
    }
};

BP_TEST_MAIN(TestExamTypesetAhead)
#include "test_exam_typeset_ahead.moc"
