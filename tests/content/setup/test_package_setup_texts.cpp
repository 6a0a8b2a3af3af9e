// What the package pages show, decided in C++: a subject tile's state from its flags and queue
// entry, the header and card texts, and the column counts of both grids.
#include "content/download/download_queue_model.h"
#include "content/picker/select_package_controller.h"
#include "content/setup/package_setup_controller.h"
#include "model/packages/course_status.h"
#include "test_registry.h"

#include <QtTest>

#include <optional>

namespace {

// Table-driven Qt Test checks of the texts, icons, flags and numbers that the package pages show.
// Each slot ending in _data fills a table of inputs and expected values, and Qt then runs the slot
// of the same name once per row, fetching columns by name. The controllers' functions are called
// as static functions with plain values, so no controller object is built. Tile states come from
// CourseDownloadState::from, which gets a course and, when the subject is queued, a pointer to its
// queue item. QueueEntry exists only here and folds the item's download status and zip status into
// one table column.
enum class QueueEntry { none, queued, downloading, downloadedWaiting, unzipping, unzipped };

} // namespace

// Lets Qt Test carry the enum as a column type. The macro specialises a Qt template, so it has to
// stand at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(QueueEntry)

class TestPackageSetupTexts : public QObject
{
    Q_OBJECT

private slots:
    // Values are streamed in the order the columns are added, and each must have exactly its
    // column's type, which is why whole percents are written as 0.0 or 100.0. The first row also
    // shows precedence: the subject is installed at the offered version, yet a running extraction
    // decides the tile.
    void courseState_data()
    {
        QTest::addColumn<bool>("downloaded");
        QTest::addColumn<bool>("archived");
        QTest::addColumn<int>("installedVersion");
        QTest::addColumn<QueueEntry>("entry");
        QTest::addColumn<double>("entryPercent");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<double>("percent"); // -1: none
        QTest::addColumn<bool>("isReady");
        QTest::addColumn<bool>("isBusy");
        QTest::addColumn<bool>("needsUpdate");

        // The offered version is 4 throughout.
        QTest::newRow("1 extracting, whole part of the percent")
            << true << true << 4 << QueueEntry::unzipping << 45.9 << "Extracting 45%"
            << "inventory_2" << 45.9 << false << true << false;
        // The label cuts the fraction off, so 99.99 reads 99% and never 100% before the end, while
        // the percent value itself stays unrounded.
        QTest::newRow("2 downloading") << false << false << 0 << QueueEntry::downloading << 99.99 << "Downloading 99%"
                                       << "downloading" << 99.99 << false << true << false;
        // Version 3 is below the offered 4, but the queue entry wins, so needsUpdate stays false.
        // A waiting subject has no percent at all, which is not the same as 0.
        QTest::newRow("3 waiting, even when installed and outdated")
            << true << false << 3 << QueueEntry::queued << 0.0 << "Waiting to download"
            << "schedule" << -1.0 << false << true << false;
        // Same flags as the waiting row, now without an entry: the older version shows through,
        // and an outdated subject does not count as ready.
        QTest::newRow("4 update available") << true << false << 3 << QueueEntry::none << 0.0 << "Update available"
                                            << "system_update" << -1.0 << false << false << true;
        QTest::newRow("5 ready offline") << true << false << 4 << QueueEntry::none << 0.0 << "Ready offline"
                                         << "check_circle" << -1.0 << true << false << false;
        // A finished entry that is still in the queue must not hide the installed state, and its
        // 100 percent is not passed on.
        QTest::newRow("5 ready offline after its extraction")
            << true << true << 4 << QueueEntry::unzipped << 100.0 << "Ready offline"
            << "check_circle" << -1.0 << true << false << false;
        QTest::newRow("6 zip present") << false << true << 0 << QueueEntry::none << 0.0 << "Ready to extract"
                                       << "archive" << -1.0 << false << false << false;
        // A finished download whose extraction has not begun is not busy. The tile looks the same
        // as for a zip with no queue entry.
        QTest::newRow("downloaded, not yet extracted")
            << false << true << 0 << QueueEntry::downloadedWaiting << 100.0 << "Ready to extract"
            << "archive" << -1.0 << false << false << false;
        QTest::newRow("7 nothing") << false << false << 0 << QueueEntry::none << 0.0 << "Tap to download"
                                   << "download_for_offline" << -1.0 << false << false << false;
        // Only a lower installed version asks for an update: 5 against an offered 4 is ready, so
        // the check cannot be a plain "differs".
        QTest::newRow("installed above the offer") << true << false << 5 << QueueEntry::none << 0.0 << "Ready offline"
                                                   << "check_circle" << -1.0 << true << false << false;
    }

    // Builds a course and a queue item from the row, derives the state once and compares each of
    // its fields with the expected columns.
    void courseState()
    {
        QFETCH(bool, downloaded);
        QFETCH(bool, archived);
        QFETCH(int, installedVersion);
        QFETCH(QueueEntry, entry);
        QFETCH(double, entryPercent);
        CourseStatus course;
        course.id = 31;
        course.course_code = QStringLiteral("Biology");
        course.version = 4;
        course.installed_version = installedVersion;
        course.downloaded = downloaded;
        course.isArchived = archived;

        DownloadItem item;
        // The ids are copied from the course so that the item and the course describe the same
        // subject.
        item.examContentId = course.exam_content_id;
        item.courseId = course.id;
        item.courseCode = course.course_code;
        switch (entry) {
        case QueueEntry::none:
            break;
        case QueueEntry::queued:
            item.status = DownloadItemStatus::queued;
            break;
        case QueueEntry::downloading:
            item.status = DownloadItemStatus::downloading;
            item.downloadPercent = entryPercent;
            break;
        case QueueEntry::downloadedWaiting:
            item.status = DownloadItemStatus::downloaded;
            item.downloadPercent = entryPercent;
            break;
        case QueueEntry::unzipping:
            item.status = DownloadItemStatus::downloaded;
            item.zipStatus = ZipStatus::unzipping;
            // The download is full here and the row's value goes into extractPercent, so the
            // expected 45.9 proves that the tile follows the extraction and not the download.
            item.downloadPercent = 100;
            item.extractPercent = entryPercent;
            break;
        case QueueEntry::unzipped:
            item.status = DownloadItemStatus::downloaded;
            item.zipStatus = ZipStatus::unzipped;
            item.extractPercent = entryPercent;
            break;
        }
        // The item always exists locally, so "not in the queue" has to be expressed by a null
        // pointer.
        const CourseDownloadState state =
            CourseDownloadState::from(course, entry == QueueEntry::none ? nullptr : &item);
        QTEST(state.label, "label");
        QTEST(state.icon, "icon");
        QFETCH(double, percent);
        // Presence is checked before the value. If a percent is expected but missing, QCOMPARE
        // fails and leaves the slot, so the empty optional is not dereferenced below.
        QCOMPARE(state.percent.has_value(), percent >= 0);
        if (percent >= 0)
            QCOMPARE(*state.percent, percent);
        QTEST(state.isReady, "isReady");
        QTEST(state.isBusy, "isBusy");
        QTEST(state.needsUpdate, "needsUpdate");
    }

    // A subject whose last transfer failed says so while nothing else is to be said of it: a
    // queue entry, an installed subject and a zip on disk come first.
    void failedTransferState_data()
    {
        QTest::addColumn<bool>("downloaded");
        QTest::addColumn<bool>("archived");
        QTest::addColumn<bool>("queued");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<bool>("hasFailed");
        QTest::newRow("nothing else") << false << false << false << "Download failed. Tap to try again"
                                      << "error_outline" << true;
        // The failure flag is passed as true in this row too, yet hasFailed is expected false: it
        // reports what the tile shows, not what was passed in.
        QTest::newRow("queued again") << false << false << true << "Waiting to download"
                                      << "schedule" << false;
        QTest::newRow("installed") << true << false << false << "Ready offline"
                                   << "check_circle" << false;
        QTest::newRow("zip on disk") << false << true << false << "Ready to extract"
                                     << "archive" << false;
    }

    // The third argument of from is always true here; the rows vary only what may outrank the
    // failure.
    void failedTransferState()
    {
        QFETCH(bool, downloaded);
        QFETCH(bool, archived);
        QFETCH(bool, queued);
        CourseStatus course;
        course.id = 31;
        course.version = 4;
        // An installed subject gets the offered version 4, which keeps the update state out of
        // this test.
        course.installed_version = downloaded ? 4 : 0;
        course.downloaded = downloaded;
        course.isArchived = archived;
        // The status is left at its default, and the "queued again" row relies on that default
        // reading as waiting.
        DownloadItem item;
        item.courseId = course.id;
        const CourseDownloadState state = CourseDownloadState::from(course, queued ? &item : nullptr, true);
        QTEST(state.label, "label");
        QTEST(state.icon, "icon");
        QTEST(state.hasFailed, "hasFailed");
    }

    // The header rounds to nearest, unlike the tile label: 7 of 9 is 77.8 and gives 78. A total of
    // 0 must give 0 rather than divide by zero.
    void headerPercent_data()
    {
        QTest::addColumn<int>("ready");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("percent");
        QTest::addColumn<QString>("line");
        QTest::newRow("7 of 9") << 7 << 9 << 78 << "7 of 9 subjects ready";
        QTest::newRow("0 of 0") << 0 << 0 << 0 << "0 of 0 subjects ready";
        QTest::newRow("half rounds up") << 1 << 8 << 13 << "1 of 8 subjects ready"; // 12.5
        QTest::newRow("all") << 3 << 3 << 100 << "3 of 3 subjects ready";
    }

    void headerPercent()
    {
        QFETCH(int, ready);
        QFETCH(int, total);
        QTEST(PackageSetupController::readyPercent(ready, total), "percent");
        QTEST(PackageSetupController::readyLine(ready, total), "line");
    }

    // The texts are produced while the table is being built, so functions of two controllers with
    // different parameters can share one comparison slot.
    void countTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no subject waiting") << PackageSetupController::waitingLine(0) << "";
        QTest::newRow("one subject waiting")
            << PackageSetupController::waitingLine(1) << "1 subject waiting to download";
        QTest::newRow("two subjects waiting")
            << PackageSetupController::waitingLine(2) << "2 subjects waiting to download";
        QTest::newRow("one package") << SelectPackageController::packageCountText(1) << "1 package available";
        QTest::newRow("two packages") << SelectPackageController::packageCountText(2) << "2 packages available";
        // Zero takes the plural form, and the line is still shown.
        QTest::newRow("no package") << SelectPackageController::packageCountText(0) << "0 packages available";
        QTest::newRow("one exam content") << SelectPackageController::examContentCountText(1) << "1 exam content";
        QTest::newRow("two exam contents") << SelectPackageController::examContentCountText(2) << "2 exam contents";
        QTest::newRow("card, nothing in progress")
            << PackageSetupController::examContentLine(3, 9, 0) << "3 of 9 downloaded";
        // A count above zero in the third argument appends the part after the bullet. The bullet
        // is not ASCII, so the literal is decoded explicitly as UTF-8.
        QTest::newRow("card, two in progress") << PackageSetupController::examContentLine(3, 9, 2)
                                               << QString::fromUtf8("3 of 9 downloaded \u2022 2 in progress");
    }

    void countTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    // Each pair of rows sits on both sides of a step, and the step itself already belongs to the
    // wider layout: 399 gives 1 column, 400 gives 2.
    void columns_data()
    {
        QTest::addColumn<bool>("picker");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("picker 399") << true << 399.0 << 1;
        QTest::newRow("picker 400") << true << 400.0 << 2;
        QTest::newRow("picker 649") << true << 649.0 << 2;
        QTest::newRow("picker 650") << true << 650.0 << 3;
        QTest::newRow("picker 979") << true << 979.0 << 3;
        QTest::newRow("picker 980") << true << 980.0 << 4;
        // The tile grid steps up at 360, 620 and 920, earlier than the picker's 400, 650 and 980,
        // so the two cannot share one set of limits.
        QTest::newRow("tiles 359") << false << 359.0 << 1;
        QTest::newRow("tiles 360") << false << 360.0 << 2;
        QTest::newRow("tiles 619") << false << 619.0 << 2;
        QTest::newRow("tiles 620") << false << 620.0 << 3;
        QTest::newRow("tiles 919") << false << 919.0 << 3;
        QTest::newRow("tiles 920") << false << 920.0 << 4;
    }

    void columns()
    {
        QFETCH(bool, picker);
        QFETCH(double, width);
        QTEST(picker ? SelectPackageController::columnsFor(width) : PackageSetupController::columnsFor(width),
              "columns");
    }
};

// The class with Q_OBJECT is defined in this source file, so moc's output has to be included after
// it, below this line, or the test would not link.
BP_TEST_MAIN(TestPackageSetupTexts)
#include "test_package_setup_texts.moc"
