/*
 * Stores and reads push messages by wrapping each SQL statement in a job, handing it to the user
 * database and awaiting the outcome. Values a job needs are captured by copy, and rows come back
 * as JSON before they become records.
 */
#include "app_notification_db.h"

#include "db_connection.h"
#include "sql_statement.h"
#include "user_db_schema.h"
#include "model/json/json_fields.h"
#include "model/record_helpers.h"

#include <qcoro/qcorotask.h>

namespace {

QVariant text(const std::optional<QString> &value)
{
    return textOrNull(value);
}

}

QCoro::Task<> AppNotificationDb::create(const AppNotification &notification) const
{
    // An empty created_at counts as missing, so no row is stored with a blank date.
    const QString createdAt = notification.created_at && !notification.created_at->isEmpty() ? *notification.created_at
                                                                                             : currentDateTimeText();
    // Binding is by position, so this order must follow the column list of the INSERT below.
    const QVariantList values { notification.title, notification.message, text(notification.thumbnail),
                                text(notification.payload), createdAt };
    auto job = [values](QSqlDatabase &db) {
        runSql(db,
               QStringLiteral("INSERT INTO app_notification (title, message, thumbnail, payload, created_at) "
                              "VALUES (?, ?, ?, ?, ?)"),
               values);
    };
    auto task = DbConnection::instance().database().run(job);
    co_await std::move(task);
}

QCoro::Task<std::optional<AppNotification>> AppNotificationDb::last() const
{
    auto job = [](QSqlDatabase &db) {
        QSqlQuery q = runSql(db, QStringLiteral("SELECT * FROM app_notification ORDER BY id DESC LIMIT 1"));
        std::vector<nlohmann::ordered_json> rows = readRows(q, UserDbSchema::table(QStringLiteral("app_notification")));
        // LIMIT 1 leaves at most one row, so the front element is the whole answer and an empty
        // table gives none.
        return rows.empty() ? std::optional<nlohmann::ordered_json>() : std::optional(std::move(rows.front()));
    };
    auto task = DbConnection::instance().database().run(job);
    const std::optional<nlohmann::ordered_json> row = co_await std::move(task);
    std::optional<AppNotification> notification;
    if (row)
        notification = AppNotification::fromJson(*row);
    co_return notification;
}

QCoro::Task<qint64> AppNotificationDb::unreadNotificationCount() const
{
    auto job = [](QSqlDatabase &db) {
        QSqlQuery q = runSql(db, QStringLiteral("SELECT COUNT(*) FROM app_notification WHERE viewed_at IS NULL"));
        // COUNT(*) yields one row even for an empty table; zero is only the fallback when no row
        // can be read.
        return q.next() ? q.value(0).toLongLong() : qint64(0);
    };
    auto task = DbConnection::instance().database().run(job);
    const qint64 count = co_await std::move(task);
    co_return count;
}
