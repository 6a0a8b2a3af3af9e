// The progress report's PDF, read back with poppler's tools: its name, its sections, text kept
// within the margins, and a long comparison flowing onto a second page. With BP_SHOT_DIR set, every
// page is also turned into a PNG there for looking at.
#include "screenshots.h"
#include "await_task.h"
#include "fake_time.h"
#include "test_registry.h"

#include "core/platform/platform_folders.h"
#include "progress/report/progress_report.h"
#include "progress/report/progress_report_pdf_service.h"
#include "progress/report/progress_report_repository.h"
#include "support/errors.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Gives back what the program printed. A program that cannot start, runs past 20 seconds or exits
// with a non-zero code yields a "<... failed: ...>" text instead, so the caller's comparison fails
// with the reason in its message.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pageCount(const QString &pdf)
{
    // A failed pdfinfo run leaves no "Pages:" line to match, so the capture is empty and toInt()
    // gives 0, which no expected page count equals.
    const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    return pages.match(run(QStringLiteral("pdfinfo"), { pdf })).captured(1).toInt();
}

QString pageText(const QString &pdf, int page)
{
    // The same number for -f and -l limits the output to that one page, -layout keeps the columns
    // side by side, and the closing "-" sends the text to standard output, where run() collects
    // it.
    return run(QStringLiteral("pdftotext"),
               { QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                 QStringLiteral("-layout"), pdf, QStringLiteral("-") });
}

QString allText(const QString &pdf)
{
    return run(QStringLiteral("pdftotext"), { pdf, QStringLiteral("-") });
}

// The right edge of the widest word, in points.
double rightmostWord(const QString &pdf)
{
    // With -bbox pdftotext writes one element per word with its box as xMin, yMin, xMax and yMax,
    // so the pattern below picks up right edges only.
    const QString html = run(QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), pdf, QStringLiteral("-") });
    const QRegularExpression word(QStringLiteral("xMax=\"([0-9.]+)\""));
    double right = 0;
    auto it = word.globalMatch(html);
    while (it.hasNext())
        right = std::max(right, it.next().captured(1).toDouble());
    return right;
}

// The name serves as a prefix: pdftoppm adds the page number and ".png" itself. The result of
// run() is dropped, so a failed conversion does not fail a test.
void keepPages(const QString &pdf, const QString &name)
{
    if (!screenshots::wanted())
        return;
    run(QStringLiteral("pdftoppm"),
        { QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), pdf, screenshots::path(name) });
}

// The figures are chosen so that their formatted form is known: 5400 seconds print as "1h 30m",
// accuracy moves by 66.7 - 62.7 = +4.0 points and readiness by 40.0 - 43.5 = -3.5.
// sectionsInOrder() spells these out, so a changed value here needs its text changed there.
ProgressReport sampleReport()
{
    ProgressReport report;
    report.firstDay = QDate(2025, 3, 3);
    report.lastDay = QDate(2025, 3, 10);
    report.questionsAnswered = 42;
    report.studySeconds = 5400;
    report.accuracy = 66.7;
    report.previousAccuracy = 62.7;
    report.readiness = 40.0;
    report.previousReadiness = 43.5;
    report.strongestSubject = QStringLiteral("Physics (82.5%)");
    report.weakestSubject = QStringLiteral("Chemistry (41.0%)");
    report.biggestImprovement = QStringLiteral("Biology (+12.5%)");
    report.topicsToFocus = { QStringLiteral("Organic chemistry (20.0%)"), QStringLiteral("Waves (33.3%)") };
    // March 3 to 10 is eight days, one more than a week, and gives two buckets, "Week 1" and "Week
    // 2". The indexes 0 and 1 below depend on that.
    report.comparisonPeriods = ProgressReportRepository::comparisonBuckets(report.firstDay, report.lastDay);
    report.comparisonPeriods[0].questions = 30;
    report.comparisonPeriods[0].studySeconds = 3600;
    report.comparisonPeriods[0].accuracy = 70;
    // Study time, accuracy and readiness of the second week stay unset, which lets the table show
    // how empty values print: "0 min" and "0.0%".
    report.comparisonPeriods[1].questions = 12;
    return report;
}

}

// The tests share one temporary folder that lasts as long as the test object, so each report
// written through write() needs a name of its own.
class TestProgressReportPdf : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // The name becomes both the PDF's file name and the prefix of its page pictures. The pictures
    // are made before the path is returned, so they exist even when a later check on the PDF
    // fails.
    QString write(const ProgressReport &report, const QString &name)
    {
        const QString path = dir.filePath(name + QStringLiteral(".pdf"));
        ProgressReportPdfService::writePdf(report, QStringLiteral("Lumora"), path);
        keepPages(path, name);
        return path;
    }

private slots:
    void initTestCase()
    {
        // A skip or failure in initTestCase() keeps the other tests from running, so a machine
        // without the poppler tools reports a skip rather than a row of failures.
        QVERIFY(dir.isValid());
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("poppler-utils (pdftotext, pdfinfo) are not installed");
    }

    void fileNameCarriesTheTimeOfWriting()
    {
        // Month, hour, minute and second have one digit each here, so the expected name also shows
        // that they are padded with zeros, which keeps the names sortable by time.
        QCOMPARE(ProgressReportPdfService::fileName(QDateTime(QDate(2025, 3, 10), QTime(9, 5, 7))),
                 QStringLiteral("progress_report_20250310_090507.pdf"));
    }

    void createPdfWritesIntoTheDocumentsFolder()
    {
        // The variable has to be set before applyDataRoot() is called, so that the documents
        // folder lies inside the temporary folder and not in the user's own.
        qputenv("BP_DATA_ROOT", dir.filePath(QStringLiteral("root")).toUtf8());
        QVERIFY(PlatformFolders::applyDataRoot());
        // createPdf() takes no time argument. The name comes from the clock, which the fake one
        // holds at 18:30:01, and both calls below therefore ask for the same file.
        FakeClock clock(QDateTime(QDate(2025, 3, 10), QTime(18, 30, 1)));
        const ProgressReportPdfService service;
        const QString path = awaitTask(service.createPdf(sampleReport()));
        QCOMPARE(path,
                 QDir(PlatformFolders::documents()).filePath(QStringLiteral("progress_report_20250310_183001.pdf")));
        QVERIFY(QFile::exists(path));
        // The same second again replaces the file.
        const QString again = awaitTask(service.createPdf(sampleReport()));
        QCOMPARE(again, path);
        // One file in the whole folder shows that the second call neither added a numbered copy
        // nor left a working file behind.
        QCOMPARE(QDir(PlatformFolders::documents()).entryList(QDir::Files).size(), 1);
        // The message names the file and its folder separately, and the folder is written with the
        // platform's own separators.
        QCOMPARE(ProgressReportPdfService::sharedMessage(sampleReport(), QStringLiteral("Lumora"), path),
                 QStringLiteral("Lumora progress report for Mar 3, 2025 - Mar 10, 2025 saved as "
                                "progress_report_20250310_183001.pdf in ")
                     + QDir::toNativeSeparators(PlatformFolders::documents()) + QLatin1Char('.'));
    }

    void sectionsInOrder()
    {
        const QString pdf = write(sampleReport(), QStringLiteral("report_weekly"));
        QCOMPARE(pageCount(pdf), 1);
        // simplified() turns line breaks and runs of blanks into single blanks, so a table row
        // spread over several cells can be matched as one string such as "Week 1 30 1h 70.0%
        // 0.0%".
        const QString text = allText(pdf).simplified();
        // The metric boxes read as a row of labels, then a row of values.
        const QStringList inOrder { "Lumora Progress Report",
                                    "Mar 3, 2025 - Mar 10, 2025",
                                    "Questions",
                                    "Study time",
                                    "Accuracy",
                                    "Readiness",
                                    "42",
                                    "1h 30m",
                                    "66.7%",
                                    "40.0%",
                                    "Highlights",
                                    "Strongest subject: Physics (82.5%)",
                                    "Weakest subject: Chemistry (41.0%)",
                                    "Biggest improvement: Biology (+12.5%)",
                                    "Accuracy trend: 66.7% (+4.0 pts)",
                                    "Readiness movement: 40.0% (-3.5 pts)",
                                    "Topics to focus on next week",
                                    "Organic chemistry (20.0%)",
                                    "Waves (33.3%)",
                                    "Comparison",
                                    "Period Questions Study time Accuracy Readiness",
                                    "Week 1 30 1h 70.0% 0.0%",
                                    "Week 2 12 0 min 0.0% 0.0%" };
        // Each piece is searched for only behind the end of the one before. The title is 22
        // characters long, so if it is found at 0 the search for the dates starts at 22. This
        // matters for words such as "Accuracy", which occur in the metric boxes and again further
        // down. Other text may stand between two pieces.
        qsizetype from = 0;
        for (const QString &piece : inOrder) {
            const qsizetype found = text.indexOf(piece, from);
            QVERIFY2(
                found >= 0,
                qPrintable(QStringLiteral("\"%1\" missing after position %2 in: %3").arg(piece).arg(from).arg(text)));
            from = found + piece.size();
        }
    }

    void noComparisonWithoutPeriods()
    {
        ProgressReport report = sampleReport();
        report.comparisonPeriods.clear();
        const QString text = allText(write(report, QStringLiteral("report_without_periods")));
        QVERIFY(!text.contains(QStringLiteral("Comparison")));
        // The last topic has to end the text, so neither an empty table nor its header row may
        // remain after it.
        QVERIFY(text.trimmed().endsWith(QStringLiteral("Waves (33.3%)")));
    }

    // Twelve months below five long topics flow onto page 2, rows whole, the header repeated.
    void twelveMonthsFlowOntoPageTwo()
    {
        ProgressReport report = sampleReport();
        report.firstDay = QDate(2025, 1, 1);
        report.lastDay = QDate(2025, 12, 31);
        report.comparisonPeriods = ProgressReportRepository::comparisonBuckets(report.firstDay, report.lastDay);
        QCOMPARE(report.comparisonPeriods.size(), size_t(12));
        report.topicsToFocus.clear();
        // The topics are long enough to wrap, which pushes the table down far enough for its
        // twelve rows to cross the end of page 1.
        for (int i = 0; i < 5; ++i)
            report.topicsToFocus << QStringLiteral("Quantitative reasoning with fractions, ratios, percentages and "
                                                   "proportions in everyday word problems, part %1 (12.5%)")
                                        .arg(i + 1);
        const QString pdf = write(report, QStringLiteral("report_twelve_months"));
        QCOMPARE(pageCount(pdf), 2);
        const QString first = pageText(pdf, 1);
        const QString second = pageText(pdf, 2);
        QVERIFY(first.contains(QStringLiteral("Comparison")));
        QVERIFY(first.contains(QStringLiteral("Jan 2025")));
        QVERIFY(second.contains(QStringLiteral("Dec 2025")));
        // "Period" is the first column's heading, so finding it on page 2 shows that the header
        // row is drawn again there.
        QVERIFY(second.contains(QStringLiteral("Period")));
        QStringList months;
        for (const ProgressReportPeriod &period : report.comparisonPeriods)
            months << period.label;
        // The count over both pages must be exactly 1: a row lost at the page break would give 0,
        // and one drawn on both sides of it 2.
        for (const QString &month : months)
            QCOMPARE(first.count(month) + second.count(month), 1);
    }

    // A topic far longer than a line, without a single blank, still stays within the margins.
    void veryLongTopicStaysWithinTheMargins()
    {
        ProgressReport report = sampleReport();
        // Thirty times 16 letters makes 480 characters with no place to wrap, so the line has to
        // be broken inside the word. The second topic covers ordinary wrapping at blanks.
        report.topicsToFocus = { QStringLiteral("Electromagnetism").repeated(30) + QStringLiteral(" (0.0%)"),
                                 QStringLiteral("A long topic title with many words that wraps onto the next line "
                                                "of the page because it does not fit on one (10.0%)") };
        report.strongestSubject =
            QStringLiteral("Further Mathematics ").repeated(10).trimmed() + QStringLiteral(" (90.0%)");
        const QString pdf = write(report, QStringLiteral("report_long_topic"));
        const double right = rightmostWord(pdf);
        // The limit works out at 567.78 points: the page width of 595.28 less the margin of 28,
        // with half a point allowed for rounding.
        QVERIFY2(right <= 595.28 - 28 + 0.5, qPrintable(QString::number(right)));
        // Removing the line breaks joins the broken pieces again, which proves that no letter was
        // cut off or dropped to make the topic fit.
        QVERIFY(allText(pdf).remove(QLatin1Char('\n')).contains(QStringLiteral("Electromagnetism").repeated(30)));
    }

    void aFailedWriteLeavesNoFile()
    {
        // An ordinary file stands where the path expects a folder, so the PDF cannot be created
        // there whatever rights the user running the test has.
        QFile blocker(dir.filePath(QStringLiteral("not_a_folder")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString path = dir.filePath(QStringLiteral("not_a_folder/report.pdf"));
        QVERIFY_THROWS_EXCEPTION(AppError,
                                 ProgressReportPdfService::writePdf(sampleReport(), QStringLiteral("Lumora"), path));
        QVERIFY(!QFile::exists(path));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the moc output has to be included below it
// for the meta-object code to be built.
BP_TEST_MAIN(TestProgressReportPdf)
#include "test_progress_report_pdf.moc"
