/*
 * Describes the content database's tables once, for two uses: creating them in a file at version 0
 * and reading rows from query results. Small helpers make the columns, buildTables puts them
 * together, tables() keeps the list and table() searches it. A column changed here therefore
 * changes both the created table and how its rows are read.
 */
#include "asset_db_schema.h"

#include "model/json/json_fields.h"
#include "support/errors.h"

namespace {

ColumnDef idColumn()
{
    return { QStringLiteral("id"), SqlKind::Integer, false, std::nullopt, QStringLiteral("PRIMARY KEY AUTOINCREMENT") };
}

// Columns accept NULL unless the caller passes false, as the required links exam_content_id and
// course_session_id do in some tables.
ColumnDef integer(const char *name, bool nullable = true)
{
    return { QString::fromLatin1(name), SqlKind::Integer, nullable, std::nullopt, {} };
}

ColumnDef text(const char *name)
{
    return { QString::fromLatin1(name), SqlKind::Text, true, std::nullopt, {} };
}

QList<TableDef> buildTables()
{
    // A file already at version 1 is used as it stands, so an edit here does not alter its tables.
    // The names "from", "to" and "order" are SQL keywords and need quotes in any condition.
    return {
        { QStringLiteral("courses"),
          { idColumn(), integer("exam_content_id", false), text("course_title"), text("course_code"),
            text("description"), text("syllabus"), integer("topics_count"), integer("sessions_count") } },
        { QStringLiteral("course_sessions"),
          { idColumn(), integer("course_id", false), text("session"), text("general_instructions"),
            integer("file_version"), text("file_path"), text("video_link"), integer("questions_count") } },
        { QStringLiteral("instructions"),
          { idColumn(), integer("from"), integer("to"), text("instruction"), integer("course_id"),
            integer("course_session_id") } },
        { QStringLiteral("passages"),
          { idColumn(), integer("from"), integer("to"), text("passage"), integer("course_id"),
            integer("course_session_id") } },
        { QStringLiteral("questions"),
          { idColumn(), integer("course_session_id", false), integer("topic_id"), text("question"),
            integer("question_no"), text("option_a"), text("option_b"), text("option_c"), text("option_d"),
            text("option_e"), text("answer"), text("answer_meta"), text("video_link") } },
        { QStringLiteral("topics"),
          { idColumn(), integer("course_id"), integer("topic_group_id"), integer("order"), text("title"),
            integer("questions_count"), text("description"), text("content") } },
        { QStringLiteral("topic_groups"),
          { idColumn(), integer("course_id"), integer("topics_count"), integer("order"), text("title"),
            text("description") } },
    };
}

}

const QList<TableDef> &AssetDbSchema::tables()
{
    // Built at the first call and kept until the process ends, so references handed out by table()
    // stay valid.
    static const QList<TableDef> all = buildTables();
    return all;
}

const TableDef &AssetDbSchema::table(const QString &name)
{
    // The match is exact and case-sensitive: "topics" is found, "Topics" throws.
    for (const TableDef &t : tables())
        if (t.name == name)
            return t;
    throw DatabaseError(QStringLiteral("Unknown table %1").arg(name));
}
