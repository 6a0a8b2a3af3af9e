#include "exam_storage_fixture.h"
#include "exam_test_fixture.h"
#include "test_registry.h"

#include "exam/session/exam_controller.h"
#include "exam/session/exam_start_check.h"
#include "fake_time.h"
#include "model/content/topic.h"
#include "storage/boxes/box.h"
#include "storage/prefs/pref_box.h"

#include <QSignalSpy>
#include <QTest>
#include <QtCore/qfloat16.h> // QCOMPARE of two Json values weighs Qt Test's qfloat16 overload

using namespace examtest;

namespace {

Json copyWith(const QString &answer)
{
    auto running = exam({ subject(1, 2, 100) });
    running->exam_courses[0].questionAttemptHandler.setAnswer(100, answer);
    return running->cloneForSave().toJson();
}

// A running exam's pending copy in the real preference box, with fake time and the store
// installed while it lives.
struct StoredCopyRig
{
    StoredCopyRig() { PendingExamStore::setInstance(&store); }
    ~StoredCopyRig() { PendingExamStore::setInstance(nullptr); }
    StoredCopyRig(const StoredCopyRig &) = delete;
    StoredCopyRig &operator=(const StoredCopyRig &) = delete;

    // The stored copy's text, and the length and number of the changes stored beside it.
    QString copy() const { return *PrefBox::textOf(box->get(key)); }
    std::pair<qsizetype, qsizetype> beside() const
    {
        qsizetype size = 0;
        qsizetype count = 0;
        for (const BoxKey &other : box->keys()) {
            const QString *name = std::get_if<QString>(&other);
            if (name && name->startsWith(key + QLatin1Char(':'))) {
                size += PrefBox::textOf(box->get(other))->size();
                ++count;
            }
        }
        return { size, count };
    }
    // Whether the box gives back the running exam's whole copy.
    void readsBack(const Exam &running)
    {
        Exam whole = running.cloneForSave();
        whole.reference = running.reference;
        const std::optional<Json> stored = awaitTask(stores.prefs.getExam());
        QVERIFY(stored);
        QCOMPARE(QString::fromUtf8(jsonText(*stored)), QString::fromUtf8(jsonText(whole.toJson())));
    }

    ExamStores stores;
    FakeClock clock;
    FakeTimerFactory timers { &clock };
    PendingExamStore store;
    const std::shared_ptr<Box> box = awaitTask(stores.prefs.getBox());
    const QString key = QStringLiteral("active_exam:%1:12").arg(learner);
};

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

    // Changes of a copy are built on it; the box gives back the whole copy with every change. A
    // change of a copy the store no longer holds is refused, to be saved whole instead.
    void changesReachTheBoxWithTheWholeCopy()
    {
        ExamStores stores;
        PendingExamStore store;
        // A change as the running exam writes it: the question's whole activity, in both places.
        const auto answer = [](const char *id, const char *letter) {
            Json activity = copyWith(QStringLiteral("A")).at("exam_courses").at(0).at("questionActivities").at(id);
            activity["attempt"] = letter;
            const std::string subject = "/exam_courses/0/";
            return Json::array(
                { Json { { "op", "add" }, { "path", subject + "questionActivities/" + id }, { "value", activity } },
                  Json { { "op", "add" },
                         { "path", subject + "questionAttemptHandler/questionActivities/" + id },
                         { "value", activity } } });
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

    // A running exam's answers reach the box as what changed, stored beside its copy, and the copy
    // goes whole again only once those changes outweigh it; what the box gives back is the
    // running exam's whole copy after every answer, across those rewrites and a copy made whole
    // again by new topics.
    void answersAreStoredAsWhatChanged()
    {
        StoredCopyRig rig;
        auto running = exam({ subject(1, 4, 100), subject(2, 3, 200) });
        ExamController controller(running);
        controller.registerExamTabs();
        controller.start();
        const QStringList steps {
            "A",      "next B", "C",       "tab 1 D", "next A", "B", "tab 0 C", "goto 2 D", "topics",
            "next A", "B",      "tab 1 C", "D",       "prev A", "B", "tab 0 A", "next B",   "C",
        };
        const qsizetype afterTopics = steps.indexOf(QStringLiteral("topics")) + 1;
        QString copyText;
        int answers = 0, copyWrites = 0, folded = 0;
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const QString &step = steps.at(i);
            rig.timers.advance(std::chrono::milliseconds(1500));
            const QStringList words = step.split(QLatin1Char(' '));
            if (words.first() == QLatin1String("topics")) {
                controller.setTopics(0, { Topic(5, 1, QStringLiteral("Topic")) });
                continue;
            }
            if (words.first() == QLatin1String("next"))
                controller.next(controller.currentSubjectIndex());
            else if (words.first() == QLatin1String("prev"))
                controller.prev(controller.currentSubjectIndex());
            else if (words.first() == QLatin1String("tab"))
                controller.tabChanged(words.at(1).toInt());
            else if (words.first() == QLatin1String("goto"))
                controller.setQuestionIndex(controller.currentSubjectIndex(), words.at(1).toInt());
            QVERIFY(controller.selectOption(words.last()));
            ++answers;
            QTRY_VERIFY(rig.store.isIdle());
            rig.readsBack(*running);
            if (QTest::currentTestFailed())
                return;

            // What lies beside the copy never outweighs it.
            const QString copy = rig.copy();
            const qsizetype beside = rig.beside().first;
            QVERIFY2(beside <= copy.size(), qPrintable(QStringLiteral("%1 > %2").arg(beside).arg(copy.size())));
            if (copy != copyText && answers != 1 && i != afterTopics)
                ++folded;
            if (copy != copyText)
                ++copyWrites;
            copyText = copy;
        }
        // Written whole at the first answer, after the topics, and where the changes outweighed it.
        QVERIFY2(folded >= 1 && copyWrites <= answers / 2,
                 qPrintable(QStringLiteral("%1 of %2").arg(copyWrites).arg(answers)));
    }

    // What the running exam stores beside its copy reads back as its whole copy, for exams of 100
    // to 1 440 questions answered one after the other (now and then two at once), also where the
    // changes have come closest to the copy's size, just before an answer writes it whole again.
    void storedChangesRebuildTheCopy_data()
    {
        QTest::addColumn<int>("perSubject");
        QTest::newRow("100 questions") << 25;
        QTest::newRow("360 questions") << 90;
        QTest::newRow("720 questions") << 180;
        QTest::newRow("1 440 questions") << 360;
    }
    void storedChangesRebuildTheCopy()
    {
        QFETCH(int, perSubject);
        StoredCopyRig rig;
        std::vector<ExamCourse> subjects;
        for (int s = 1; s <= 4; ++s)
            subjects.push_back(subject(s, perSubject, s * 10000));
        auto running = exam(std::move(subjects), 180);
        ExamController controller(running);
        controller.registerExamTabs();
        controller.start();
        int closest = 0;
        for (int s = 0; s < 4; ++s) {
            controller.tabChanged(s);
            for (int q = 0; q < perSubject; ++q) {
                if (q > 0)
                    controller.next(s);
                rig.timers.advance(std::chrono::milliseconds(1500));
                QVERIFY(controller.selectOption(QString(QLatin1Char("ABCD"[q % 4]))));
                if (q % 7 == 3)
                    continue;                                        // the next answer joins this one
                QTRY_VERIFY_WITH_TIMEOUT(rig.store.isIdle(), 60000); // a 1 440-question copy, on a busy machine
                const auto [beside, changes] = rig.beside();
                // Two more changes of their mean size would not fit beside the copy: read it back.
                if (changes > 0 && beside + 2 * beside / changes > rig.copy().size()) {
                    rig.readsBack(*running);
                    if (QTest::currentTestFailed())
                        return;
                    ++closest;
                }
            }
        }
        QTRY_VERIFY(rig.store.isIdle());
        rig.readsBack(*running);
        QVERIFY(closest > 0);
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
