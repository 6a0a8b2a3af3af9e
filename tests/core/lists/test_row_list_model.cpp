/*
 * Checks the rows of RowListModel together with the signals it sends, because a view learns of
 * changes through those signals alone. Each test builds its own list, attaches its spies before
 * the change they count, and reads the result back by role name or as a whole row.
 */
#include "core/lists/row_list_model.h"
#include "test_registry.h"

#include <QSignalSpy>
#include <QTest>

// The list of plain rows that pages show: rows are maps by role name; it tells a list not read
// yet from an empty answer, and a change to one row reports that row and its roles alone.
class TestRowListModel : public QObject
{
    Q_OBJECT

    static QVariant value(const RowListModel &list, int row, const char *role)
    {
        // roleNames() maps numbers to names, so key() searches it backwards. A name the list does
        // not have would give role 0, which is Qt::DisplayRole.
        return list.data(list.index(row), list.roleNames().key(role));
    }

private slots:
    void anEmptyAnswerIsLoaded()
    {
        RowListModel list({ "title", "topic" });
        QSignalSpy loaded(&list, &RowListModel::loadedChanged);
        QSignalSpy count(&list, &RowListModel::countChanged);
        QVERIFY(!list.loaded());
        // An empty answer still turns loaded to true, but the count goes from 0 to 0 and is not
        // reported.
        list.setRows({});
        QVERIFY(list.loaded());
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(count.size(), 0);
        list.setRows({ { { QStringLiteral("title"), QStringLiteral("A") } } });
        // The second answer finds the list loaded already, so only the count, now 1, is reported.
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(count.size(), 1);
        QCOMPARE(value(list, 0, "title").toString(), QStringLiteral("A"));
        // The role exists but the row has no such key: the value is invalid, not an empty text.
        QVERIFY(!value(list, 0, "topic").isValid());
        QCOMPARE(list.get(0).value(QStringLiteral("title")).toString(), QStringLiteral("A"));
        // An index past the end or below zero gives an empty map.
        QVERIFY(list.get(1).isEmpty());
        QVERIFY(list.get(-1).isEmpty());
    }

    void aChangedRowIsReportedAlone()
    {
        RowListModel list({ "title", "liked" });
        list.setRows({ { { QStringLiteral("title"), QStringLiteral("A") }, { QStringLiteral("liked"), false } },
                       { { QStringLiteral("title"), QStringLiteral("B") }, { QStringLiteral("liked"), false } } });
        QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
        // "note" is not a role of this list: it is stored in the row, but the signal names only
        // "liked".
        list.update(1, { { QStringLiteral("liked"), true }, { QStringLiteral("note"), QStringLiteral("kept") } });
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed[0][0].toModelIndex().row(), 1);
        QCOMPARE(changed[0][1].toModelIndex().row(), 1);
        QCOMPARE(changed[0][2].value<QList<int>>(), QList<int> { list.roleNames().key("liked") });
        QVERIFY(value(list, 1, "liked").toBool());
        QCOMPARE(list.row(1).value(QStringLiteral("note")).toString(), QStringLiteral("kept"));
        // The list has rows 0 and 1, so an update of row 2 is ignored without a signal.
        list.update(2, { { QStringLiteral("liked"), true } });
        QCOMPARE(changed.size(), 1);
    }

    void aRoleSetForEveryRowReportsTheRowsItChanged()
    {
        RowListModel list({ "title", "active" });
        list.setRows({ { { QStringLiteral("title"), QStringLiteral("A") }, { QStringLiteral("active"), false } },
                       { { QStringLiteral("title"), QStringLiteral("B") }, { QStringLiteral("active"), true } } });
        QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
        // The function gives the new value for each row. B is active already and A is not, so
        // nothing changes and nothing is reported.
        list.update("active", [](const QVariantMap &row) { return row.value(QStringLiteral("title")) == "B"; });
        QCOMPARE(changed.size(), 0);
        // Now A turns true and B turns false, which gives one signal for each of the two rows.
        list.update("active", [](const QVariantMap &row) { return row.value(QStringLiteral("title")) == "A"; });
        QCOMPARE(changed.size(), 2);
        QVERIFY(value(list, 0, "active").toBool());
        QVERIFY(!value(list, 1, "active").toBool());
    }

    void anAppendedRowComesLast()
    {
        RowListModel list({ "title" });
        QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
        QSignalSpy count(&list, &RowListModel::countChanged);
        list.append({ { QStringLiteral("title"), QStringLiteral("A") } });
        list.append({ { QStringLiteral("title"), QStringLiteral("B") } });
        QCOMPARE(list.count(), 2);
        QCOMPARE(inserted.size(), 2);
        // Argument 1 of rowsInserted is the first new index: the second append lands at 1, behind
        // the row at 0.
        QCOMPARE(inserted[1][1].toInt(), 1);
        QCOMPARE(count.size(), 2);
        QCOMPARE(value(list, 1, "title").toString(), QStringLiteral("B"));
    }
};

BP_TEST_MAIN(TestRowListModel)
#include "test_row_list_model.moc"
