#pragma once

#include "storage/database/user_db_schema.h"

#include <QList>
#include <QString>

// The shape of the built-in content database "mydatabase.db" at schema version 1: seven tables
// of plain INTEGER and TEXT columns, no indexes, no foreign keys.
namespace AssetDbSchema {

inline constexpr int version = 1;

// courses, course_sessions, instructions, passages, questions, topics, topic_groups.
const QList<TableDef> &tables();
const TableDef &table(const QString &name);

}
