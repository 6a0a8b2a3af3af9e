/*
 * Keeps each learner's review queue as database rows, the entry as JSON text beside its question
 * id and due instant. The reading calls go through readQueue() and recordQuestionAttempts()
 * through writeRows(); both work inside one transaction, where moveStoredList() must come first so
 * that a list still stored as one value is in the rows before they are used. apply() changes the
 * queue in memory and leaves the dates to the scheduler. Problems met on the worker are collected
 * as text and logged once the transaction is done.
 */
#include "mistake_review_queue_repository.h"

#include "exam/submission/mistake_review_queue.h"
#include "model/json/json_fields.h"
#include "exam/exam_log.h"
#include "storage/database/db_connection.h"
#include "storage/practice/mistake_review_rows.h"
#include "storage/users/active_user_service.h"
#include "support/clock.h"

#include <qcoro/qcorotask.h>

#include <QSqlDatabase>

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace {

QString entryName(const Json &element, std::size_t index)
{
    QString name = QStringLiteral("entry %1").arg(index);
    if (element.is_object()) {
        // Any number is accepted and shown as it stands in the JSON, even one that is no valid id;
        // element 2 with question_id 15 becomes "entry 2 (question 15)".
        const auto id = element.find("question_id");
        if (id != element.end() && id->is_number())
            name += QStringLiteral(" (question %1)").arg(QString::fromStdString(id->dump()));
    }
    return name;
}

QString notJsonText(const QString &reason, const QString &value)
{
    return QStringLiteral("Mistake review queue is not JSON (%1); read as empty: %2").arg(reason, value);
}

QString notListText(const QString &value)
{
    return QStringLiteral("Mistake review queue is not a list; read as empty: %1").arg(value);
}

QString skippedText(const QString &name, const QString &reason)
{
    return QStringLiteral("Mistake review queue: %1 skipped: %2").arg(name, reason);
}

// Logged outside the coroutines: a logging statement's local category inside a coroutine frame
// trips g++'s linkage warning in unity builds.
void logProblems(const QStringList &problems)
{
    for (const QString &line : problems)
        qCWarning(lcExam).noquote() << line;
}

MistakeReviewRow rowOfItem(const MistakeReviewItem &item, LocalInstantMemo &instants, qint64 id = 0)
{
    // The due instant and the JSON both come from the same item, so the two cannot disagree. An id
    // of 0 stands for an entry without a row; an update passes the id of the stored row.
    return { id, item.question_id, instants.of(item.next_review_date), QString::fromUtf8(jsonText(item.toJson())) };
}

// Worker side. Moves the learner's stored list into rows, once: every element in stored order, one
// that cannot be read kept as it was stored (without a due instant) so that nothing is lost. A
// value that is no JSON list cannot be moved and stays where it is.
void moveStoredList(QSqlDatabase &db, const QString &learner, QStringList &problems)
{
    const QString key = MistakeReviewQueueRepository::cacheKey();
    const std::optional<MistakeReviewRows::StoredList> stored = MistakeReviewRows::storedList(db, learner, key);
    // The usual case once a list has been moved, since the value is dropped at the end.
    if (!stored)
        return;
    std::vector<MistakeReviewRow> rows;
    // An empty value is an empty queue: no rows result, but the value is still dropped below.
    if (!stored->value.isEmpty()) {
        Json list;
        try {
            list = parseJson(stored->value);
        } catch (const AppError &error) {
            // Returning here skips the drop, so the value is kept, and each later call that finds
            // it notes the problem again.
            problems << notJsonText(error.message(), stored->value);
            return;
        }
        if (!list.is_array()) {
            problems << notListText(stored->value);
            return;
        }
        rows.reserve(list.size());
        LocalDateMemo dates;
        LocalInstantMemo instants;
        for (const Json &element : list) {
            MistakeReviewRow row;
            // The text is set before the entry is read, so a failure below still leaves a row that
            // holds it.
            row.entry = QString::fromUtf8(jsonText(element));
            try {
                const MistakeReviewItem item = MistakeReviewItem::fromJson(element, &dates);
                row.questionId = item.question_id;
                row.dueAt = instants.of(item.next_review_date);
            } catch (const AppError &) {
                // An entry that fails for another reason, such as a bad date, still keeps its
                // question id if that is an integer. For an element that is no object the iterator
                // is not used, as is_object() is tested first.
                const auto id = element.is_object() ? element.find("question_id") : element.end();
                if (element.is_object() && id != element.end() && id->is_number_integer())
                    row.questionId = id->get<qint64>();
            }
            rows.push_back(std::move(row));
        }
    }
    // Insert and drop belong to the caller's transaction: if either fails, the entries must be
    // neither lost nor present twice.
    MistakeReviewRows::insert(db, learner, rows);
    MistakeReviewRows::dropStoredList(db, learner, key);
}

// Worker side: the kept entries that cannot be read, named by their place in insertion order.
void noteUnreadable(QSqlDatabase &db, const QString &learner, QStringList &problems)
{
    for (const MistakeReviewRows::Unreadable &kept : MistakeReviewRows::unreadable(db, learner)) {
        Json element;
        // This reason stands when the entry can be read now although its row is listed as
        // unreadable; otherwise the error of the second reading replaces it.
        QString reason = QStringLiteral("no review date");
        try {
            element = parseJson(kept.row.entry);
            MistakeReviewItem::fromJson(element);
        } catch (const AppError &error) {
            reason = error.message();
        }
        // If the text was no JSON at all, the element is still null and the name is the place
        // alone, without a question id.
        problems << skippedText(entryName(element, std::size_t(kept.place)), reason);
    }
}

// Worker side: the entries of rows in their order, at most limit; a row that cannot be read is
// noted and left out.
std::vector<MistakeReviewItem> itemsOf(const std::vector<MistakeReviewRow> &rows, QStringList &problems,
                                       std::size_t limit = std::numeric_limits<std::size_t>::max())
{
    std::vector<MistakeReviewItem> items;
    items.reserve(std::min(rows.size(), limit));
    LocalDateMemo dates;
    for (const MistakeReviewRow &row : rows) {
        // The limit counts entries that could be read, not rows: with a limit of 2, the rows good,
        // bad, good give two entries and one note.
        if (items.size() >= limit)
            break;
        try {
            items.push_back(MistakeReviewItem::fromJson(parseJson(row.entry), &dates));
        } catch (const AppError &error) {
            problems << skippedText(QStringLiteral("row %1").arg(row.id), error.message());
        }
    }
    return items;
}

// The outcome of one reading job: count is filled for dueCount alone, items for the other two
// kinds, and problems may be filled for each of them.
struct QueueRead
{
    std::vector<MistakeReviewItem> items;
    qint64 count = 0;
    QStringList problems;
};

// What a reading call wants: every entry, the due ones (at most limit), or only their number.
enum class ReadKind { all, due, dueCount };

QCoro::Task<QueueRead> readQueue(ReadKind kind, std::size_t limit = std::numeric_limits<std::size_t>::max())
{
    // Learner and time are taken before the job is handed over and travel in it by value, so the
    // whole reading is for one learner and one moment, however long the job waits.
    const QString learner = ActiveUserService::instance().requiredLocalUserId();
    const qint64 now = Clock::instance().now().toMSecsSinceEpoch();
    // One transaction: a stored list found on the way is moved into rows.
    auto job = [learner, now, kind, limit](QSqlDatabase &db) {
        QueueRead read;
        moveStoredList(db, learner, read.problems);
        noteUnreadable(db, learner, read.problems);
        // Counting builds no items. For the lists, due passes the moment as a bound, while all
        // passes none and so also gets the entries that are not due yet.
        if (kind == ReadKind::dueCount)
            read.count = MistakeReviewRows::countDue(db, learner, now);
        else
            read.items = itemsOf(MistakeReviewRows::inDueOrder(
                                     db, learner, kind == ReadKind::due ? std::optional<qint64>(now) : std::nullopt),
                                 read.problems, limit);
        return read;
    };
    auto task = DbConnection::userDatabase().transaction(std::move(job));
    QueueRead read = co_await std::move(task);
    // Reached only when the transaction succeeded; if it throws, the notes go with it and the
    // caller gets the error.
    logProblems(read.problems);
    co_return read;
}

}

QString MistakeReviewQueueRepository::cacheKey()
{
    // moveStoredList() looks the stored list up under this text, so with another key the lists
    // saved under this one would stay unmoved.
    return QStringLiteral("mistake_review_queue");
}

std::vector<MistakeReviewItem> MistakeReviewQueueRepository::decode(const std::optional<QString> &value)
{
    std::vector<MistakeReviewItem> queue;
    // No value and an empty value are both an ordinary empty queue and are not logged.
    if (!value || value->isEmpty())
        return queue;
    Json list;
    try {
        list = parseJson(*value);
    } catch (const AppError &error) {
        qCWarning(lcExam).noquote() << "Mistake review queue is not JSON (" << error.message()
                                    << "); read as empty:" << *value;
        return queue;
    }
    if (!list.is_array()) {
        qCWarning(lcExam).noquote() << "Mistake review queue is not a list; read as empty:" << *value;
        return queue;
    }
    queue.reserve(list.size());
    LocalDateMemo dates;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The try stands inside the loop, so a bad entry costs only itself. It is missing from the
        // result, though, so encoding the decoded queue again does not bring it back.
        try {
            queue.push_back(MistakeReviewItem::fromJson(list[i], &dates));
        } catch (const AppError &error) {
            qCWarning(lcExam).noquote() << "Mistake review queue:" << entryName(list[i], i)
                                        << "skipped:" << error.message();
        }
    }
    return queue;
}

QString MistakeReviewQueueRepository::encode(const std::vector<MistakeReviewItem> &queue)
{
    // Made a list explicitly, so that an empty queue is written as an empty list and not as null,
    // which decode() would report as no list.
    Json list = Json::array();
    for (const MistakeReviewItem &item : queue)
        list.push_back(item.toJson());
    return QString::fromUtf8(jsonText(list));
}

void MistakeReviewQueueRepository::sortByDueDate(std::vector<MistakeReviewItem> &queue)
{
    // Each date turned into an instant once (a local QDateTime converts on every comparison), and
    // each local wall time once: entries queued together share their due time.
    std::vector<std::pair<qint64, std::size_t>> keys;
    keys.reserve(queue.size());
    LocalInstantMemo instants;
    // Each key remembers the place its entry came from, so the sort moves small pairs and each
    // entry is moved once, afterwards.
    for (std::size_t i = 0; i < queue.size(); ++i)
        keys.emplace_back(instants.of(queue[i].next_review_date), i);
    // Only the instants are compared, and the stable sort keeps ties in queue order: due times 30,
    // 10, 10 at places 0, 1, 2 give the order 1, 2, 0.
    std::stable_sort(keys.begin(), keys.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<MistakeReviewItem> sorted;
    sorted.reserve(queue.size());
    for (const auto &key : keys)
        sorted.push_back(std::move(queue[key.second]));
    queue = std::move(sorted);
}

bool MistakeReviewQueueRepository::apply(std::vector<MistakeReviewItem> &queue,
                                         const std::vector<MistakeReviewAttemptRecord> &records, bool addCorrectAnswers,
                                         const QDateTime &now) const
{
    // Maps a question id to its place in the queue. The places stay right throughout, as entries
    // are replaced where they stand or added at the end, never removed or moved.
    std::unordered_map<qint64, std::size_t> byQuestion;
    byQuestion.reserve(queue.size() + records.size());
    for (std::size_t i = 0; i < queue.size(); ++i)
        byQuestion.emplace(queue[i].question_id, i); // a duplicate id keeps its first entry
    bool changed = false;
    // One moment serves the whole batch, so every entry written here is scheduled from the same
    // time.
    const MistakeReviewScheduler::Moment moment = MistakeReviewScheduler::at(now);
    for (const MistakeReviewAttemptRecord &record : records) {
        const QuestionAttempt &attempt = record.attempt;
        const auto found = byQuestion.find(attempt.question_id);
        // This pointer leads into the vector and would dangle after a push_back that reallocates;
        // it is therefore used only before the queue grows, and looked up anew for each record.
        const MistakeReviewItem *previous = found == byQuestion.end() ? nullptr : &queue[found->second];
        const bool correct = attempt.is_correct > 0;
        // A correct answer to a question that is not queued leaves no trace, unless the caller
        // wants correct answers added too.
        if (correct && !previous && !addCorrectAnswers)
            continue;
        // The flag is true only for a correct answer to a queued question while addCorrectAnswers
        // is off. With addCorrectAnswers on, a correct answer is handed over just like a wrong
        // one.
        MistakeReviewItem next =
            _scheduler.record(record.question.answer, attempt.course_id, attempt.course_session_id,
                              record.examContentId, previous, correct && !addCorrectAnswers, attempt.attempt,
                              attempt.question_id, attempt.time_spent.count(), attempt.topic_id, moment);
        if (previous) {
            queue[found->second] = std::move(next);
        } else {
            // The size before the push_back is the new entry's place. Noting it lets a second
            // record of the same question in this batch find that entry and update it, not add
            // another.
            byQuestion.emplace(attempt.question_id, queue.size());
            queue.push_back(std::move(next));
        }
        changed = true;
    }
    return changed;
}

QStringList MistakeReviewQueueRepository::writeRows(QSqlDatabase &db, const QString &learner,
                                                    const std::vector<MistakeReviewAttemptRecord> &records,
                                                    bool addCorrectAnswers, const QDateTime &now) const
{
    QStringList problems;
    moveStoredList(db, learner, problems);
    noteUnreadable(db, learner, problems);
    // The move and the notes above take place even when there is nothing to record.
    if (records.empty())
        return problems;
    std::vector<qint64> questionIds;
    // Collects each question id once, in the order of first appearance, so several attempts at one
    // question ask for its row a single time.
    std::unordered_set<qint64> seen;
    for (const MistakeReviewAttemptRecord &record : records)
        if (seen.insert(record.attempt.question_id).second)
            questionIds.push_back(record.attempt.question_id);
    // The queued entries of these questions, in due order as the whole queue would give them.
    std::vector<MistakeReviewRow> rows = MistakeReviewRows::firstOfQuestions(db, learner, questionIds);
    // Equal due instants are ordered by row id, which makes the order the same on every run.
    std::sort(rows.begin(), rows.end(), [](const MistakeReviewRow &a, const MistakeReviewRow &b) {
        return a.dueAt != b.dueAt ? a.dueAt < b.dueAt : a.id < b.id;
    });
    std::vector<MistakeReviewItem> queue;
    std::vector<MistakeReviewRow> stored;
    LocalDateMemo dates;
    // queue and stored grow in step, so one index means the same entry in both. The entry is read
    // before anything is added or moved, so a failing row enters neither list and its id is still
    // there for the note.
    for (MistakeReviewRow &row : rows) {
        try {
            queue.push_back(MistakeReviewItem::fromJson(parseJson(row.entry), &dates));
            stored.push_back(std::move(row));
        } catch (const AppError &error) {
            problems << skippedText(QStringLiteral("row %1").arg(row.id), error.message());
        }
    }
    // Marks the border in the queue: places below it have a stored row, and what apply() adds
    // comes after it.
    const std::size_t known = queue.size();
    if (!apply(queue, records, addCorrectAnswers, now))
        return problems;
    LocalInstantMemo instants;
    std::vector<MistakeReviewRow> changedRows;
    for (std::size_t i = 0; i < known; ++i) {
        MistakeReviewRow next = rowOfItem(queue[i], instants, stored[i].id);
        // A row is written back only if its text or due instant differs. The id passed above is
        // what ties the new content to its stored row.
        if (next.entry != stored[i].entry || next.dueAt != stored[i].dueAt)
            changedRows.push_back(std::move(next));
    }
    MistakeReviewRows::update(db, learner, changedRows);
    std::vector<MistakeReviewRow> added;
    added.reserve(queue.size() - known);
    // These entries have no row yet, so they go in without an id. With 3 stored entries and a
    // queue of 5 afterwards, places 3 and 4 are inserted.
    for (std::size_t i = known; i < queue.size(); ++i)
        added.push_back(rowOfItem(queue[i], instants));
    MistakeReviewRows::insert(db, learner, added);
    return problems;
}

QCoro::Task<std::vector<MistakeReviewItem>> MistakeReviewQueueRepository::fetchAll() const
{
    auto task = readQueue(ReadKind::all);
    QueueRead read = co_await std::move(task);
    co_return std::move(read.items);
}

QCoro::Task<std::vector<MistakeReviewItem>> MistakeReviewQueueRepository::fetchDue() const
{
    auto task = readQueue(ReadKind::due);
    QueueRead read = co_await std::move(task);
    co_return std::move(read.items);
}

QCoro::Task<std::vector<QuestionAttempt>> MistakeReviewQueueRepository::fetchDueQuestionAttempts() const
{
    // Entries that cannot be read do not use up the limit, so later due entries take their places.
    auto task = readQueue(ReadKind::due, std::size_t(dueAttemptLimit));
    const QueueRead read = co_await std::move(task);
    std::vector<QuestionAttempt> attempts;
    attempts.reserve(read.items.size());
    for (const MistakeReviewItem &item : read.items) {
        // The attempt is built from the queue entry alone: it repeats the answer that put the
        // question there, and created_at below gets the time of that entry, not the present time.
        QuestionAttempt attempt(item.course_id, item.course_session_id, item.question_id, item.last_attempt,
                                std::chrono::seconds(item.time_spent), 0);
        attempt.topic_id = item.topic_id;
        attempt.created_at = MistakeReviewItem::localIsoText(item.attempt_date);
        attempts.push_back(std::move(attempt));
    }
    co_return attempts;
}

QCoro::Task<int> MistakeReviewQueueRepository::dueCount() const
{
    auto task = readQueue(ReadKind::dueCount);
    const QueueRead read = co_await std::move(task);
    co_return int(read.count);
}

QCoro::Task<void> MistakeReviewQueueRepository::recordQuestionAttempts(std::vector<MistakeReviewAttemptRecord> records,
                                                                       bool addCorrectAnswers) const
{
    // Without records no transaction is opened, so a list still stored as one value is not moved
    // by this call either.
    if (records.empty())
        co_return;
    // Time and learner are fixed before the job is queued: entries are scheduled from the moment
    // of the call and go to the learner who was active then, even if that changes while the job
    // waits.
    const QDateTime now = Clock::instance().now();
    const QString learner = ActiveUserService::instance().requiredLocalUserId();
    // The job works on its own copy of the repository, so it does not need this object to exist
    // while it runs on the worker.
    const MistakeReviewQueueRepository self = *this;
    // Runs on the user database's worker, inside one transaction.
    auto job = [self, learner, records = std::move(records), addCorrectAnswers, now](QSqlDatabase &db) {
        return self.writeRows(db, learner, records, addCorrectAnswers, now);
    };
    auto write = DbConnection::userDatabase().transaction(std::move(job));
    const QStringList problems = co_await std::move(write);
    logProblems(problems);
}
