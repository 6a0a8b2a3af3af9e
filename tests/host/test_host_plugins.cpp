/*
 * Checks the table kHostPlugins: its names and their order against a fixed list, and how the
 * servedBy text of a few entries begins.
 */
#include "host_plugins.h"
#include "test_registry.h"

#include <QTest>

// The desktop services keep the order the program has always registered them in, and each names
// what serves it here.
class TestHostPlugins : public QObject
{
    Q_OBJECT

private slots:
    // An entry added, removed, renamed or moved fails the comparison, so the list here changes
    // together with the table.
    void tableKeepsTheRegistrationOrder()
    {
        QStringList names;
        for (const HostPlugin &plugin : kHostPlugins) {
            names.append(QString::fromUtf8(plugin.name.data(), qsizetype(plugin.name.size())));
            QVERIFY2(!plugin.servedBy.empty(), plugin.name.data());
        }
        QCOMPARE(names,
                 (QStringList { "deep links", "push kit core", "device id", "permissions", "printing", "screen",
                                "share", "sqlite", "url launcher", "window manager" }));
    }

    // Positions count from 0 in the table's order, so 3 is "permissions"; the row name is only a
    // label and is not compared with the entry's name.
    void servedBy_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("startsWith");
        QTest::newRow("push kit core") << 1 << "none";
        QTest::newRow("device id") << 2 << "DeviceId: a keyed hash";
        QTest::newRow("permissions") << 3 << "granted";
    }

    // Only the beginning is compared, so the rest of a text can be reworded without changing its
    // row.
    void servedBy()
    {
        QFETCH(int, position);
        QFETCH(QString, startsWith);
        const std::string_view servedBy = kHostPlugins.at(size_t(position)).servedBy;
        QVERIFY2(QString::fromUtf8(servedBy.data(), qsizetype(servedBy.size())).startsWith(startsWith),
                 servedBy.data());
    }
};

BP_TEST_GUILESS_MAIN(TestHostPlugins)
#include "test_host_plugins.moc"
