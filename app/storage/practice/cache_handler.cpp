/*
 * Keeps course lists and performance analyses as JSON text in the cache table. Course lists are
 * global rows with one key per exam content; analyses are user-scope rows, one overall and one per
 * course, so they need an active learner. The setters serialise and replace the row, while the
 * getters parse it and return none when it is absent. A value that cannot be parsed is logged,
 * deleted and reported as absent, so the caller can treat it like a missing entry. Only course
 * lists expire by age.
 */
#include "cache_handler.h"

#include "model/json/json_fields.h"
#include "storage/storage_log.h"
#include "support/clock.h"

#include <QDebug>
#include <qcoro/qcorotask.h>

namespace {

// The key needs no learner id, since the user scope already gives each learner a separate row.
const QString performanceKey = QStringLiteral("performance_analysis");

}

CacheHandler &CacheHandler::processDefault()
{
    static CacheHandler handler;
    return handler;
}

// Exam content 12 gives "list_courses_for_exam12". Rows already stored are found only by exactly
// this text, so a change to the prefix would leave them unused in the table.
QString CacheHandler::_getCourseListKey(qint64 examContentId)
{
    return QStringLiteral("list_courses_for_exam") + QString::number(examContentId);
}

// Course 7 gives "course_performance_analysis7". Reading, writing, deleting and
// performanceAnalysisKeys all build the key here, so they cannot drift apart.
QString CacheHandler::_getCoursePerformanceKey(qint64 courseId)
{
    return QStringLiteral("course_performance_analysis") + QString::number(courseId);
}

// Removes a row whose content could not be used. Row and reason are taken by value, so the
// coroutine has its own copies while it waits.
QCoro::Task<> CacheHandler::_dropUnreadable(Cache row, CacheScope scope, QString reason)
{
    qCWarning(lcStorage).noquote() << "cache: unreadable value of" << row.key << "dropped:" << reason;
    // Without an id the row cannot be addressed, so it is only logged.
    if (!row.id)
        co_return;
    try {
        // Passes the value that was read, so that a newer value written since then is not deleted.
        auto task = CacheDb().deleteUnreadable(*row.id, row.value, scope);
        co_await std::move(task);
    } catch (const std::exception &e) {
        // A failed deletion is only logged: the reader has already decided to return none and must
        // not fail because of the clean-up.
        qCWarning(lcStorage).noquote() << "cache: could not delete" << row.key << ":" << e.what();
    }
}

// Writing also renews updated_at, so the age that getCoursesList checks starts again from zero.
QCoro::Task<> CacheHandler::setCourseList(qint64 examContentId, std::vector<Course> courses)
{
    const QString value = QString::fromUtf8(jsonText(jsonfields::writeValue(courses)));
    auto task = CacheDb().create(Cache(_getCourseListKey(examContentId), value), CacheScope::global);
    co_await std::move(task);
}

// Gives none for a missing, outdated or unreadable list and also when the database read fails, so
// these cases look the same to the caller. _getAnalysis differs here: its database errors reach
// the caller.
QCoro::Task<std::optional<std::vector<Course>>> CacheHandler::getCoursesList(qint64 examContentId)
{
    const QString key = _getCourseListKey(examContentId);
    std::optional<Cache> row;
    try {
        auto task = CacheDb().fetchByKey(key, CacheScope::global);
        row = co_await std::move(task);
    } catch (const std::exception &e) {
        qCWarning(lcStorage).noquote() << "cache: reading" << key << "failed:" << e.what();
        co_return std::nullopt;
    }
    if (!row)
        co_return std::nullopt;

    const QDateTime now = Clock::instance().now();
    // A row without updated_at counts as written now and so has age 0. The list is then served,
    // not refused.
    QDateTime writtenAt = now;
    if (row->updated_at) {
        writtenAt = QDateTime::fromString(*row->updated_at, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!writtenAt.isValid()) {
            {
                auto drop = _dropUnreadable(*row, CacheScope::global, QStringLiteral("unreadable updated_at"));
                co_await std::move(drop);
            }
            co_return std::nullopt;
        }
    }
    // Whole days, truncated toward zero: served for 7 whole days, refused from the eighth.
    const qint64 ageDays = writtenAt.msecsTo(now) / (qint64(86400) * 1000);
    // An age of 7 days and 23 hours is cut to 7. A time stamp 30 hours ahead of the clock gives -1
    // and passes too. An outdated row is not deleted here; the next setCourseList replaces it.
    if (ageDays > courseListMaxAgeDays)
        co_return std::nullopt;

    std::optional<std::vector<Course>> courses;
    // The error text is kept for use after the handler, because co_await is not allowed inside a
    // catch block.
    QString failure;
    try {
        courses = jsonfields::readValue<std::vector<Course>>(parseJson(row->value), key);
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!failure.isEmpty()) {
        {
            auto drop = _dropUnreadable(*row, CacheScope::global, failure);
            co_await std::move(drop);
        }
        co_return std::nullopt;
    }
    co_return courses;
}

// The result is not looked at, so deleting a list that was never stored is not an error.
QCoro::Task<> CacheHandler::deleteCourseList(qint64 examContentId)
{
    auto task = CacheDb().deleteByKey(_getCourseListKey(examContentId), CacheScope::global);
    co_await std::move(task);
}

QCoro::Task<> CacheHandler::_setAnalysis(QString key, IdMap<UserPerformance> analysis)
{
    const QString value = QString::fromUtf8(jsonText(jsonfields::writeValue(analysis)));
    auto task = CacheDb().create(Cache(key, value), CacheScope::user);
    co_await std::move(task);
}

// No age check is made: an analysis is served until it is replaced or deleted. The key also goes
// to readValue along with the parsed JSON.
QCoro::Task<std::optional<IdMap<UserPerformance>>> CacheHandler::_getAnalysis(QString key)
{
    auto task = CacheDb().fetchByKey(key, CacheScope::user);
    const std::optional<Cache> row = co_await std::move(task);
    if (!row)
        co_return std::nullopt;
    std::optional<IdMap<UserPerformance>> analysis;
    // As in getCoursesList, the error is noted in the handler and the row is dropped afterwards,
    // where waiting is possible.
    QString failure;
    try {
        analysis = jsonfields::readValue<IdMap<UserPerformance>>(parseJson(row->value), key);
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!failure.isEmpty()) {
        {
            auto drop = _dropUnreadable(*row, CacheScope::user, failure);
            co_await std::move(drop);
        }
        co_return std::nullopt;
    }
    co_return analysis;
}

QCoro::Task<> CacheHandler::setPerformanceAnalysis(IdMap<UserPerformance> analysis)
{
    auto task = _setAnalysis(performanceKey, std::move(analysis));
    co_await std::move(task);
}

QCoro::Task<std::optional<IdMap<UserPerformance>>> CacheHandler::getPerformanceAnalysis()
{
    auto task = _getAnalysis(performanceKey);
    auto analysis = co_await std::move(task);
    co_return analysis;
}

// Affects only the overall analysis of the active learner; the analyses of single courses have
// their own keys and stay.
QCoro::Task<> CacheHandler::deletePerformanceAnalysis()
{
    auto task = CacheDb().deleteByKey(performanceKey, CacheScope::user);
    co_await std::move(task);
}

QCoro::Task<> CacheHandler::setCoursePerformanceAnalysis(qint64 courseId, IdMap<UserPerformance> analysis)
{
    auto task = _setAnalysis(_getCoursePerformanceKey(courseId), std::move(analysis));
    co_await std::move(task);
}

QCoro::Task<std::optional<IdMap<UserPerformance>>> CacheHandler::getCoursePerformanceAnalysis(qint64 courseId)
{
    auto task = _getAnalysis(_getCoursePerformanceKey(courseId));
    auto analysis = co_await std::move(task);
    co_return analysis;
}

QCoro::Task<> CacheHandler::deleteCoursePerformanceAnalysis(qint64 courseId)
{
    auto task = CacheDb().deleteByKey(_getCoursePerformanceKey(courseId), CacheScope::user);
    co_await std::move(task);
}

// Course ids 3 and 8 give three keys: the overall one, then those of course 3 and course 8. An
// empty list still gives the overall key, and a repeated id gives a repeated key.
QStringList CacheHandler::performanceAnalysisKeys(const std::vector<qint64> &courseIds)
{
    QStringList keys { performanceKey };
    for (const qint64 courseId : courseIds)
        keys << _getCoursePerformanceKey(courseId);
    return keys;
}
