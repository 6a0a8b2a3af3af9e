/*
 * Tests the queue of missed questions on three levels: the scheduling rule alone, the JSON form of
 * one entry, and the queue as stored in a temporary user database. The helpers below build
 * attempts and entries with fixed ids, so expected dates and counts can be worked out by hand from
 * queueStart. Scheduling tests call apply on a plain vector with an explicit time, while storage
 * tests go through repository tasks and rely on the fake clock and the active user that init sets.
 * Several tests first write the older single-row list into the cache and let the next repository
 * call move it into rows, then inspect the tables over a second connection. The last group runs a
 * whole exam save and looks at what reached the queue.
 */
#include "../storage/database/db_test_support.h"
#include "fake_review_queue.h"
#include "test_registry.h"

#include "exam/submission/mistake_review_queue.h"
#include "exam/submission/save_question_attempts.h"
#include "fake_time.h"
#include "plain_question.h"
#include "model/exam/exam.h"
#include "model/practice/cache.h"
#include "exam/mistake_review/mistake_review_queue_repository.h"
#include "storage/practice/cache_db.h"
#include "storage/practice/cache_handler.h"

#include <QRegularExpression>
#include <QtCore/qfloat16.h> // QCOMPARE of two Json values weighs Qt Test's qfloat16 overload

using namespace dbtest;

namespace {

// The fixed "now" of the tests. Due dates are written as offsets from it, so moving it also means
// changing the literal dates in entryKeysInOrder.
const QDateTime queueStart(QDate(2024, 5, 6), QTime(8, 0, 0));

Question queuedQuestion(qint64 id, const char *answer = "A")
{
    // Session 90 is the same number that attemptRecord and queueEntry use, so questions, attempts
    // and stored entries agree on it.
    return plainQuestion(id, 90, answer);
}

MistakeReviewAttemptRecord attemptRecord(qint64 questionId, bool correct, qint64 seconds = 30)
{
    // The text and the flag must agree: a right attempt carries "A", the default key of
    // queuedQuestion, with is_correct 1; a wrong one carries "B" with 0.
    QuestionAttempt attempt(1, 90, questionId, correct ? QStringLiteral("A") : QStringLiteral("B"),
                            std::chrono::seconds(seconds), correct ? 1 : 0);
    attempt.topic_id = 10;
    // The trailing 7 is the value the tests later expect back as exam_content_id.
    return MistakeReviewAttemptRecord { attempt, queuedQuestion(questionId), 7 };
}

std::vector<MistakeReviewAttemptRecord> wrongAnswers(qint64 from, qint64 to)
{
    // Both ends are included: wrongAnswers(1, 40) gives 40 records, wrongAnswers(3, 3) gives one,
    // and a from above to gives none.
    std::vector<MistakeReviewAttemptRecord> records;
    for (qint64 id = from; id <= to; ++id)
        records.push_back(attemptRecord(id, false));
    return records;
}

// A stored entry of question id due at `due`.
Json queueEntry(qint64 id, const QDateTime &due)
{
    // Leaves out missed_count, interval_index, time_spent and the flag on purpose, so reading such
    // an entry shows their defaults. The attempt is dated one day before the due time, which
    // matches the first interval of a fresh mistake.
    return Json { { "question_id", id },
                  { "course_id", 1 },
                  { "course_session_id", 90 },
                  { "last_attempt", "B" },
                  { "correct_answer", "A" },
                  { "attempt_date", MistakeReviewItem::localIsoText(due.addDays(-1)).toStdString() },
                  { "next_review_date", MistakeReviewItem::localIsoText(due).toStdString() } };
}

void storeQueue(const Json &value)
{
    // Writes the list in its older form, one cache row of the active user holding the whole array.
    // The repository's next call finds it there and moves it into rows.
    awaitTask(CacheDb().create(Cache(MistakeReviewQueueRepository::cacheKey(), QString::fromUtf8(jsonText(value))),
                               CacheScope::user));
}

std::optional<QString> storedQueue()
{
    // Looks only at the cache row, not at the entry table. An empty result therefore means that no
    // list is stored in the older form, either because none was written or because it has been
    // moved.
    const std::optional<Cache> row =
        awaitTask(CacheDb().fetchByKey(MistakeReviewQueueRepository::cacheKey(), CacheScope::user));
    return row ? std::optional<QString>(row->value) : std::nullopt;
}

std::vector<qint64> idsOf(const std::vector<MistakeReviewItem> &items)
{
    // Keeps the order of the items, so comparing the result checks the sorting as well as the
    // membership.
    std::vector<qint64> ids;
    for (const MistakeReviewItem &item : items)
        ids.push_back(item.question_id);
    return ids;
}

}

class TestMistakeReviewQueue : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeClock> clock;

private slots:
    // Qt Test runs init before each test function and again before each data row, so no row
    // inherits the time or the user from the one before it.
    void init()
    {
        clock = std::make_unique<FakeClock>(queueStart);
        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_a"));
    }
    void cleanup()
    {
        // Clears the user as well as the clock, because ActiveUserService is a single shared
        // instance that outlives the test; profilesApart also switches it while running.
        ActiveUserService::instance().setLocalUserId(std::nullopt);
        clock.reset();
    }

    // --- the scheduler, through the queue's rule for a call ---

    void schedulesOneQuestion_data()
    {
        // Each call: "W" a wrong answer, "R" a right one, "A" a right one with addCorrectAnswers,
        // "WR" a wrong and a right answer in one call. Calls are an hour apart.
        QTest::addColumn<QStringList>("calls");
        // One number per call, in days from that call to the next review. The rows together pin
        // the interval table: index 0 gives 1 day, 1 gives 3, 2 gives 7 and 3 gives 14.
        QTest::addColumn<QList<int>>("daysAfterEachCall"); // 0: the question is not queued
        QTest::addColumn<qint64>("index");
        QTest::addColumn<qint64>("missed");
        QTest::addColumn<bool>("supportingMaterial");
        QTest::newRow("new wrong answer") << QStringList { "W" } << QList<int> { 1 } << qint64(0) << qint64(1) << false;
        QTest::newRow("right answer, not queued")
            << QStringList { "R" } << QList<int> { 0 } << qint64(0) << qint64(0) << false;
        // The fourth right answer finds the index already at 3, the last interval, so it stays
        // there and the gap is 14 days again. The question remains queued, and missed_count keeps
        // the 1 from the first mistake.
        QTest::newRow("three rights, then a fourth")
            << QStringList { "W", "R", "R", "R", "R" } << QList<int> { 1, 3, 7, 14, 14 } << qint64(3) << qint64(1)
            << false;
        // A second mistake while the index is still 0 is what turns the supporting material flag
        // on; the first mistake leaves it off.
        QTest::newRow("wrong at index 0")
            << QStringList { "W", "W" } << QList<int> { 1, 1 } << qint64(0) << qint64(2) << true;
        // One right answer moves the index from 0 to 1 and turns the flag off again, but the count
        // of misses stays at 2.
        QTest::newRow("wrong at index 0, then right")
            << QStringList { "W", "W", "R" } << QList<int> { 1, 1, 3 } << qint64(1) << qint64(2) << false;
        QTest::newRow("addCorrectAnswers, new question")
            << QStringList { "A" } << QList<int> { 1 } << qint64(0) << qint64(1) << false;
        // With addCorrectAnswers a right answer is treated like a miss: the index falls from 1
        // back to 0, the gap from 3 days to 1, and missed_count rises to 2. The flag is on
        // although the index was 1 before the call.
        QTest::newRow("addCorrectAnswers, queued question")
            << QStringList { "W", "R", "A" } << QList<int> { 1, 3, 1 } << qint64(0) << qint64(2) << true;
        // Records of one call are applied in order. The wrong answer queues the question at index
        // 0, then the right one lifts it to index 1, so a single call ends with a gap of 3 days.
        QTest::newRow("wrong then right in one call")
            << QStringList { "WR" } << QList<int> { 3 } << qint64(1) << qint64(1) << false;
    }
    void schedulesOneQuestion()
    {
        QFETCH(QStringList, calls);
        QFETCH(QList<int>, daysAfterEachCall);
        QFETCH(qint64, index);
        QFETCH(qint64, missed);
        QFETCH(bool, supportingMaterial);
        const MistakeReviewQueueRepository repository;
        std::vector<MistakeReviewItem> queue;
        QDateTime now = queueStart;
        for (int i = 0; i < calls.size(); ++i) {
            const QString call = calls[i];
            std::vector<MistakeReviewAttemptRecord> records;
            // Each letter becomes one record for question 5. "A" counts as a right answer here,
            // since only "W" is wrong; what sets it apart from "R" is the flag passed to apply.
            for (const QChar c : call)
                records.push_back(attemptRecord(5, c != QLatin1Char('W')));
            const bool changed = repository.apply(queue, records, call == QStringLiteral("A"), now);
            const int days = daysAfterEachCall[i];
            // The return value has to tell whether the queue changed. In these rows that is the
            // same as the question being queued after the call, because a right answer for a
            // queued question also moves its date.
            QCOMPARE(changed, days > 0);
            if (days == 0) {
                QVERIFY(queue.empty());
            } else {
                // QCOMPARE leaves the function when it fails, so queue[0] below is read only if
                // there is exactly one entry. It also shows that repeated answers update the entry
                // instead of adding a second one.
                QCOMPARE(queue.size(), std::size_t(1));
                QCOMPARE(queue[0].attempt_date, now);
                // The gap is counted from the latest call, not from the first mistake or the
                // previous due date. For 3 days the expected value is 3 * 86400 = 259200 seconds.
                QCOMPARE(queue[0].attempt_date.secsTo(queue[0].next_review_date), qint64(days) * 86400);
            }
            now = now.addSecs(3600);
        }
        if (!queue.empty()) {
            QCOMPARE(queue[0].interval_index, index);
            QCOMPARE(queue[0].missed_count, missed);
            QCOMPARE(queue[0].supporting_material_recommended, supportingMaterial);
            QCOMPARE(queue[0].correct_answer, QStringLiteral("A"));
            QCOMPARE(queue[0].exam_content_id, std::optional<qint64>(7));
        }
    }

    // --- entries ---

    void entryKeysInOrder()
    {
        MistakeReviewItem item;
        item.question_id = 5;
        item.course_id = 1;
        item.topic_id = 10;
        item.course_session_id = 90;
        item.exam_content_id = 7;
        item.last_attempt = QStringLiteral("B");
        item.correct_answer = QStringLiteral("A");
        item.time_spent = 30;
        item.attempt_date = queueStart;
        item.next_review_date = queueStart.addDays(1);
        // Comparing the text rather than the parsed value fixes the order of the keys and the
        // three fraction digits of the dates. missed_count, interval_index, confidence_rating and
        // the flag were not set above, so the text also pins the defaults of a new item, including
        // that an absent rating is written as null.
        QCOMPARE(
            QString::fromUtf8(jsonText(item.toJson())),
            QStringLiteral("{\"question_id\":5,\"course_id\":1,\"topic_id\":10,\"course_session_id\":90,"
                           "\"exam_content_id\":7,\"last_attempt\":\"B\",\"correct_answer\":\"A\",\"time_spent\":30,"
                           "\"attempt_date\":\"2024-05-06T08:00:00.000\",\"missed_count\":1,"
                           "\"next_review_date\":\"2024-05-07T08:00:00.000\",\"interval_index\":0,"
                           "\"confidence_rating\":null,\"supporting_material_recommended\":false}"));
        // The round trip is compared in JSON form, so a field that fromJson dropped or altered
        // would show up as a different key or value.
        const MistakeReviewItem back = MistakeReviewItem::fromJson(item.toJson());
        QCOMPARE(back.toJson(), item.toJson());
    }

    void entryReading_data()
    {
        // Each row changes only what it is about; all other values come from queueEntry. The
        // expected text holds five values joined by slashes, so one column covers both successful
        // and failing rows.
        QTest::addColumn<QString>("changes");  // a JSON object merged into a complete entry (null removes)
        QTest::addColumn<QString>("expected"); // "missed/index/time/flag/attempt ms", or "fails: key"
        QTest::newRow("complete") << "{}"
                                  << "1/0/0/false/0";
        QTest::newRow("defaults") << R"({"missed_count":null,"interval_index":null,"time_spent":null})"
                                  << "1/0/0/false/0";
        QTest::newRow("flag true") << R"({"supporting_material_recommended":true})"
                                   << "1/0/0/true/0";
        // Only a JSON true sets the flag. The text "true" and the number 1 read as false and do
        // not make the entry fail, unlike a wrong type in last_attempt.
        QTest::newRow("flag as text") << R"({"supporting_material_recommended":"true"})"
                                      << "1/0/0/false/0";
        QTest::newRow("flag as 1") << R"({"supporting_material_recommended":1})"
                                   << "1/0/0/false/0";
        // Fractions are cut, not rounded: 2.9 becomes 2 and 1.2 becomes 1.
        QTest::newRow("real numbers truncated") << R"({"missed_count":2.9,"interval_index":1.2})"
                                                << "2/1/0/false/0";
        // Up to six fraction digits are accepted, but only milliseconds are kept: .123456 reads as
        // 123 ms. A single digit counts as tenths, so .5 is 500 ms, while seven digits make the
        // entry unreadable.
        QTest::newRow("six fraction digits") << R"({"attempt_date":"2024-05-05T08:00:00.123456"})"
                                             << "1/0/0/false/123";
        QTest::newRow("one fraction digit") << R"({"attempt_date":"2024-05-05T08:00:00.5"})"
                                            << "1/0/0/false/500";
        QTest::newRow("seven fraction digits") << R"({"attempt_date":"2024-05-05T08:00:00.1234567"})"
                                               << "fails: attempt_date";
        QTest::newRow("not a date") << R"({"next_review_date":"tomorrow"})"
                                    << "fails: next_review_date";
        QTest::newRow("missing question id") << R"({"question_id":null})"
                                             << "fails: question_id";
        QTest::newRow("answer as number") << R"({"last_attempt":2})"
                                          << "fails: last_attempt";
    }
    void entryReading()
    {
        QFETCH(QString, changes);
        QFETCH(QString, expected);
        Json json = queueEntry(5, queueStart);
        const Json changed = parseJson(changes);
        // A null in the changes removes the key, so the row for the missing question id tests an
        // absent key rather than one that holds null.
        for (const auto &[key, value] : changed.items()) {
            if (value.is_null())
                json.erase(key);
            else
                json[key] = value;
        }
        // Both outcomes are checked against the same column. If a row meant to fail is read
        // without an exception, its slash text cannot equal "fails: ...", so the comparison below
        // catches that too.
        try {
            const MistakeReviewItem item = MistakeReviewItem::fromJson(json);
            QCOMPARE(QStringLiteral("%1/%2/%3/%4/%5")
                         .arg(item.missed_count)
                         .arg(item.interval_index)
                         .arg(item.time_spent)
                         .arg(item.supporting_material_recommended ? "true" : "false")
                         .arg(item.attempt_date.time().msec()),
                     expected);
            QCOMPARE(item.next_review_date, queueStart);
        } catch (const JsonTypeError &error) {
            QVERIFY2(expected.startsWith(QStringLiteral("fails: ")), qPrintable(error.message()));
            // mid(7) drops the seven characters of "fails: " and leaves the key, which the message
            // must contain in double quotes. This makes sure the error names the right key and not
            // just that some error occurred.
            QVERIFY2(error.message().contains(QStringLiteral("\"%1\"").arg(expected.mid(7))),
                     qPrintable(error.message()));
        }
    }

    // --- the stored queue ---

    void dueAtExactlyNow()
    {
        TempUserDb temp;
        // Stored latest first, so the expected order 3, 2, 1 can only come from sorting by due
        // time. Entry 2 is due at exactly the clock's time and counts as due; entry 1, one second
        // later, does not.
        storeQueue(Json::array({ queueEntry(1, queueStart.addSecs(1)), queueEntry(2, queueStart),
                                 queueEntry(3, queueStart.addSecs(-1)) }));
        const MistakeReviewQueueRepository repository;
        QCOMPARE(idsOf(awaitTask(repository.fetchAll())), (std::vector<qint64> { 3, 2, 1 }));
        QCOMPARE(idsOf(awaitTask(repository.fetchDue())), (std::vector<qint64> { 3, 2 }));
        QCOMPARE(awaitTask(repository.dueCount()), 2);
    }

    void dueAttemptsAreTheHundredEarliest()
    {
        TempUserDb temp;
        Json list = Json::array();
        // A higher id is due earlier, by one minute per id: 150 is due at 05:30 and 1 at 07:59.
        // The hundred earliest are therefore 150 down to 51, the reverse of the stored order,
        // which tells sorting before the cut from cutting first.
        for (qint64 id = 1; id <= 160; ++id) // ids 1..150 due, 1 the latest of them; 151..160 not yet
            list.push_back(queueEntry(id, id <= 150 ? queueStart.addSecs(-id * 60) : queueStart.addDays(1)));
        storeQueue(list);
        const MistakeReviewQueueRepository repository;
        // The count covers everything due and is not limited to the hundred that
        // fetchDueQuestionAttempts returns.
        QCOMPARE(awaitTask(repository.dueCount()), 150);
        const std::vector<QuestionAttempt> attempts = awaitTask(repository.fetchDueQuestionAttempts());
        QCOMPARE(attempts.size(), std::size_t(100));
        QCOMPARE(attempts.front().question_id, 150);
        QCOMPARE(attempts.back().question_id, 51);
        // An attempt made from an entry has no id and counts as wrong. It carries the last wrong
        // answer, and its created_at is the entry's attempt date: for question 150, due at 05:30
        // on 6 May, that is 05:30 on 5 May.
        QVERIFY(!attempts.front().id);
        QCOMPARE(attempts.front().is_correct, 0);
        QCOMPARE(attempts.front().attempt, QStringLiteral("B"));
        QCOMPARE(attempts.front().created_at,
                 std::optional<QString>(MistakeReviewItem::localIsoText(queueStart.addSecs(-150 * 60).addDays(-1))));
    }

    void rightAnswersAloneWriteNothing()
    {
        TempUserDb temp;
        // Without addCorrectAnswers a right answer to a question that is not queued has nothing to
        // update. This and the empty batch below must leave the cache without a queue row.
        awaitTask(
            MistakeReviewQueueRepository().recordQuestionAttempts({ attemptRecord(1, true), attemptRecord(2, true) }));
        QVERIFY(!storedQueue());
        awaitTask(MistakeReviewQueueRepository().recordQuestionAttempts({}));
        QVERIFY(!storedQueue());
    }

    void corruptEntrySkippedOthersKept()
    {
        TempUserDb temp;
        Json bad = queueEntry(2, queueStart);
        bad.erase("correct_answer");
        // The entry numbers in the warnings count from 0, so the entry without a key is 1 and the
        // bare 17 is 2. Only the first has a question id that its warning can name.
        storeQueue(Json::array({ queueEntry(1, queueStart), bad, 17, queueEntry(3, queueStart) }));
        const QRegularExpression skipped2(QStringLiteral("entry 1 \\(question 2\\) skipped: .*correct_answer"));
        const QRegularExpression skipped17(QStringLiteral("entry 2 skipped"));
        QTest::ignoreMessage(QtWarningMsg, skipped2);
        QTest::ignoreMessage(QtWarningMsg, skipped17);
        QCOMPARE(idsOf(awaitTask(MistakeReviewQueueRepository().fetchAll())), (std::vector<qint64> { 1, 3 }));

        // Each ignoreMessage call covers one message, and Qt Test fails the function if it does
        // not arrive. The pair was used up by the fetch above and has to be set again for the
        // calls below.
        QTest::ignoreMessage(QtWarningMsg, skipped2);
        QTest::ignoreMessage(QtWarningMsg, skipped17);
        awaitTask(MistakeReviewQueueRepository().recordQuestionAttempts({ attemptRecord(4, false) }));
        // Question 4 comes last because a new mistake is due a day after the clock's time, while 1
        // and 3 are due at the clock's time and keep their stored order.
        QCOMPARE(idsOf(awaitTask(MistakeReviewQueueRepository().fetchAll())), (std::vector<qint64> { 1, 3, 4 }));
    }

    void rowThatIsNoListReadsEmpty_data()
    {
        QTest::addColumn<QString>("value");
        // The three rows cover an object, text that does not parse and a bare number: valid JSON
        // is not enough, the value must be an array.
        QTest::newRow("object") << R"({"question_id":1})";
        QTest::newRow("not JSON") << "[{";
        QTest::newRow("number") << "12";
    }
    void rowThatIsNoListReadsEmpty()
    {
        QFETCH(QString, value);
        TempUserDb temp;
        awaitTask(CacheDb().create(Cache(MistakeReviewQueueRepository::cacheKey(), value), CacheScope::user));
        // The warning has to end with the stored value. escape is needed because values such as
        // "[{" contain characters with a meaning in a regular expression.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(value) + QStringLiteral("$")));
        QVERIFY(awaitTask(MistakeReviewQueueRepository().fetchAll()).empty());
        // A value that cannot be read as a list stays in the cache exactly as it was; reading it
        // as empty must not remove or overwrite it.
        QCOMPARE(storedQueue(), std::optional<QString>(value));
    }

    void overlappingCallsKeepBothBatches()
    {
        TempUserDb temp;
        const MistakeReviewQueueRepository repository;
        // Both tasks exist before either is awaited, so their work may overlap. If each one read
        // the queue, changed its copy and wrote it back without regard to the other, one batch
        // would be lost and the size would not be 41.
        auto exam = repository.recordQuestionAttempts(wrongAnswers(1, 40));
        auto panel = repository.recordQuestionAttempts({ attemptRecord(41, true), attemptRecord(1, true) }, true);
        awaitTask(std::move(exam));
        awaitTask(std::move(panel));
        const std::vector<MistakeReviewItem> queue = awaitTask(repository.fetchAll());
        QCOMPARE(queue.size(), std::size_t(41));
        const auto first =
            std::find_if(queue.begin(), queue.end(), [](const auto &item) { return item.question_id == 1; });
        // The count is 2 in whichever order the batches are applied, since a right answer with
        // addCorrectAnswers counts as a miss just as a wrong answer does.
        QCOMPARE(first->missed_count, 2); // missed in the exam, then added by the panel
    }

    void profilesApart()
    {
        TempUserDb temp;
        awaitTask(MistakeReviewQueueRepository().recordQuestionAttempts(wrongAnswers(1, 2)));
        // Only the active user changes; the database stays the same. The empty result shows that
        // entries are looked up by user, and switching back below shows that the first user's
        // entries were not touched.
        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_b"));
        QVERIFY(awaitTask(MistakeReviewQueueRepository().fetchAll()).empty());
        awaitTask(MistakeReviewQueueRepository().recordQuestionAttempts(wrongAnswers(3, 3)));
        QCOMPARE(idsOf(awaitTask(MistakeReviewQueueRepository().fetchAll())), (std::vector<qint64> { 3 }));
        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_a"));
        QCOMPARE(idsOf(awaitTask(MistakeReviewQueueRepository().fetchAll())), (std::vector<qint64> { 1, 2 }));
    }

    // --- the rows and the move of an older stored list ---

    // A stored list moves into rows at the learner's first call, whole: every entry in its order,
    // the unreadable ones kept as they were stored (still logged and left out), the list's row
    // gone; later calls find nothing more to move.
    void storedListMovesIntoRowsOnce()
    {
        TempUserDb temp;
        Json bad = queueEntry(2, queueStart);
        bad.erase("correct_answer");
        // The order mixes due times and unreadable entries, so stored order and due order differ.
        // Questions 3 and 4 share a due time, and the later fetch must return them in stored
        // order.
        const Json stored =
            Json::array({ queueEntry(5, queueStart.addDays(2)), bad, 17, queueEntry(3, queueStart.addSecs(-60)),
                          queueEntry(4, queueStart.addSecs(-60)) });
        storeQueue(stored);
        {
            DirectConnection file(temp.path());
            // A list of another user, written with plain SQL because the repository works for the
            // active user. It must still be there after usr_a's list has moved.
            file.exec("INSERT INTO cache (local_user_id, key, value) VALUES ('usr_b', 'mistake_review_queue', '[]')");
        }
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("entry 1 \\(question 2\\) skipped: .*correct_answer")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("entry 2 skipped")));
        // This first call makes the move, even though it only asks for a count. Questions 3 and 4
        // are due; 5 is two days away, and the two unreadable entries are not counted.
        QCOMPARE(awaitTask(MistakeReviewQueueRepository().dueCount()), 2);
        {
            DirectConnection file(temp.path());
            // Ordering by id shows the order of insertion, which has to be that of the old list.
            // The entries are compared as text, so even the unreadable ones must be carried over
            // unchanged.
            QCOMPARE(
                file.column("SELECT entry FROM mistake_review_entry WHERE local_user_id = 'usr_a' ORDER BY id"),
                (QStringList { QString::fromUtf8(jsonText(stored[0])), QString::fromUtf8(jsonText(stored[1])), "17",
                               QString::fromUtf8(jsonText(stored[3])), QString::fromUtf8(jsonText(stored[4])) }));
            // Unreadable entries are marked by a null next_review_at. The question id is kept
            // where the entry has one, as for question 2; the bare 17 has none.
            QCOMPARE(
                file.column("SELECT question_id FROM mistake_review_entry WHERE next_review_at IS NULL ORDER BY id"),
                (QStringList { "2", "<null>" }));
            QCOMPARE(file.column("SELECT local_user_id FROM cache WHERE key = 'mistake_review_queue'"),
                     QStringList { "usr_b" });
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("entry 1 \\(question 2\\) skipped")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("entry 2 skipped")));
        QCOMPARE(idsOf(awaitTask(MistakeReviewQueueRepository().fetchAll())), (std::vector<qint64> { 3, 4, 5 }));
        DirectConnection file(temp.path());
        // Still five rows after a second call: the list was not moved again, and the unreadable
        // rows were kept although each read leaves them out.
        QCOMPARE(file.scalar("SELECT COUNT(*) FROM mistake_review_entry").toInt(), 5);
    }

    // The move is one transaction: a row that cannot be written leaves the list where it was and
    // no row behind; the next call moves it.
    void failedMoveLeavesTheStoredList()
    {
        TempUserDb temp;
        storeQueue(Json::array({ queueEntry(1, queueStart), queueEntry(2, queueStart), queueEntry(3, queueStart) }));
        const std::optional<QString> before = storedQueue();
        {
            DirectConnection file(temp.path());
            // The trigger lets the first two inserts through and aborts the third, so the failure
            // comes when part of the list has already been written.
            file.exec("CREATE TRIGGER refuse_third BEFORE INSERT ON mistake_review_entry WHEN NEW.question_id = 3 "
                      "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        }
        QVERIFY(failureOf(MistakeReviewQueueRepository().fetchAll()).contains("disk full"));
        QCOMPARE(storedQueue(), before);
        {
            DirectConnection file(temp.path());
            // Zero rows rather than two shows that the earlier inserts were rolled back. Otherwise
            // the next call would move the list again and store questions 1 and 2 twice.
            QCOMPARE(file.scalar("SELECT COUNT(*) FROM mistake_review_entry").toInt(), 0);
            file.exec("DROP TRIGGER refuse_third");
        }
        QCOMPARE(idsOf(awaitTask(MistakeReviewQueueRepository().fetchAll())), (std::vector<qint64> { 1, 2, 3 }));
        QVERIFY(!storedQueue());
    }

    // An exam's answers touch only the rows of their questions: the rest of the queue is neither
    // rewritten nor reordered, and an answer that changes nothing writes nothing.
    void answersChangeOnlyTheirOwnRows()
    {
        TempUserDb temp;
        Json list = Json::array();
        for (qint64 id = 1; id <= 300; ++id)
            list.push_back(queueEntry(id, queueStart.addSecs(id * 60)));
        storeQueue(list);
        // This call moves the list into rows before the triggers below exist; otherwise the 300
        // inserts of the move would be noted as writes. The count is 0 because the earliest entry
        // is due one minute after the clock's time.
        QCOMPARE(awaitTask(MistakeReviewQueueRepository().dueCount()), 0);
        {
            DirectConnection file(temp.path());
            file.exec("CREATE TABLE written (id INTEGER, question_id INTEGER)");
            // Updates and inserts are both noted, so a row that was deleted and inserted again
            // would be seen as well as one changed in place.
            file.exec("CREATE TRIGGER note_update AFTER UPDATE ON mistake_review_entry BEGIN "
                      "INSERT INTO written VALUES (NEW.id, NEW.question_id); END");
            file.exec("CREATE TRIGGER note_insert AFTER INSERT ON mistake_review_entry BEGIN "
                      "INSERT INTO written VALUES (NEW.id, NEW.question_id); END");
        }
        // 7 wrong (queued), 150 right (queued: moves up), 400 wrong (new), 401 right (not queued).
        awaitTask(MistakeReviewQueueRepository().recordQuestionAttempts(
            { attemptRecord(7, false), attemptRecord(150, true), attemptRecord(400, false),
              attemptRecord(401, true) }));
        DirectConnection file(temp.path());
        // Each touched question appears once: 7 and 150 as changed rows, 400 as a new one.
        // Question 401 is missing since a right answer does not queue it, and the table grows from
        // 300 to 301.
        QCOMPARE(file.column("SELECT question_id FROM written ORDER BY question_id"),
                 (QStringList { "7", "150", "400" }));
        QCOMPARE(file.scalar("SELECT COUNT(*) FROM mistake_review_entry").toInt(), 301);
        const std::vector<MistakeReviewItem> queue = awaitTask(MistakeReviewQueueRepository().fetchAll());
        QCOMPARE(queue.size(), std::size_t(301));
        QCOMPARE(queue.front().question_id, 1); // the earliest stays first
        // Empties the notes so that the count below covers only the next call, a right answer to a
        // question that is not queued.
        file.exec("DELETE FROM written");
        awaitTask(MistakeReviewQueueRepository().recordQuestionAttempts({ attemptRecord(402, true) }));
        QCOMPARE(file.scalar("SELECT COUNT(*) FROM written").toInt(), 0);
    }

    // --- through the exam's save ---

    void examSaveQueuesItsWrongAnswers()
    {
        TempUserDb temp;
        ExamCourse::Args args;
        args.questions =
            std::vector<Question> { queuedQuestion(1), queuedQuestion(2), queuedQuestion(3), queuedQuestion(4, "C") };
        ExamCourse subject(Course(1, QStringLiteral("ENG")), std::nullopt, 4, makeActivityMap(), args);
        subject.prepareActivities();
        subject.questionAttemptHandler.setAttempt(queuedQuestion(1), QStringLiteral("B"));
        subject.questionAttemptHandler.setAttempt(queuedQuestion(2), QStringLiteral("C"));
        // The answer differs from the key "A" in case and spaces but still counts as right, so
        // question 3 is missing from the expected ids.
        subject.questionAttemptHandler.setAttempt(queuedQuestion(3), QStringLiteral(" a ")); // the key: right
        subject.questionAttemptHandler.setAttempt(queuedQuestion(4), QStringLiteral("D"));
        const Exam exam(60, 7, { subject }, QStringLiteral("Ada"));
        awaitTask(SaveQuestionAttempts(exam).run());
        const std::vector<MistakeReviewItem> queue = awaitTask(MistakeReviewQueueRepository().fetchAll());
        // The three mistakes are saved together and share a due time, so they come back in
        // question order. Index 2 is thus question 4, the one with its own key "C", which shows
        // that the key is taken from each question.
        QCOMPARE(idsOf(queue), (std::vector<qint64> { 1, 2, 4 }));
        QCOMPARE(queue[2].correct_answer, QStringLiteral("C"));
        QCOMPARE(queue[2].exam_content_id, std::optional<qint64>(7));
    }

    void failingQueueNeverFailsTheSave()
    {
        TempUserDb temp;
        // The fake is not passed to the save; the expected warning that carries its failure text
        // is what shows that the save reached it.
        FakeReviewQueue broken;
        broken.fail = true;
        broken.failure = QStringLiteral("queue broken");
        // Stores an analysis first and checks that it is there, so that its absence after the save
        // means something.
        awaitTask(CacheHandler::instance().setPerformanceAnalysis({}));
        QVERIFY(awaitTask(CacheHandler::instance().getPerformanceAnalysis()));
        ExamCourse::Args args;
        args.questions = std::vector<Question> { queuedQuestion(1) };
        ExamCourse subject(Course(1, QStringLiteral("ENG")), std::nullopt, 1, makeActivityMap(), args);
        subject.prepareActivities();
        subject.questionAttemptHandler.setAttempt(queuedQuestion(1), QStringLiteral("B"));
        const Exam exam(60, 7, { subject }, QStringLiteral("Ada"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not queued: queue broken")));
        awaitTask(SaveQuestionAttempts(exam).run());
        // The save drops the cached analysis even though queueing failed. A failing queue leads to
        // a warning only and must not stop the rest of the save.
        QVERIFY(!awaitTask(CacheHandler::instance().getPerformanceAnalysis()));
    }
};

// The test class is declared in a .cpp file, so the code that moc generates for Q_OBJECT has to be
// included here, after the class.
BP_TEST_GUILESS_MAIN(TestMistakeReviewQueue)
#include "test_mistake_review_queue.moc"
