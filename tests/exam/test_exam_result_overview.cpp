// The result overview of a scored exam, on its real view: the hero, the subject tiles, the ways
// into a subject's details (or the tutor's lock) and to the study coach.
#include "app_root.h"
#include "exam_test_fixture.h"
#include "qml_items.h"
#include "qml_view.h"
#include "screenshots.h"
#include "test_registry.h"
#include "test_routes.h"

#include "core/dialogs/dialog_service.h"
#include "core/routes/route_generator.h"
#include "core/routes/router.h"
#include "core/theme/app_theme.h"
#include "exam/result_overview/exam_result_overview_model.h"
#include "model/page_args/exam_page_args.h"

#include <QQuickItem>
#include <array>
#include <QTest>

using namespace examtest;

namespace {

// A scored exam whose subjects answered the given numbers of their questions right (the answer
// key is "A"), and the given number more wrong.
std::shared_ptr<Exam> scored(const QList<std::array<int, 3>> &subjects, bool showResult = true)
{
    // The triples are {questions, right, wrong}. For {40, 25, 5}, questions 0 to 24 get "A", 25 to
    // 29 get "B", and 30 to 39 stay unattempted.
    std::vector<ExamCourse> courses;
    // Moves on by 100 per subject, so a subject with more than 100 questions must be the last in
    // the list, as the 2000-question one in hero_data() is.
    qint64 first = 100;
    qint64 course = 1;
    for (const auto &[questions, right, wrong] : subjects) {
        courses.push_back(subject(course++, questions, first));
        first += 100;
    }
    // The list is moved into the exam here, so the attempts below go to the exam's own subjects
    // and not to `courses`.
    auto made = exam(std::move(courses));
    for (std::size_t s = 0; s < made->exam_courses.size(); ++s) {
        ExamCourse &shown = made->exam_courses[s];
        const auto &[questions, right, wrong] = subjects[qsizetype(s)];
        // right + wrong must not exceed the subject's question count, because the sum is used
        // directly as an index into its questions.
        for (int i = 0; i < right + wrong; ++i)
            shown.questionAttemptHandler.setAttempt((*shown.questions)[std::size_t(i)],
                                                    i < right ? QStringLiteral("A") : QStringLiteral("B"));
    }
    // Scoring reads the attempts, so it has to follow the loop. It also has to precede the next
    // line, which dereferences the result.
    made->calculate();
    made->examResult->show_result = showResult;
    return made;
}

}

// Exams are built per test, but Theme, Router and DialogService are singletons shared by the whole
// run. A test that opens dialogs therefore closes them again, and cleanup() resets the theme.
// subjectRows() drives the model alone; the others load the QML and find items by object name.
class TestExamResultOverview : public QObject
{
    Q_OBJECT

    static QString text(QmlView &view, const QString &name)
    {
        QQuickItem *found = itemNamed(view.root(), name);
        return found ? found->property("text").toString() : QStringLiteral("<none>");
    }

private slots:
    // QtTest runs this after each test function and each data row, including failed ones, so a
    // theme mode left behind does not reach the next test.
    void cleanup() { Theme::instance().setMode(Theme::Light); }

    // The subject rows: the whole percentage (halves away from zero), the counts, in the exam's
    // order; the score is the sum of the rows as shown.
    void subjectRows()
    {
        ExamResultOverviewModel model;
        model.setExam(scored({ { 3, 2, 0 }, { 40, 25, 5 } }));
        QCOMPARE(model.rowCount(), 2);
        // Reads a cell by row and role through data(), the same way a QML delegate gets its
        // values.
        auto row = [&](int r, int role) { return model.data(model.index(r), role).toString(); };
        QCOMPARE(row(0, ExamResultOverviewModel::CourseCodeRole), QStringLiteral("English"));
        // 2 of 3 is 66.65 after rounding to 0.05, shown 67; 25 of 40 is 62.5, shown 63.
        QCOMPARE(row(0, ExamResultOverviewModel::PercentTextRole), QStringLiteral("67%"));
        QCOMPARE(row(1, ExamResultOverviewModel::CourseCodeRole), QStringLiteral("Maths"));
        QCOMPARE(row(1, ExamResultOverviewModel::PercentTextRole), QStringLiteral("63%"));
        // Attempted is right plus wrong, 25 + 5 = 30. The 10 untouched questions count only in the
        // 40.
        QCOMPARE(row(1, ExamResultOverviewModel::CountsTextRole),
                 QStringLiteral("25 correct \u2022 30 attempted \u2022 40 questions"));
        // 67 + 63 = 130. Adding the unrounded 66.65 and 62.5 gives 129.15, which would show 129
        // and disagree with the rows above it.
        QCOMPARE(model.scoreText(), QStringLiteral("130 / 200"));
    }

    // An exam without a result shows only why.
    void unscoredExam()
    {
        QmlView view;
        view.window().resize(680, 700);
        // Built without scored(), so calculate() never runs and the view gets an exam that has no
        // result.
        auto notScored = exam({ subject(1, 3, 100) });
        QVERIFY2(view.load(QStringLiteral("qrc:/BrightPath/Exam/result_overview/ExamResultOverview.qml"),
                           { { QStringLiteral("exam"), QVariant::fromValue(notScored) } }),
                 qPrintable(view.errors()));
        QCOMPARE(text(view, QStringLiteral("resultOverviewError")),
                 QStringLiteral("Results must be calculated before display"));
        // The hero exists but is hidden, whereas the tiles are not created at all. That is why one
        // check is on visibility and the other on absence.
        QVERIFY(!itemNamed(view.root(), QStringLiteral("resultHero"))->isVisible());
        QVERIFY(!itemNamed(view.root(), QStringLiteral("resultSubjectTile_0")));
    }

    // The hero on the view: score out of 100 per subject, band and average, accent by average;
    // the score, the average and the tiles beside them agree (one rounding, halves up).
    void hero_data()
    {
        QTest::addColumn<QString>("right"); // right answers of each subject: "right/questions, ..."
        QTest::addColumn<QString>("score");
        QTest::addColumn<QString>("average");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QStringList>("tiles");
        // 23 / 80 is 28.75, shown as 29 in the score, the average and the tile alike.
        QTest::newRow("28.75 of one subject") << "23/80"
                                              << "29 / 100"
                                              << "Poor \u2022 29% average" << false << QStringList { "29%" };
        // 1799 / 2000 is 89.95, just under 90. Cutting off the fraction would give 89, so this row
        // pins the rounding up.
        QTest::newRow("89.95 of one subject") << "1799/2000"
                                              << "90 / 100"
                                              << "Excellent \u2022 90% average" << true << QStringList { "90%" };
        // The average is (60 + 30) / 2 = 45. The word and the accent are separate decisions: 45
        // already reads "Good" but still has the warning colour.
        QTest::newRow("60 and 30") << "6/10, 3/10"
                                   << "90 / 200"
                                   << "Good \u2022 45% average" << false << QStringList { "60%", "30%" };
        // 9 / 22 is 40.909..., which becomes 40.9 at steps of 0.05 and 41 as a whole number.
        QTest::newRow("40.9 shows 41: good") << "9/22"
                                             << "41 / 100"
                                             << "Good \u2022 41% average" << false << QStringList { "41%" };
        // 2 / 7 is 28.571..., or 28.55 at steps of 0.05. The tiles show 29 + 29 = 58, while the
        // unrounded sum of 57.1 would show 57.
        QTest::newRow("two of 28.55: the score adds up the tiles")
            << "2/7, 2/7"
            << "58 / 200"
            << "Poor \u2022 29% average" << false << QStringList { "29%", "29%" };
        // The boundary itself counts as success. Together with the 45% row, this places the change
        // of accent above 45 and no higher than 50.
        QTest::newRow("exactly 50: success accent") << "5/10"
                                                    << "50 / 100"
                                                    << "Good \u2022 50% average" << true << QStringList { "50%" };
    }
    void hero()
    {
        QFETCH(QString, right);
        QFETCH(QString, score);
        QFETCH(QString, average);
        QFETCH(bool, success);
        QFETCH(QStringList, tiles);
        QList<std::array<int, 3>> shape;
        // The text has the right answers first and the questions second, but scored() wants the
        // questions first, so "23/80" becomes {80, 23, 0}. With no wrong answers, the other 57
        // questions stay unattempted and still lower the percentage.
        for (const QString &part : right.split(QStringLiteral(", ")))
            shape << std::array<int, 3> { part.section(QLatin1Char('/'), 1).toInt(),
                                          part.section(QLatin1Char('/'), 0, 0).toInt(), 0 };
        const int subjects = int(shape.size());
        auto made = scored(shape);
        QmlView view;
        view.window().resize(680, 700);
        QVERIFY2(view.load(QStringLiteral("qrc:/BrightPath/Exam/result_overview/ExamResultOverview.qml"),
                           { { QStringLiteral("exam"), QVariant::fromValue(made) } }),
                 qPrintable(view.errors()));
        QCOMPARE(text(view, QStringLiteral("resultHeroScore")), score);
        QCOMPARE(text(view, QStringLiteral("resultHeroAverage")), average);
        const QColor accent =
            itemNamed(view.root(), QStringLiteral("resultHeroAverage"))->property("color").value<QColor>();
        // Taken from the active theme rather than written as fixed colours, so the check follows
        // the palette in use.
        const AppSemanticColors colours = Theme::instance().semantic();
        QCOMPARE(accent, success ? colours.success : colours.warning);
        // Counting the codes catches surplus tiles, which the loop below would miss because it
        // visits only the expected indexes.
        QCOMPARE(itemsNamed(view.root(), QStringLiteral("resultSubjectCode")).size(), subjects);
        QStringList shown;
        for (int i = 0; i < subjects; ++i) {
            QQuickItem *tile = itemNamed(view.root(), QStringLiteral("resultSubjectTile_%1").arg(i));
            // The percent items share one object name across tiles, so the search starts inside
            // the tile. This ties the value to its position.
            QQuickItem *percent = tile ? itemNamed(tile, QStringLiteral("resultSubjectPercent")) : nullptr;
            shown << (percent ? percent->property("text").toString() : QStringLiteral("<none>"));
        }
        QCOMPARE(shown, tiles);
    }

    // A tile opens the subject's details (the argument carries the exam and that subject), unless
    // the tutor hides them: then a lock, and a tap does nothing.
    void subjectDetails_data()
    {
        QTest::addColumn<bool>("showResult");
        QTest::newRow("details allowed") << true;
        QTest::newRow("details hidden by the tutor") << false;
    }
    void subjectDetails()
    {
        QFETCH(bool, showResult);
        const TestRoutes homeStandIn({ QStringLiteral("/home") });
        QmlView root;
        root.window().resize(1280, 720);
        QVERIFY2(loadAppRoot(root, QStringLiteral("/home")), qPrintable(root.errors()));
        auto made = scored({ { 3, 1, 1 }, { 4, 4, 0 } }, showResult);
        // The overview sits in a window of its own, while the pages it opens appear in `root`. The
        // Router singleton connects the two.
        QmlView view;
        view.window().resize(680, 700);
        QVERIFY2(view.load(QStringLiteral("qrc:/BrightPath/Exam/result_overview/ExamResultOverview.qml"),
                           { { QStringLiteral("exam"), QVariant::fromValue(made) } }),
                 qPrintable(view.errors()));
        // Two subjects give two locks or two chevrons, never a mix, since show_result belongs to
        // the whole exam.
        QCOMPARE(itemsNamed(view.root(), QStringLiteral("resultSubjectLock")).size(), showResult ? 0 : 2);
        QCOMPARE(itemsNamed(view.root(), QStringLiteral("resultSubjectChevron")).size(), showResult ? 2 : 0);
        // The second tile is used on purpose: a tap that passed on the first subject regardless of
        // the tile would fail the "Maths" check below.
        QQuickItem *tile = itemNamed(view.root(), QStringLiteral("resultSubjectTile_1"));
        QVERIFY(tile);
        QVERIFY(clickItem(tile));
        if (!showResult) {
            QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/home"));
        } else {
            QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/subject-result-details-page"));
            const QVariant argument = Router::instance().currentItem()->property("routeArgument");
            // The record has no default value, so it is read in place.
            QCOMPARE(argument.metaType(), QMetaType::fromType<SubjectResultDetailArgs>());
            // The cast is valid only because the type comparison above returns from the test on a
            // mismatch. The pointer refers into `argument`, which must outlive it.
            const auto *args = static_cast<const SubjectResultDetailArgs *>(argument.constData());
            // Compares shared pointers, so the page must have received this very exam and not an
            // equal copy.
            QCOMPARE(args->exam, made);
            QCOMPARE(args->examCourse.course.course_code, QStringLiteral("Maths"));
        }
        // Runs for both data rows: hiding the details does not close the way to the study coach.
        QQuickItem *coach = itemNamed(view.root(), QStringLiteral("resultStudyCoachButton"));
        QVERIFY(coach);
        // Emits the signal directly, so the check does not depend on where the button lies in the
        // window.
        QMetaObject::invokeMethod(coach, "clicked");
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/study-coach"));
    }

    // 23 of 80 (28.75): the result dialog's score, average and tile and the print preview's row
    // and total all read 29, in the window.
    void dialogAndPreviewAgree()
    {
        QmlView root;
        root.window().resize(1280, 720);
        QVERIFY2(loadAppRoot(root, QString()), qPrintable(root.errors()));
        auto made = scored({ { 80, 23, 10 } });
        // Establishes that the stored percentage keeps its fraction, so the 29s below come from
        // rounding for display.
        QCOMPARE(made->examResult->score_percent, 28.75);
        DialogService::instance().openFor(QStringLiteral("qrc:/BrightPath/Exam/result_overview/ShowResultDialog.qml"),
                                          { { QStringLiteral("exam"), QVariant::fromValue(made) } });
        // The dialogs are looked up from the window's content item, which covers the whole item
        // tree of the window.
        QQuickItem *content = root.window().contentItem();
        QQuickItem *score = nullptr;
        QTRY_VERIFY((score = itemNamed(content, QStringLiteral("resultHeroScore"), ItemVisibility::VisibleOnly)));
        QCOMPARE(score->property("text").toString(), QStringLiteral("29 / 100"));
        QCOMPARE(itemNamed(content, QStringLiteral("resultHeroAverage"))->property("text").toString(),
                 QStringLiteral("Poor \u2022 29% average"));
        QCOMPARE(itemNamed(content, QStringLiteral("resultSubjectPercent"))->property("text").toString(),
                 QStringLiteral("29%"));
        // Taken before the print button is pressed, while the preview does not yet cover the
        // dialog.
        screenshots::saveLightAndDark(root, QStringLiteral("result_dialog_28_75"));
        QQuickItem *print = itemNamed(content, QStringLiteral("resultPrintButton"));
        QVERIFY(print);
        QMetaObject::invokeMethod(print, "clicked");
        QQuickItem *total = nullptr;
        QTRY_VERIFY((total = itemNamed(content, QStringLiteral("previewTotal"), ItemVisibility::VisibleOnly)));
        QCOMPARE(total->property("text").toString(), QStringLiteral("29 / 100"));
        QStringList rows;
        for (QQuickItem *row : itemsNamed(content, QStringLiteral("previewRowScore")))
            rows << row->property("text").toString();
        // Comparing the whole list also proves there is exactly one row. The preview gives the
        // bare number, without a percent sign.
        QCOMPARE(rows, QStringList { QStringLiteral("29") });
        screenshots::saveLightAndDark(root, QStringLiteral("print_preview_28_75"));
        // Closes the preview first and then the result dialog under it, leaving none of this
        // test's dialogs open in the shared service.
        DialogService::instance().closeTop();
        DialogService::instance().closeTop();
    }

    // "Print result summary" opens the print preview over the same exam, above the overview.
    void printOpensThePreview()
    {
        QmlView root;
        root.window().resize(1280, 720);
        QVERIFY2(loadAppRoot(root, QString()), qPrintable(root.errors()));
        auto made = scored({ { 4, 3, 1 }, { 4, 2, 0 } });
        // The result dialog as the exam page opens it, in the same window.
        DialogService::instance().openFor(QStringLiteral("qrc:/BrightPath/Exam/result_overview/ShowResultDialog.qml"),
                                          { { QStringLiteral("exam"), QVariant::fromValue(made) } });
        QQuickItem *print = nullptr;
        QTRY_VERIFY((print = itemNamed(root.window().contentItem(), QStringLiteral("resultPrintButton"))));
        QCOMPARE(print->property("text").toString(), QStringLiteral("Print result summary"));
        // The count is taken with the result dialog already open, so the checks below measure only
        // what the preview adds and removes.
        const int before = DialogService::instance().openCount();
        QMetaObject::invokeMethod(print, "clicked");
        QTRY_COMPARE(DialogService::instance().openCount(), before + 1);
        QTRY_VERIFY(findDeep(root.window().contentItem(), QStringLiteral("printPreviewDialog")));
        // The preview shows this exam: 3 of 4 and 2 of 4 right.
        QQuickItem *total = nullptr;
        QTRY_VERIFY((total = itemNamed(root.window().contentItem(), QStringLiteral("previewTotal"),
                                       ItemVisibility::VisibleOnly)));
        // 3 of 4 is 75 and 2 of 4 is 50, together 125 out of 100 per subject.
        QCOMPARE(total->property("text").toString(), QStringLiteral("125 / 200"));
        // The result dialog stays beneath the preview.
        DialogService::instance().closeTop();
        QCOMPARE(DialogService::instance().openCount(), before);
        DialogService::instance().closeTop();
    }
};

// The Q_OBJECT class is defined in this source file, so its moc output is included at the end,
// where the full class definition is already known.
BP_TEST_MAIN(TestExamResultOverview)
#include "test_exam_result_overview.moc"
