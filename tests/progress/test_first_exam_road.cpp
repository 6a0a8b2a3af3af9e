// A new learner's first exam on the real exam page, with the real progress records behind it:
// three wrong answers and one right, submitted, and the page left. The home bar's streak then
// counts one day, and the three missed questions wait in the review queue.

#include "app_root.h"
#include "../exam/exam_storage_fixture.h"
#include "../exam/exam_test_fixture.h"
#include "await_task.h"
#include "qml_items.h"
#include "qml_view.h"
#include "test_registry.h"
#include "test_routes.h"

#include "core/dialogs/dialog_service.h"
#include "core/routes/route_generator.h"
#include "core/routes/router.h"
#include "model/page_args/exam_page_args.h"
#include "exam/mistake_review/mistake_review_queue_repository.h"
#include "progress/progress_install.h"
#include "storage/practice/streak_count_db.h"

#include <QTest>

using namespace examtest;

class TestFirstExamRoad : public QObject
{
    Q_OBJECT

    // Routes whose pages are not under test here show the placeholder page.
    std::optional<TestRoutes> _standIns;

    QQuickItem *item(QmlView &view, const QString &name) const
    {
        return itemNamed(view.window().contentItem(), name, ItemVisibility::VisibleOnly);
    }
    // Whether the keys go to the page on top: it or an item in it holds the focus.
    static bool pageHoldsTheKeys(QmlView &view)
    {
        QQuickItem *page = Router::instance().currentItem();
        QQuickItem *focused = view.window().activeFocusItem();
        return page && focused && (focused == page || page->isAncestorOf(focused));
    }
    // The dialog the root's dialog host opened last, or null.
    static QObject *topDialog(QmlView &view)
    {
        QObject *host = view.find(QStringLiteral("dialogHost"));
        QVariant shown;
        if (!host || !QMetaObject::invokeMethod(host, "topDialog", Q_RETURN_ARG(QVariant, shown)))
            return nullptr;
        return shown.value<QObject *>();
    }

private slots:
    void initTestCase()
    {
        _standIns.emplace(QStringList { QStringLiteral("/home") });
        installProgress();
    }
    void cleanupTestCase() { _standIns.reset(); }

    void threeMissesMakeADayAndAQueue()
    {
        ExamStores stores;
        stores.server.on(QStringLiteral("/api/offline-app/upload-individual-exam-result"),
                         StandInServer::Reply::json(R"({"success":true,"message":"Uploaded"})"));
        ExamControllerRig rig;
        const std::shared_ptr<Exam> first = exam({ subject(1, 4, 100) });

        QmlView view;
        view.window().resize(1280, 720);
        QVERIFY2(loadAppRoot(view, QString()), qPrintable(view.errors()));
        view.root()->setSize(QSizeF(1280, 720));
        Router::instance().push(QStringLiteral("/home"));
        Router::instance().push(QStringLiteral("/exam-page"), QVariant::fromValue(ExamPageDto { first }));
        QTRY_VERIFY(item(view, QStringLiteral("examNextButton")));
        QTRY_VERIFY(pageHoldsTheKeys(view));

        // Every key answer is "A": D three times, then A.
        for (const Qt::Key answer : { Qt::Key_D, Qt::Key_D, Qt::Key_D, Qt::Key_A }) {
            QTest::keyClick(&view.window(), answer);
            QTest::keyClick(&view.window(), Qt::Key_N);
        }
        QTest::keyClick(&view.window(), Qt::Key_S);
        QTRY_VERIFY(DialogService::instance().isDialogOpen());
        QTest::keyClick(&view.window(), Qt::Key_Y);
        QTRY_COMPARE(stores.count(QStringLiteral("SELECT COUNT(*) FROM exam_result")), 1);
        // The result dialog, Escape once it has opened.
        QTRY_VERIFY(DialogService::instance().isDialogOpen());
        QTRY_VERIFY(topDialog(view) && topDialog(view)->property("opened").toBool());
        QTest::keyClick(&view.window(), Qt::Key_Escape);
        QTRY_VERIFY(!DialogService::instance().isDialogOpen());
        QQuickItem *back = item(view, QStringLiteral("customAppBarBack"));
        QVERIFY(back);
        QVERIFY(clickItem(back));
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/home"));

        std::optional<StreakCount> streak;
        QTRY_VERIFY((streak = awaitTask(StreakCountDb().currentStreakCount())) && streak->count == 1);
        const std::vector<MistakeReviewItem> queue = awaitTask(MistakeReviewQueueRepository().fetchAll());
        QList<qint64> queued;
        for (const MistakeReviewItem &entry : queue)
            queued << entry.question_id;
        std::sort(queued.begin(), queued.end());
        QCOMPARE(queued, (QList<qint64> { 100, 101, 102 }));
        for (const MistakeReviewItem &entry : queue)
            QCOMPARE(entry.last_attempt, QStringLiteral("D"));
    }
};

BP_TEST_MAIN(TestFirstExamRoad)
#include "test_first_exam_road.moc"
