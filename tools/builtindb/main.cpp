// builtindb: writes the built-in content database from its plain JSON source.
//   builtindb --source <content-src/builtin_db/builtin_db.json> --output <.../assets/content/tutorella.crypt.db>
// The JSON holds one array per table, each row an object keyed by column name. Unknown tables or
// columns fail the build, so the source cannot drift from the schema.

#include "model/json/json_fields.h"
#include "storage/assets_db/asset_db_schema.h"
#include "storage/database/sql_statement.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QTextStream>

namespace {

// Converts one JSON value to what its column takes and throws, naming row and column, when the two
// do not fit. Nothing is coerced: the text "5" fails in an integer column.
QVariant columnValue(const Json &value, const ColumnDef &column, const QString &where)
{
    if (value.is_null()) {
        if (!column.nullable)
            throw AppError(QStringLiteral("%1: %2 may not be null").arg(where, column.name));
        // Even a null carries the column's type, so the driver binds a typed NULL.
        return column.kind == SqlKind::Text ? QVariant(QMetaType(QMetaType::QString))
                                            : QVariant(QMetaType(QMetaType::LongLong));
    }
    if (column.kind == SqlKind::Text) {
        if (!value.is_string())
            throw AppError(QStringLiteral("%1: %2 must be text").arg(where, column.name));
        return QString::fromStdString(value.get<std::string>());
    }
    // Refuses 3.0 and true as well as text, since the parser keeps those apart from integers.
    if (!value.is_number_integer())
        throw AppError(QStringLiteral("%1: %2 must be an integer").arg(where, column.name));
    return QVariant(value.get<qint64>());
}

// Builds the database beside the output and moves it into place at the end, so an error while
// reading or inserting leaves the former output as it was.
void build(const QString &sourcePath, const QString &outputPath)
{
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        throw AppError(QStringLiteral("%1: cannot read").arg(sourcePath));
    const Json data = parseJson(source.readAll());
    if (!data.is_object())
        throw AppError(QStringLiteral("%1: expected an object of tables").arg(sourcePath));
    // Checked before any file is touched. The loop below walks the schema's tables and not the
    // source's, so it would pass over a misspelt table in silence.
    for (auto it = data.begin(); it != data.end(); ++it)
        AssetDbSchema::table(QString::fromStdString(it.key())); // unknown table -> error

    QDir().mkpath(QFileInfo(outputPath).absolutePath());
    const QString partial = outputPath + QStringLiteral(".part");
    // A partial file left by a failed run would be opened as an existing database, and creating
    // its tables again would fail.
    QFile::remove(partial);
    {
        // The inner scope makes this handle go away before removeDatabase() below, which requires
        // that nothing still uses the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("builtindb"));
        db.setDatabaseName(partial);
        if (!db.open())
            throw AppError(QStringLiteral("%1: cannot create").arg(partial));
        db.transaction();
        // Each table of the schema is created, even one the source does not mention, which then
        // stays empty.
        for (const TableDef &table : AssetDbSchema::tables()) {
            runSql(db, table.createStatement());
            const auto rows = data.find(table.name.toStdString());
            if (rows == data.end())
                continue;
            if (!rows->is_array())
                throw AppError(QStringLiteral("%1: expected an array of rows").arg(table.name));
            for (std::size_t i = 0; i < rows->size(); ++i) {
                const Json &row = (*rows)[i];
                const QString where = QStringLiteral("%1[%2]").arg(table.name).arg(i);
                if (!row.is_object())
                    throw AppError(QStringLiteral("%1: expected an object").arg(where));
                QStringList names;
                QVariantList values;
                // Names and values grow together, so the nth placeholder belongs to the nth
                // column. Columns the row leaves out are not in the INSERT and get the schema's
                // default or NULL.
                for (auto field = row.begin(); field != row.end(); ++field) {
                    const QString name = QString::fromStdString(field.key());
                    const ColumnDef *column = table.column(name);
                    if (!column)
                        throw AppError(QStringLiteral("%1: unknown column %2").arg(where, name));
                    names << QStringLiteral("\"%1\"").arg(name);
                    values << columnValue(field.value(), *column, where);
                }
                runSql(db,
                       QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                           .arg(table.name, names.join(QStringLiteral(", ")), sqlPlaceholders(names.size())),
                       values);
            }
        }
        // Set inside the transaction, so the version is stored together with the rows or not at
        // all.
        runSql(db, QStringLiteral("PRAGMA user_version = %1").arg(AssetDbSchema::version));
        if (!db.commit())
            throw AppError(QStringLiteral("%1: cannot commit").arg(partial));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("builtindb"));
    // QFile::rename does not replace an existing file, so the old one has to go first. If the
    // rename then fails, the finished database remains under its .part name.
    QFile::remove(outputPath);
    if (!QFile::rename(partial, outputPath))
        throw AppError(QStringLiteral("%1: cannot write").arg(outputPath));
}

}

// Exits with 2 for missing options, 1 for a failed build and 0 otherwise. The parser ends the
// program itself on --help or an unknown option.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({ QStringLiteral("source"), QStringLiteral("The JSON source."), QStringLiteral("file") });
    parser.addOption(
        { QStringLiteral("output"), QStringLiteral("The database file to write."), QStringLiteral("file") });
    parser.process(app);
    if (!parser.isSet(QStringLiteral("source")) || !parser.isSet(QStringLiteral("output"))) {
        QTextStream(stderr) << "usage: builtindb --source <json> --output <db>\n";
        return 2;
    }
    try {
        build(parser.value(QStringLiteral("source")), parser.value(QStringLiteral("output")));
    } catch (const AppError &e) {
        QTextStream(stderr) << "builtindb: " << e.message() << "\n";
        return 1;
    } catch (const std::exception &e) {
        QTextStream(stderr) << "builtindb: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
