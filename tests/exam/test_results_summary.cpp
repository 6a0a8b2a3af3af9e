// The printed result summary: its figures, the PDF read back with poppler's tools, the copy in
// the documents folder, and the preview dialog loaded from its real QML.
#include "app_root.h"
#include "exam_test_fixture.h"
#include "qml_items.h"
#include "qml_view.h"
#include "screenshots.h"
#include "test_registry.h"

#include "core/dialogs/dialog_service.h"
#include "core/state/app_state.h"
#include "exam/summary/exam_result_summary.h"
#include "exam/summary/pdf_summary_api.h"
#include "exam/summary/print_preview_controller.h"
#include "model/exam/exam_result.h"
#include "model/packages/package.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QQuickItem>
#include <optional>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace examtest;

namespace {

// Two subjects scored 62.5 (5 of 8) and 70.05 (96 of 137), 132.55 in all: rows of 63 and 70,
// 133 in all as printed.
std::shared_ptr<Exam> scoredExam(const QString &secondTitle = QStringLiteral("Mathematics"))
{
    ExamCourse english = subject(1, 8, 100);
    english.course.course_title = QStringLiteral("Use of English");
    ExamCourse maths = subject(2, 137, 200);
    // An empty title leaves the one that subject() gave, which lets
    // subjectWithoutTitleShowsItsCode reach the fallback to the subject's code.
    if (!secondTitle.isEmpty())
        maths.course.course_title = secondTitle;
    auto made = exam({ english, maths });
    // Has to come before the figures below, which are written over the entries of its result by
    // index. Called after them, it would work the result out again from the unanswered questions.
    made->calculate();
    auto &results = made->examResult->examCourseResults;
    results[0].score = 5;
    results[0].num_of_questions = 8;
    results[1].score = 96;
    results[1].num_of_questions = 137;
    // This rounds to 133, and the rows 63 + 70 also give 133, so this exam cannot tell a rounded
    // sum from a sum of rounded rows. totalsAddUpTheirRows has the cases that can.
    made->examResult->score_percent = 132.55;
    return made;
}

// The text of one page of a PDF (pdftotext), or of all pages when page is 0.
QString pdfText(const QString &file, int page = 0)
{
    // Keeps the columns of the page side by side in the text. The "-" added at the end sends the
    // text to standard output.
    QStringList args { QStringLiteral("-layout") };
    // The first and last page are set to the same number, which limits the output to that page.
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    args << file << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    // If the tool is missing or gives no output in 20 seconds, the text stays empty, and the
    // checks for expected words then fail.
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Takes the count from the line of pdfinfo that starts with "Pages:". The label is 6 characters
// long, so the rest of the line, trimmed, is the number. Without such a line, as when the tool did
// not start, the answer is -1, which fails the check for at least 2 pages.
int pdfPages(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), { file });
    p.waitForFinished(20000);
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    for (const QString &line : info.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

}

// Writes down the job of every print dialog asked for, while it lives.
class RecordingPrintDialog final : public SummaryPrintDialog
{
public:
    // Puts itself in place as the print dialog for as long as it lives. The list is held by
    // reference and must outlive this object.
    explicit RecordingPrintDialog(QStringList &jobs)
        : _jobs(jobs)
    {
        setInstance(this);
    }
    ~RecordingPrintDialog() override { setInstance(nullptr); }
    // Not copyable: the end of a copy would clear the instance while the original still expects to
    // receive the jobs.
    RecordingPrintDialog(const RecordingPrintDialog &) = delete;
    RecordingPrintDialog &operator=(const RecordingPrintDialog &) = delete;

    // Notes the name and returns at once, so printing in a test opens no system dialog and waits
    // for no one.
    void open(const QString &jobName, const ExamResultSummary &) override { _jobs << jobName; }

private:
    QStringList &_jobs;
};

// Each test writes into a home folder of its own and records its print jobs in "printed". That
// list is declared before the dialog that refers to it, so it is also destroyed after it.
class TestResultsSummary : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> home;
    std::unique_ptr<AppState> appState;
    QStringList printed;
    std::optional<RecordingPrintDialog> printDialog;
    QByteArray oldHome;

    // Asked anew at each call, so it follows the environment set by init() and must not be used
    // before it.
    QString documents() const { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

private slots:
    void init()
    {
        // The documents folder lives in a home of the test's own.
        home = std::make_unique<QTemporaryDir>();
        // Kept before the next line replaces it, so that cleanup() can put it back.
        oldHome = qgetenv("HOME");
        qputenv("HOME", home->path().toUtf8());
        // On Linux a user-dirs.dirs file in the configuration folder can move the documents
        // folder. Pointing the configuration into the empty home leaves the default, Documents
        // under HOME.
        qputenv("XDG_CONFIG_HOME", (home->path() + QStringLiteral("/.config")).toUtf8());
        appState = std::make_unique<AppState>();
        appState->package = std::make_shared<Package>();
        appState->package->display_name = QStringLiteral("Acme");
        AppState::setInstance(appState.get());
        // The list is a member and would otherwise still hold the jobs of the test before.
        printed.clear();
        printDialog.emplace(printed);
    }
    void cleanup()
    {
        // Undoes init() from the end: the dialog unregisters itself, the instance is cleared
        // before its object goes, and the temporary home is deleted last, when HOME no longer
        // points to it.
        printDialog.reset();
        AppState::setInstance(nullptr);
        appState.reset();
        qputenv("HOME", oldHome);
        qunsetenv("XDG_CONFIG_HOME");
        home.reset();
    }

    // The title is made from the package's name, and the maximum is 100 for each of the two
    // subjects. The score line holds the same figure as the total, without the maximum.
    void summaryFigures()
    {
        const ExamResultSummary summary = ExamResultSummary::of(*scoredExam(), QStringLiteral("Acme"));
        QCOMPARE(summary.title, QStringLiteral("Acme Practice Result"));
        QCOMPARE(summary.info.user, QStringLiteral("Ada"));
        QCOMPARE(summary.info.subjects, QStringLiteral("Use of English, Mathematics"));
        QCOMPARE(summary.info.score, QStringLiteral("133"));
        QCOMPARE(summary.total, QStringLiteral("133 / 200"));
        QCOMPARE(summary.subjects.size(), size_t(2));
        QCOMPARE(summary.subjects[0].score, QStringLiteral("63"));
        QCOMPARE(summary.subjects[1].score, QStringLiteral("70"));
    }

    // The printed total (and the score line) is the sum of the printed rows, each a whole
    // percentage with halves away from zero; the preview's rows are the same.
    void totalsAddUpTheirRows_data()
    {
        QTest::addColumn<QString>("right"); // right answers of each subject: "right/questions, ..."
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("total");
        // 23 / 80 is 28.75%, printed as 29.
        QTest::newRow("28.75 of one subject") << "23/80" << QStringList { "29" } << "29 / 100";
        // 2 / 7 is 28.57%, so each row prints 29 and the total must be 58. Rounding the sum of
        // 57.14 would print 57, which does not match the rows.
        QTest::newRow("two of 28.55") << "2/7, 2/7" << QStringList { "29", "29" } << "58 / 200";
        // 62.5 and 37.5 make exactly 100, but their rows print 63 and 38, so the total must be
        // 101.
        QTest::newRow("62.5 and 37.5") << "5/8, 3/8" << QStringList { "63", "38" } << "101 / 200";
    }
    void totalsAddUpTheirRows()
    {
        QFETCH(QString, right);
        QFETCH(QStringList, rows);
        QFETCH(QString, total);
        std::vector<ExamCourse> subjects;
        QList<int> rightCounts;
        qint64 id = 1;
        for (const QString &part : right.split(QStringLiteral(", "))) {
            // "2/7" is split at the slash: the second part is the number of questions and the
            // first the number of right answers.
            subjects.push_back(subject(id, part.section(QLatin1Char('/'), 1).toInt(), id * 1000));
            rightCounts << part.section(QLatin1Char('/'), 0, 0).toInt();
            ++id;
        }
        auto made = exam(std::move(subjects));
        // Goes over the exam's own subjects, since the local vector was moved into it. Attempts
        // made on the vector would not reach the exam.
        for (std::size_t s = 0; s < made->exam_courses.size(); ++s) {
            ExamCourse &answered = made->exam_courses[s];
            // Answers the first questions of the subject with "A", which counts as right, and
            // leaves the rest unanswered. For "5/8" that is five answers out of eight.
            for (int i = 0; i < rightCounts[qsizetype(s)]; ++i)
                answered.questionAttemptHandler.setAttempt((*answered.questions)[std::size_t(i)], QStringLiteral("A"));
        }
        // After the attempts, as the result is worked out from them.
        made->calculate();
        const ExamResultSummary summary = ExamResultSummary::of(*made, QStringLiteral("Acme"));
        QStringList printedRows;
        for (const SummarySubject &row : summary.subjects)
            printedRows << row.score;
        QCOMPARE(printedRows, rows);
        QCOMPARE(summary.total, total);
        // The score line is the part of the total before the first space, such as "58" of "58 /
        // 200".
        QCOMPARE(summary.info.score, total.section(QLatin1Char(' '), 0, 0));
        QStringList previewRows;
        // The preview gets its rows by this call, and they must not differ from the ones printed.
        for (const SummarySubject &row : ExamResultSummary::resultRows(*made))
            previewRows << row.score;
        QCOMPARE(previewRows, rows);
    }

    void subjectWithoutTitleShowsItsCode()
    {
        // The empty title falls back to the code "Maths", both in the table row and in the joined
        // list of subjects.
        const ExamResultSummary summary = ExamResultSummary::of(*scoredExam(QString()), QStringLiteral("Acme"));
        QCOMPARE(summary.subjects[1].title, QStringLiteral("Maths"));
        QCOMPARE(summary.info.subjects, QStringLiteral("Use of English, Maths"));
    }

    // Printing first saves the document and then hands its name to the print dialog. A second
    // print of the same result takes a new name and leaves the first file as it was.
    void printSavesTheDocumentWithoutOverwriting()
    {
        const auto exam = scoredExam();
        const std::optional<QString> first = PrintPreviewController::openPdf(*exam);
        QVERIFY(first);
        QCOMPARE(*first, QDir(documents()).filePath(QStringLiteral("Acme Practice Result.pdf")));
        // The job is named after the file alone, without its folder.
        QCOMPARE(printed, QStringList { QStringLiteral("Acme Practice Result.pdf") });

        const QString text = pdfText(*first);
        for (const char *expected :
             { "Acme Practice Result", "User:", "Ada", "Subjects:", "Use of English, Mathematics", "Score:", "133",
               "Result Details", "Subject", "Score", "63", "70", "Total", "133 / 200" })
            QVERIFY2(text.contains(QLatin1String(expected)),
                     qPrintable(QLatin1String(expected) + QStringLiteral(" not in:\n") + text));
        QVERIFY(text.indexOf(QStringLiteral("Use of English")) < text.lastIndexOf(QStringLiteral("Mathematics")));

        // The content is read before the second print, so that the comparison below would show a
        // rewrite of the first file.
        const QByteArray before = [&] {
            QFile f(*first);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        const std::optional<QString> second = PrintPreviewController::openPdf(*exam);
        QVERIFY(second);
        // The number goes before the extension and starts at 2.
        QCOMPARE(*second, QDir(documents()).filePath(QStringLiteral("Acme Practice Result (2).pdf")));
        QFile again(*first);
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), before);
        QCOMPARE(printed.size(), 2);
    }

    // A character that does not fit a file name becomes one dash and neighbours are not merged, so
    // ?" gives two dashes. Spaces stay.
    void unsafeNamesAreMadeSafe_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("slash and colon") << "A/B: C Practice Result.pdf"
                                         << "A-B- C Practice Result.pdf";
        // The slash becomes a dash and the leading dots are dropped, so the name can neither climb
        // out of the folder nor become a hidden file.
        QTest::newRow("parent folder") << "../x.pdf"
                                       << "-x.pdf";
        QTest::newRow("quotes and stars") << "a*b?\"c\".pdf"
                                          << "a-b--c-.pdf";
        QTest::newRow("plain") << "Acme Practice Result.pdf"
                               << "Acme Practice Result.pdf";
    }
    void unsafeNamesAreMadeSafe()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(PdfApi::safeFileName(name), expected);
        // Given the raw name on purpose: saving has to clean it by itself, and the file must land
        // directly in the documents folder under the cleaned name.
        const std::optional<QString> saved = PdfApi::saveDocument(name, QByteArray("%PDF-1.4\n"));
        QVERIFY(saved);
        QCOMPARE(QFileInfo(*saved).absolutePath(), QFileInfo(documents()).absoluteFilePath());
        QCOMPARE(QFileInfo(*saved).fileName(), expected);
    }

    // Sixty added rows, numbered 3 to 62 after the two of the exam, take the table past one page.
    // The heading has to stand on each page, and the last page must hold both the last row and the
    // total.
    void longSummaryRepeatsTheHeaderOnEveryPage()
    {
        ExamResultSummary summary = ExamResultSummary::of(*scoredExam(), QStringLiteral("Acme"));
        for (int i = 0; i < 60; ++i)
            summary.subjects.push_back({ QStringLiteral("Subject number %1").arg(i + 3), QStringLiteral("50") });
        // No logo: the document is still written.
        QVERIFY(summary.logo.isNull());
        const std::optional<QString> saved = PdfSummaryApi::generate(summary);
        QVERIFY(saved);
        screenshots::keep(*saved, QStringLiteral("summary.pdf"));
        const int pages = pdfPages(*saved);
        QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
        // pdftotext counts pages from 1, and page 0 would ask pdfText() for the whole document, so
        // the loop starts at 1.
        for (int page = 1; page <= pages; ++page)
            QVERIFY2(pdfText(*saved, page).contains(QStringLiteral("Acme Practice Result")),
                     qPrintable(QString::number(page)));
        const QString last = pdfText(*saved, pages);
        QVERIFY(last.contains(QStringLiteral("Subject number 62")));
        QVERIFY(last.contains(QStringLiteral("Total")));
    }

    void unwritableFolderGivesNone()
    {
        // The new home is empty, so the folder has to be made before its permissions can be
        // changed.
        QDir(home->path()).mkpath(QStringLiteral("Documents"));
        QFile::setPermissions(documents(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // A user such as root can write in spite of the permissions. The probe file finds that
        // out, and the test is skipped since the failure it needs cannot be produced.
        if (QFile f(QDir(documents()).filePath(QStringLiteral("probe"))); f.open(QIODevice::WriteOnly))
            QSKIP("running with rights that ignore folder permissions");
        QVERIFY(!PdfApi::saveDocument(QStringLiteral("x.pdf"), QByteArray("x")));
        // Makes the folder writable again, so that the temporary home can be removed with its
        // content.
        QFile::setPermissions(documents(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // The header stands in 3 columns from a width of 1024 and in 1 below it. The rows 1024 and
    // 1023 fix the exact border.
    void previewDialog_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("row from 1024") << 1024 << 3;
        QTest::newRow("stacked at 1023") << 1023 << 1;
        QTest::newRow("1280") << 1280 << 3;
        QTest::newRow("1000") << 1000 << 1;
    }
    void previewDialog()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        // Local, so the window is gone before cleanup() takes away the application state it works
        // with.
        QmlView view;
        view.window().resize(width, 720);
        QVERIFY2(loadAppRoot(view, QString()), qPrintable(view.errors()));
        const auto exam = scoredExam();
        QJSValue props = view.engine().newObject();
        // The exam goes to the dialog as a shared pointer wrapped in a variant, so no copy of the
        // exam itself is made.
        props.setProperty(QStringLiteral("exam"), view.engine().toScriptValue(QVariant::fromValue(exam)));
        DialogService::instance().open(QStringLiteral("qrc:/BrightPath/Exam/summary/PrintPreviewDialog.qml"), props);
        QQuickItem *root = view.window().contentItem();
        QQuickItem *total = nullptr;
        // The dialog appears some time after open() returns. Once its total is visible, the
        // remaining items are read without waiting.
        QTRY_VERIFY((total = itemNamed(root, QStringLiteral("previewTotal"), ItemVisibility::VisibleOnly)));
        QCOMPARE(total->property("text").toString(), QStringLiteral("133 / 200"));
        QCOMPARE(itemNamed(root, QStringLiteral("previewTitle"))->property("text").toString(),
                 QStringLiteral("Acme Result"));
        QStringList scores;
        for (QQuickItem *item : itemsNamed(root, QStringLiteral("previewRowScore")))
            scores << item->property("text").toString();
        QCOMPARE(scores, (QStringList { QStringLiteral("63"), QStringLiteral("70") }));
        QCOMPARE(itemNamed(root, QStringLiteral("previewHeaderLayout"))->property("columns").toInt(), columns);
        screenshots::saveLightAndDark(view, QStringLiteral("print_preview_%1").arg(width));

        QQuickItem *print = itemNamed(root, QStringLiteral("previewPrint"), ItemVisibility::VisibleOnly);
        QVERIFY(clickItem(print));
        // The job arrives through RecordingPrintDialog, so this covers the whole way from the
        // button to the print dialog.
        QTRY_COMPARE(printed.size(), 1);
        QVERIFY(QFileInfo::exists(QDir(documents()).filePath(QStringLiteral("Acme Practice Result.pdf"))));
        // The dialog stays open after printing.
        QVERIFY(DialogService::instance().topId() >= 0);
        // The dialog service is shared between tests, so a dialog left open here would still count
        // as open in the next row.
        DialogService::instance().closeTop();
    }

    // The preview closes by its close button and by Escape, and nothing is printed.
    void previewCloses_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("close button") << false;
        QTest::newRow("Escape") << true;
    }
    void previewCloses()
    {
        QFETCH(bool, escape);
        QmlView view;
        QVERIFY2(loadAppRoot(view, QString()), qPrintable(view.errors()));
        QJSValue props = view.engine().newObject();
        props.setProperty(QStringLiteral("exam"), view.engine().toScriptValue(QVariant::fromValue(scoredExam())));
        // The id is kept so that the wait at the end asks about this dialog and not about
        // whichever is on top.
        const int id = DialogService::instance().open(
            QStringLiteral("qrc:/BrightPath/Exam/summary/PrintPreviewDialog.qml"), props);
        QQuickItem *root = view.window().contentItem();
        QQuickItem *close = nullptr;
        QTRY_VERIFY((close = itemNamed(root, QStringLiteral("previewClose"), ItemVisibility::VisibleOnly)));
        // The button may still be moving while the dialog opens, and a click aimed at its earlier
        // place would miss it.
        QVERIFY(waitSettled(close));
        // The pictures are taken in one of the two rows, as both show the same dialog.
        if (!escape)
            QVERIFY(screenshots::saveLightAndDark(view, QStringLiteral("print_preview_close")));
        if (escape)
            QTest::keyClick(&view.window(), Qt::Key_Escape);
        else
            QVERIFY(clickItem(close));
        QTRY_VERIFY(!DialogService::instance().isOpen(id));
        QVERIFY(printed.isEmpty());
    }
};

BP_TEST_MAIN(TestResultsSummary)
#include "test_results_summary.moc"
