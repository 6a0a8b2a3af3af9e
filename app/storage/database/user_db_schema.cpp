/*
 * Describes the tables and indexes of the user database as data and turns that data into SQL text.
 * The table list is built once, at the first call, and lookups hand out references into it.
 * Database creation runs the statements made from the list, the upgrade steps reuse parts of it,
 * and the storage code looks up column kinds in it when binding values. A change here reaches
 * existing files only through an upgrade step, because the statements skip tables and indexes that
 * already exist.
 */
#include "user_db_schema.h"

#include "model/json/json_fields.h"
#include "support/errors.h"

namespace {

// Gives "id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT. The type must be exactly INTEGER for
// SQLite to assign the ids itself, and AUTOINCREMENT keeps ids of deleted rows from being used
// again, so a higher id is a later insert. Queries that sort by id to get the newest row rely on
// this.
ColumnDef idColumn()
{
    return { QStringLiteral("id"), SqlKind::Integer, false, std::nullopt, QStringLiteral("PRIMARY KEY AUTOINCREMENT") };
}

// The short form describes a nullable column without default: col("title", K::Text) becomes
// "title" TEXT NULL. Defaults can only be whole numbers.
ColumnDef col(const char *name, SqlKind kind, bool nullable = true, std::optional<int> def = std::nullopt,
              QString constraint = {})
{
    return { QString::fromLatin1(name), kind, nullable, def, std::move(constraint) };
}

// SQLite has no boolean type and an INTEGER column takes other numbers too, so the constraint
// limits the flag to 0 and 1. The name must be that of the column it is attached to:
// "is_evaluated" gives CHECK ("is_evaluated" IN (0, 1)).
QString checkZeroOne(const char *name)
{
    return QStringLiteral("CHECK (\"%1\" IN (0, 1))").arg(QLatin1String(name));
}

// The list order is the creation order, and the column order is that of a newly created table. A
// new or changed column also needs a higher version and a step in UserDatabase::_upgrade, as
// uploaded_at has for files below version 6; otherwise existing files would lack it.
QList<TableDef> buildTables()
{
    using K = SqlKind;
    // local_user_id is nullable in the eight owner tables, because the upgrade adds it to filled
    // tables and later clears it for some cache rows. mistake_review_entry was never without an
    // owner and so requires one; app_notification has none.
    return {
        { QStringLiteral("app_notification"),
          { idColumn(), col("title", K::Text), col("message", K::Text), col("thumbnail", K::Text),
            col("payload", K::Text), col("created_at", K::Text), col("viewed_at", K::Text) } },
        { QStringLiteral("bookmarked_question"),
          { idColumn(), col("local_user_id", K::Text), col("exam_content_id", K::Integer), col("question", K::Text),
            col("topic", K::Text), col("course_id", K::Integer), col("course_session_id", K::Integer),
            col("question_id", K::Integer), col("question_no", K::Integer), col("course_code", K::Text),
            col("session", K::Text), col("created_at", K::Text) } },
        { QStringLiteral("exam_result"),
          { idColumn(), col("local_user_id", K::Text), col("event_id", K::Integer), col("username", K::Text),
            col("mode", K::Text), col("reference", K::Text), col("exam_no", K::Text),
            col("exam_content_id", K::Integer), col("exam_type", K::Text), col("duration", K::Integer),
            col("score", K::Integer), col("num_of_courses", K::Integer), col("is_uploaded", K::Integer, false, 0),
            col("uploaded_at", K::Text), col("score_percent", K::Real),
            col("show_result", K::Boolean, false, 1, checkZeroOne("show_result")), col("created_at", K::Text) } },
        { QStringLiteral("exam_course_result"),
          { idColumn(), col("local_user_id", K::Text), col("title", K::Text), col("course_id", K::Integer),
            col("course_session_id", K::Integer), col("exam_reference", K::Text), col("reference", K::Text),
            col("score", K::Integer), col("num_of_questions", K::Integer), col("visited", K::Integer),
            col("attempted", K::Integer), col("time_spent", K::Integer), col("topic_results", K::Text),
            col("question_activities", K::Text), col("created_at", K::Text) } },
        { QStringLiteral("question_attempt"),
          { idColumn(), col("local_user_id", K::Text), col("course_id", K::Integer),
            col("course_session_id", K::Integer), col("question_id", K::Integer), col("topic_id", K::Integer),
            col("time_spent", K::Integer, false, 0), col("attempt", K::Text), col("is_correct", K::Integer),
            col("created_at", K::Text), col("updated_at", K::Text) } },
        { QStringLiteral("streak"),
          { idColumn(), col("local_user_id", K::Text), col("practice_type", K::Text, false),
            col("date_reference", K::Text, false), col("batch_reference", K::Text, false), col("created_at", K::Text),
            col("updated_at", K::Text) } },
        { QStringLiteral("streak_count"),
          { idColumn(), col("local_user_id", K::Text), col("count", K::Integer), col("active", K::Integer, false, 1),
            col("start_date", K::Text, false), col("end_date", K::Text, false), col("batch_reference", K::Text, false),
            col("created_at", K::Text), col("updated_at", K::Text) } },
        { QStringLiteral("cache"),
          { idColumn(), col("local_user_id", K::Text), col("key", K::Text, false), col("value", K::Text, false),
            col("created_at", K::Text), col("updated_at", K::Text) } },
        { QStringLiteral("theory_exam_result"),
          { idColumn(), col("local_user_id", K::Text), col("event_id", K::Integer), col("username", K::Text),
            col("reference", K::Text), col("exam_content_id", K::Integer), col("course_id", K::Integer),
            col("course_session_id", K::Integer), col("course_code", K::Text), col("duration", K::Integer),
            col("time_spent", K::Integer), col("score", K::Real), col("score_percent", K::Real),
            col("num_of_questions", K::Integer), col("question_activities", K::Text),
            col("is_evaluated", K::Boolean, false, 0, checkZeroOne("is_evaluated")), col("created_at", K::Text) } },
        // One entry of a learner's mistake-review queue per row: the entry's JSON and the instant
        // (ms since the epoch) it is next due; none for an entry kept unread.
        { QStringLiteral("mistake_review_entry"),
          { idColumn(), col("local_user_id", K::Text, false), col("question_id", K::Integer),
            col("next_review_at", K::Integer), col("entry", K::Text, false) } },
    };
}

// Integer and Boolean share one SQL type; the difference lives on only in ColumnDef::kind, which
// code binding values can consult.
QString sqlType(SqlKind kind)
{
    switch (kind) {
    case SqlKind::Integer:
    case SqlKind::Boolean:
        return QStringLiteral("INTEGER");
    case SqlKind::Text:
        return QStringLiteral("TEXT");
    case SqlKind::Real:
        return QStringLiteral("REAL");
    }
    // Reached only by a value outside the four kinds. With no default case, compilers can warn
    // when a new kind is not handled.
    return {};
}

}

// Serves both CREATE TABLE and the ALTER TABLE steps, so a column is spelled the same in each. For
// is_evaluated the result is "is_evaluated" INTEGER NOT NULL DEFAULT 0 CHECK ("is_evaluated" IN
// (0, 1)).
QString ColumnDef::definition() const
{
    QString text = QStringLiteral("\"%1\" %2").arg(name, sqlType(kind));
    text += nullable ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL");
    // Tests whether a default is present, not its value, so a default of 0 is written too.
    if (defaultValue)
        text += QStringLiteral(" DEFAULT %1").arg(*defaultValue);
    if (!constraint.isEmpty())
        text += QLatin1Char(' ') + constraint;
    return text;
}

// Compares names exactly, including case, and returns null for an unknown one, so callers must
// pass a known name or check. The pointer leads into this table's own list and is valid only while
// that list is unchanged.
const ColumnDef *TableDef::column(const QString &columnName) const
{
    for (const ColumnDef &c : columns)
        if (c.name == columnName)
            return &c;
    return nullptr;
}

// With IF NOT EXISTS a table already in the file is left alone, even if its columns differ from
// the definition; this statement never upgrades a table.
QString TableDef::createStatement() const
{
    QStringList defs;
    for (const ColumnDef &c : columns)
        defs << c.definition();
    return QStringLiteral("CREATE TABLE IF NOT EXISTS \"%1\" (%2);").arg(name, defs.join(QStringLiteral(", ")));
}

const QList<TableDef> &UserDbSchema::tables()
{
    // Built once, with thread-safe initialisation, and constant afterwards, so references and
    // pointers into it stay valid while the program runs.
    static const QList<TableDef> all = buildTables();
    return all;
}

// Unlike column(), an unknown name throws, so the returned reference needs no check. The match is
// exact, including case.
const TableDef &UserDbSchema::table(const QString &name)
{
    for (const TableDef &t : tables())
        if (t.name == name)
            return t;
    throw DatabaseError(QStringLiteral("Unknown table %1").arg(name));
}

// These tables get the owner column and its backfill when a file below version 4 is upgraded.
// mistake_review_entry must stay out: it does not exist yet at that step, so altering it would
// fail, and it is created with its owner column.
const QStringList &UserDbSchema::ownerTables()
{
    static const QStringList names {
        QStringLiteral("bookmarked_question"),
        QStringLiteral("exam_result"),
        QStringLiteral("exam_course_result"),
        QStringLiteral("question_attempt"),
        QStringLiteral("streak"),
        QStringLiteral("streak_count"),
        QStringLiteral("cache"),
        QStringLiteral("theory_exam_result"),
    };
    return names;
}

// All but idx_cache_key lead with local_user_id, so they serve queries for one learner; that one
// finds cache rows by key whatever their owner. None is UNIQUE, so the database itself accepts
// duplicates, and one row per learner and reference depends on the look-up made before the insert.
// They can run only once the tables have local_user_id.
const QStringList &UserDbSchema::ownershipIndexStatements()
{
    static const QStringList statements {
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_bookmarked_question_user_question ON bookmarked_question "
                       "(local_user_id, question_id)"),
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS idx_exam_result_user_reference ON exam_result (local_user_id, reference)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_exam_result_user_content_created ON exam_result (local_user_id, "
                       "exam_content_id, created_at)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_exam_course_result_user_exam ON exam_course_result "
                       "(local_user_id, exam_reference)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_exam_course_result_user_course ON exam_course_result "
                       "(local_user_id, course_id)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_question_attempt_user_question ON question_attempt "
                       "(local_user_id, question_id)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_question_attempt_user_course ON question_attempt "
                       "(local_user_id, course_id)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_question_attempt_user_course_topic ON question_attempt "
                       "(local_user_id, course_id, topic_id)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_streak_user_date ON streak (local_user_id, date_reference)"),
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS idx_streak_count_user_batch ON streak_count (local_user_id, batch_reference)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_cache_user_key ON cache (local_user_id, key)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_cache_key ON cache (key)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_theory_exam_result_user_reference ON theory_exam_result "
                       "(local_user_id, reference)"),
    };
    return statements;
}

// Used for new files and for the upgrade from below version 7, so both get the same queue. The
// table comes first because the indexes name it. Its statement is made from the current
// definition, so a later change to that table also changes what the version 7 step creates.
const QStringList &UserDbSchema::mistakeReviewStatements()
{
    static const QStringList statements {
        table(QStringLiteral("mistake_review_entry")).createStatement(),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_mistake_review_entry_user_due ON mistake_review_entry "
                       "(local_user_id, next_review_at)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_mistake_review_entry_user_question ON mistake_review_entry "
                       "(local_user_id, question_id)"),
    };
    return statements;
}
