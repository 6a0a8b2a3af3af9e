/*
 * Puts the download question to the real dialog service with a dialog host view loaded, once by
 * calling the controller's static function and once by tapping a course. Each test waits until the
 * service counts one open dialog, reads that dialog's properties through the view, then closes it
 * with a value and checks what the asking side made of it. The service is a single shared
 * instance, so the expected count of 1 holds only if no earlier dialog is still open.
 */
#include "await_task.h"
#include "dialog_host_view.h"
#include "test_wait.h"
#include "test_registry.h"

#include "content/download/courses_download_controller.h"
#include "core/dialogs/dialog_service.h"
#include "model/packages/package.h"

#include <QTest>

// A subject download's question, asked through the application's confirmation dialog.
class TestDownloadConfirmation : public QObject
{
    Q_OBJECT

    std::unique_ptr<DialogHostView> _view;

    QObject *topDialog() { return _view->dialog(DialogService::instance().topId()); }

private slots:
    void init()
    {
        _view = std::make_unique<DialogHostView>();
        // Qt Test runs this before every data row too, and a failure here skips the row.
        QVERIFY2(_view->loadHost(), qPrintable(_view->errors()));
    }
    void cleanup() { _view.reset(); }

    // true only when the confirm button closed the dialog: cancel and dismissal go no further.
    void answers_data()
    {
        QTest::addColumn<QVariant>("closedWith");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("confirm button") << QVariant(true) << true;
        QTest::newRow("cancel button") << QVariant(false) << false;
        // An invalid QVariant, unlike the cancel row's valid false: both must come out as false.
        QTest::newRow("dismissed") << QVariant() << false;
    }

    void answers()
    {
        QFETCH(QVariant, closedWith);
        QFETCH(bool, confirmed);
        DownloadConfirmation question { QStringLiteral("Redownload"), QStringLiteral("Download Biology again?"),
                                        QStringLiteral("Redownload"), QStringLiteral("Cancel") };
        // Kept rather than awaited here: the answer comes from closeTop() below, so waiting now
        // would never end.
        QCoro::Task<bool> asked = CoursesDownloadController::confirmThroughDialog(std::move(question));
        QTRY_COMPARE(DialogService::instance().openCount(), 1);
        QObject *dialog = topDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), QStringLiteral("confirmDialog"));
        QCOMPARE(dialog->property("message").toString(), QStringLiteral("Download Biology again?"));
        QCOMPARE(dialog->property("continueLabel").toString(), QStringLiteral("Redownload"));
        QVERIFY(dialog->property("hasCancel").toBool());
        DialogService::instance().closeTop(closedWith);
        QCOMPARE(awaitTask(std::move(asked)), confirmed);
    }

    // A download controller given no sources asks its questions through the same dialog, and a
    // cancelled question confirms nothing.
    void aTapAsksThroughTheDialogByDefault()
    {
        CourseStatus course;
        course.id = 7;
        course.exam_content_id = 1;
        course.course_code = QStringLiteral("BIO");
        course.file_size = 2048;
        ExamContent examContent;
        examContent.id = 1;
        examContent.courses = { course };
        auto package = std::make_shared<Package>();
        package->exam_contents = { examContent };

        CoursesDownloadController controller(package);
        // Exam content 1 and course 7, the ids set above; the course code BIO reappears in the
        // dialog's title.
        controller.tapCourse(1, 7);
        QTRY_COMPARE(DialogService::instance().openCount(), 1);
        QObject *dialog = topDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), QStringLiteral("confirmDialog"));
        QCOMPARE(dialog->property("title").toString(), QStringLiteral("Download BIO content"));
        QCOMPARE(dialog->property("continueLabel").toString(), QStringLiteral("Download content"));
        DialogService::instance().closeTop(QVariant(false));
        QTRY_COMPARE(DialogService::instance().openCount(), 0);
        // The count can reach 0 before the controller has resumed with the answer. Letting posted
        // events run first keeps the check below from passing merely because it came too early.
        QVERIFY(waitPostedEvents());
        QVERIFY(!controller.downloadConfirmed());
    }
};

BP_TEST_MAIN(TestDownloadConfirmation)
#include "test_download_confirmation.moc"
