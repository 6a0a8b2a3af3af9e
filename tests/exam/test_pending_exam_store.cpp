#include "exam_storage_fixture.h"
#include "exam_test_fixture.h"
#include "test_registry.h"

#include "exam/session/exam_start_check.h"
#include "storage/boxes/box.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QtCore/qfloat16.h> // QCOMPARE of two Json values weighs Qt Test's qfloat16 overload

#include <atomic>

using namespace examtest;

namespace {

Json copyWith(const QString &answer)
{
    auto running = exam({ subject(1, 2, 100) });
    running->exam_courses[0].questionAttemptHandler.setAnswer(100, answer);
    return running->cloneForSave().toJson();
}

}

class TestPendingExamStore : public QObject
{
    Q_OBJECT

private slots:
    // While one write runs, only the newest request waits; the last request always wins.
    void requestsReachTheBoxInOrder()
    {
        RecordingPendingStore store;
        store.hold = true;
        store.save(copyWith(QStringLiteral("A")));
        store.save(copyWith(QStringLiteral("B")));
        store.remove();
        const quint64 last = store.save(copyWith(QStringLiteral("D")));
        QCOMPARE(store.writes, QStringList { QStringLiteral("save:100=A") });
        QSignalSpy written(&store, &PendingExamStore::written);
        store.release();
        QTRY_COMPARE(store.writes.size(), 2);
        QCOMPARE(store.writes.last(), QStringLiteral("save:100=D"));
        store.release();
        QTRY_VERIFY(store.isIdle());
        QCOMPARE(written.count(), 2);
        QCOMPARE(written.last().first().toULongLong(), last);
        QCOMPARE(store.lastWritten(), last);
    }

    // With the real preference box: a burst of copies and a removal in between leave exactly
    // what was asked last.
    void theLastRequestIsWhatTheBoxHolds_data()
    {
        QTest::addColumn<QStringList>("requests");
        QTest::addColumn<QString>("stored");
        QTest::newRow("burst of copies") << QStringList { "A", "B", "C", "D" } << "100=D";
        QTest::newRow("removal last") << QStringList { "A", "B", "-" } << "";
        QTest::newRow("copy after removal") << QStringList { "A", "-", "C" } << "100=C";
    }
    void theLastRequestIsWhatTheBoxHolds()
    {
        QFETCH(QStringList, requests);
        QFETCH(QString, stored);
        ExamStores stores;
        PendingExamStore store;
        for (const QString &request : requests) {
            if (request == QLatin1String("-"))
                store.remove();
            else
                store.save(copyWith(request));
        }
        QTRY_VERIFY(store.isIdle());
        const std::optional<Json> saved = awaitTask(stores.prefs.getExam());
        QCOMPARE(saved ? RecordingPendingStore::answersIn(*saved) : QString(), stored);
        QCOMPARE(awaitTask(stores.prefs.hasPendingExam()), !stored.isEmpty());
    }

    // Changes of a copy are built on it off the UI thread; the box gets the whole copy with every
    // change. A change of a copy the store no longer holds is refused, to be saved whole instead.
    void changesReachTheBoxWithTheWholeCopy()
    {
        ExamStores stores;
        PendingExamStore store;
        QThread *const uiThread = QThread::currentThread();
        auto onUiThread = std::make_shared<std::atomic<int>>(0);
        const auto answer = [uiThread, onUiThread](const char *id, const char *letter) -> PendingExamStore::Change {
            return [uiThread, onUiThread, id = std::string(id), letter = std::string(letter)](Json &exam) {
                if (QThread::currentThread() == uiThread)
                    ++*onUiThread;
                exam.at("exam_courses").at(0).at("questionActivities").at(id)["attempt"] = letter;
            };
        };
        const quint64 copy = store.save(copyWith(QStringLiteral("A")));
        QVERIFY(store.change(copy, answer("100", "B")) > copy);
        const quint64 last = store.change(copy, answer("101", "C"));
        QTRY_VERIFY(store.isIdle());
        QCOMPARE(store.lastWritten(), last);
        std::optional<Json> saved = awaitTask(stores.prefs.getExam());
        QVERIFY(saved);
        QCOMPARE(RecordingPendingStore::answersIn(*saved), QStringLiteral("100=B,101=C"));
        QCOMPARE(saved->at("exam_courses").at(0).at("num_of_questions"),
                 copyWith(QStringLiteral("A")).at("exam_courses").at(0).at("num_of_questions"));
        QCOMPARE(onUiThread->load(), 0);

        store.remove();
        QCOMPARE(store.change(copy, answer("100", "D")), quint64(0));
        const quint64 next = store.save(copyWith(QStringLiteral("C")));
        QCOMPARE(store.change(copy, answer("100", "D")), quint64(0));
        QTRY_VERIFY(store.isIdle());
        saved = awaitTask(stores.prefs.getExam());
        QVERIFY(saved);
        QCOMPARE(RecordingPendingStore::answersIn(*saved), QStringLiteral("100=C"));
        QCOMPARE(store.lastWritten(), next);
    }

    void startCheck_data()
    {
        QTest::addColumn<int>("subjects");
        QTest::addColumn<int>("questions");
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("error");
        QTest::newRow("no subject") << 0 << 3 << qint64(3600) << "exam"
                                    << "The exam has no subject. Choose at least one subject.";
        QTest::newRow("a subject without questions") << 1 << 0 << qint64(3600) << "exam"
                                                     << "English has no questions. Choose another paper or subject.";
        QTest::newRow("timed under a minute") << 1 << 3 << qint64(59) << "exam"
                                              << "A timed exam needs at least 1 minute.";
        QTest::newRow("one minute") << 1 << 3 << qint64(60) << "exam"
                                    << "";
        QTest::newRow("untimed study") << 1 << 3 << qint64(0) << "study"
                                       << "";
    }
    void startCheck()
    {
        QFETCH(int, subjects);
        QFETCH(int, questions);
        QFETCH(qint64, seconds);
        QFETCH(QString, mode);
        QFETCH(QString, error);
        std::vector<ExamCourse> list;
        if (subjects)
            list.push_back(subject(1, questions, 100));
        auto running = exam(std::move(list), 60, mode);
        running->timeRemaining = seconds;
        QString message;
        try {
            ExamStartCheck::require(*running);
        } catch (const StateError &e) {
            message = e.message();
        }
        QCOMPARE(message, error);
    }
};

BP_TEST_MAIN(TestPendingExamStore)
#include "test_pending_exam_store.moc"
