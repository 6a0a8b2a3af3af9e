/*
 * Checks which folder AssetFolder answers for and which relative paths it accepts. Both tests
 * install a local folder through the shared setInstance() pointer, then compare the strings that
 * the static root() and filePath() give.
 */
#include "support/asset_folder.h"
#include "test_registry.h"

#include <QCoreApplication>
#include <QTest>

// The asset folder is the program's "data" folder until a program that stands elsewhere installs
// one of its own; asset paths never leave the folder in force.
class TestAssetFolder : public QObject
{
    Q_OBJECT

private slots:
    // A failed QCOMPARE returns from the test at once, so the reset stands here: the installed
    // folder is a local of the test and must not stay in force after it.
    void cleanup() { AssetFolder::setInstance(nullptr); }

    void theProgramsOwnFolderUntilOneIsInstalled()
    {
        const QString own = QCoreApplication::applicationDirPath() + QStringLiteral("/data");
        QCOMPARE(AssetFolder::root(), own);
        const AssetFolder elsewhere(QStringLiteral("/srv/assets"));
        AssetFolder::setInstance(&elsewhere);
        QCOMPARE(AssetFolder::root(), QStringLiteral("/srv/assets"));
        // The path is appended whole, even where the root already ends in "assets".
        QCOMPARE(AssetFolder::filePath(QStringLiteral("assets/json/all_packages.json")),
                 QStringLiteral("/srv/assets/assets/json/all_packages.json"));
        AssetFolder::setInstance(nullptr);
        QCOMPARE(AssetFolder::root(), own);
    }

    void pathsStayInsideTheFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << "assets/a.png"
                               << "/srv/assets/assets/a.png";
        QTest::newRow("cleaned") << "assets/x/../a.png"
                                 << "/srv/assets/assets/a.png";
        // An empty result stands for a refused path, here and in the rows below.
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("absolute") << "/etc/passwd"
                                  << "";
        // The first ".." cancels "assets", the second would step above the root to
        // /srv/etc/passwd.
        QTest::newRow("climbing out") << "assets/../../etc/passwd"
                                      << "";
        QTest::newRow("backslash") << "assets\\a.png"
                                   << "";
    }
    void pathsStayInsideTheFolder()
    {
        QFETCH(QString, path);
        QFETCH(QString, file);
        const AssetFolder folder(QStringLiteral("/srv/assets"));
        AssetFolder::setInstance(&folder);
        QCOMPARE(AssetFolder::filePath(path), file);
    }
};

BP_TEST_MAIN(TestAssetFolder)
#include "test_asset_folder.moc"
