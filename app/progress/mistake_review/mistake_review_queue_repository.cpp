/*
 * Keeps the queue of missed questions as one JSON list in a single row of the user's cache. Reads
 * go through fetchAll, which decodes and sorts the row; fetchDue filters that result, and the due
 * attempts and the due count build on fetchDue. Writes go through recordQuestionAttempts, which
 * decodes, updates and encodes the row inside one database change. The sorted order matters to
 * both paths, because it decides which due entries come first and which of two duplicate entries
 * is updated.
 */
#include "mistake_review_queue_repository.h"

#include "exam/submission/mistake_review_queue.h"
#include "model/json/json_fields.h"
#include "progress/progress_log.h"
#include "storage/practice/cache_db.h"
#include "support/clock.h"

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <unordered_map>

namespace {

// Keeps the incoming order, so a sorted queue gives a sorted result. An entry due exactly at now
// counts as due.
std::vector<MistakeReviewItem> dueOf(std::vector<MistakeReviewItem> queue, const QDateTime &now)
{
    std::vector<MistakeReviewItem> due;
    for (MistakeReviewItem &item : queue)
        if (item.next_review_date <= now)
            due.push_back(std::move(item));
    return due;
}

QString entryName(const Json &element, std::size_t index)
{
    // The index counts from zero. The type checks let this name an entry that is itself malformed,
    // which is when decode calls it.
    QString name = QStringLiteral("entry %1").arg(index);
    if (element.is_object()) {
        const auto id = element.find("question_id");
        if (id != element.end() && id->is_number())
            name += QStringLiteral(" (question %1)").arg(QString::fromStdString(id->dump()));
    }
    return name;
}

}

QString MistakeReviewQueueRepository::cacheKey()
{
    return QStringLiteral("mistake_review_queue");
}

// Never fails on bad stored text: a missing or empty value, text that isn't JSON and JSON that
// isn't a list each give an empty queue. Inside a list the damage stays local, because each entry
// has its own try block and a bad one is logged and skipped.
std::vector<MistakeReviewItem> MistakeReviewQueueRepository::decode(const std::optional<QString> &value)
{
    std::vector<MistakeReviewItem> queue;
    if (!value || value->isEmpty())
        return queue;
    Json list;
    try {
        list = parseJson(*value);
    } catch (const AppError &error) {
        qCWarning(lcProgress).noquote() << "Mistake review queue is not JSON (" << error.message() << "); read as empty:" << *value;
        return queue;
    }
    if (!list.is_array()) {
        qCWarning(lcProgress).noquote() << "Mistake review queue is not a list; read as empty:" << *value;
        return queue;
    }
    queue.reserve(list.size());
    LocalDateMemo dates;
    for (std::size_t i = 0; i < list.size(); ++i) {
        try {
            queue.push_back(MistakeReviewItem::fromJson(list[i], &dates));
        } catch (const AppError &error) {
            qCWarning(lcProgress).noquote() << "Mistake review queue:" << entryName(list[i], i)
                                            << "skipped:" << error.message();
        }
    }
    return queue;
}

QString MistakeReviewQueueRepository::encode(const std::vector<MistakeReviewItem> &queue)
{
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
    std::unordered_map<qint64, qint64> instants; // local wall time in ms -> instant
    for (std::size_t i = 0; i < queue.size(); ++i) {
        const QDateTime &due = queue[i].next_review_date;
        // The memo is keyed by wall time alone, which stands for the same instant just within one
        // zone, so dates in UTC or another zone are converted directly.
        if (due.timeSpec() != Qt::LocalTime) {
            keys.emplace_back(due.toMSecsSinceEpoch(), i);
            continue;
        }
        // Days and time of day folded into one number: 01:00 on Julian day 2 gives 2 * 86400000 +
        // 3600000 = 176400000. It serves as a map key and is not an epoch time.
        const qint64 wall = due.date().toJulianDay() * 86400000 + due.time().msecsSinceStartOfDay();
        auto known = instants.find(wall);
        if (known == instants.end())
            known = instants.emplace(wall, due.toMSecsSinceEpoch()).first;
        keys.emplace_back(known->second, i);
    }
    // Only the instants are compared, so the stable sort leaves entries with equal due times in
    // their previous order.
    std::stable_sort(keys.begin(), keys.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<MistakeReviewItem> sorted;
    sorted.reserve(queue.size());
    // Each index occurs once in the keys, so no item is moved from twice.
    for (const auto &key : keys)
        sorted.push_back(std::move(queue[key.second]));
    queue = std::move(sorted);
}

// Folds the attempts into the queue in order and tells whether anything changed. New entries go at
// the end without a new sort; fetchAll sorts when it reads.
bool MistakeReviewQueueRepository::apply(std::vector<MistakeReviewItem> &queue,
                                         const std::vector<MistakeReviewAttemptRecord> &records,
                                         bool addCorrectAnswers, const QDateTime &now) const
{
    // Maps a question to its position, not to a pointer, because push_back may reallocate the
    // queue.
    std::unordered_map<qint64, std::size_t> byQuestion;
    byQuestion.reserve(queue.size() + records.size());
    for (std::size_t i = 0; i < queue.size(); ++i)
        byQuestion.emplace(queue[i].question_id, i); // a duplicate id keeps its first entry
    bool changed = false;
    for (const MistakeReviewAttemptRecord &record : records) {
        const QuestionAttempt &attempt = record.attempt;
        const auto found = byQuestion.find(attempt.question_id);
        const MistakeReviewItem *previous = found == byQuestion.end() ? nullptr : &queue[found->second];
        const bool correct = attempt.is_correct > 0;
        // A correct answer to a question that isn't queued leaves no trace unless the caller asked
        // for correct answers to be added.
        if (correct && !previous && !addCorrectAnswers)
            continue;
        // The new item is complete before the queue is touched, since previous points into it.
        // With addCorrectAnswers set, the scheduler gets false for the correct flag even when the
        // answer was right.
        MistakeReviewItem next = _scheduler.record(record.question.answer, attempt.course_id, attempt.course_session_id,
                                                   record.examContentId, previous, correct && !addCorrectAnswers,
                                                   attempt.attempt, attempt.question_id, attempt.time_spent.count(),
                                                   attempt.topic_id, now);
        if (previous) {
            queue[found->second] = std::move(next);
        } else {
            // Registered before push_back, while queue.size() is still the new item's index. A
            // second record for the same question in this batch then finds the entry and updates
            // it.
            byQuestion.emplace(attempt.question_id, queue.size());
            queue.push_back(std::move(next));
        }
        changed = true;
    }
    return changed;
}

QCoro::Task<std::vector<MistakeReviewItem>> MistakeReviewQueueRepository::fetchAll() const
{
    auto read = CacheDb().fetchByKey(cacheKey(), CacheScope::user);
    const std::optional<Cache> row = co_await std::move(read);
    std::vector<MistakeReviewItem> queue = decode(row ? std::optional<QString>(row->value) : std::nullopt);
    sortByDueDate(queue);
    co_return queue;
}

QCoro::Task<std::vector<MistakeReviewItem>> MistakeReviewQueueRepository::fetchDue() const
{
    auto all = fetchAll();
    std::vector<MistakeReviewItem> queue = co_await std::move(all);
    // The clock is read after the queue has loaded, so entries that fell due during the wait are
    // included.
    co_return dueOf(std::move(queue), Clock::instance().now());
}

QCoro::Task<std::vector<QuestionAttempt>> MistakeReviewQueueRepository::fetchDueQuestionAttempts() const
{
    auto dueTask = fetchDue();
    const std::vector<MistakeReviewItem> due = co_await std::move(dueTask);
    std::vector<QuestionAttempt> attempts;
    // The queue is sorted by due date, so the limit keeps the entries that have been due longest.
    const std::size_t count = std::min<std::size_t>(due.size(), dueAttemptLimit);
    attempts.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const MistakeReviewItem &item = due[i];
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
    auto dueTask = fetchDue();
    const std::vector<MistakeReviewItem> due = co_await std::move(dueTask);
    // Counts every due entry, without dueAttemptLimit, so it can exceed the number of attempts
    // that fetchDueQuestionAttempts returns.
    co_return int(due.size());
}

QCoro::Task<void> MistakeReviewQueueRepository::recordQuestionAttempts(std::vector<MistakeReviewAttemptRecord> records,
                                                                       bool addCorrectAnswers) const
{
    if (records.empty())
        co_return;
    // Taken once, so all records of the batch are scheduled from the same moment.
    const QDateTime now = Clock::instance().now();
    // The change runs on another thread, so it captures copies of the repository, the records and
    // the time and refers to nothing in this frame.
    const MistakeReviewQueueRepository self = *this;
    // Runs on the user database's worker, inside the transaction that reads and writes the row.
    auto change = [self, records = std::move(records), addCorrectAnswers,
                   now](const std::optional<QString> &current) -> std::optional<QString> {
        std::vector<MistakeReviewItem> queue = decode(current);
        // Sorting before apply means that, of two entries for one question, the one due earlier is
        // found and updated.
        sortByDueDate(queue);
        // No change is reported as nullopt, which spares encoding an identical queue.
        if (!self.apply(queue, records, addCorrectAnswers, now))
            return std::nullopt;
        return encode(queue);
    };
    auto write = CacheDb().change(cacheKey(), CacheScope::user, std::move(change));
    co_await std::move(write);
}
