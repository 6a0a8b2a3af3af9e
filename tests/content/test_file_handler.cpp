// Content folders: path builders, the cached folder lookups, and names from content confined.
#include "await_task.h"
#include "test_registry.h"

#include "content/files/file_handler.h"
#include "core/partners/partner_edition_info.h"
#include "core/partners/partner_params.h"
#include "core/platform/platform_folders.h"
#include "model/packages/edition_info.h"
#include "storage/packages/edition_folder.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Each slot that looks up a folder makes its own FileHandler, so a path cached by an earlier
// handler does not answer. The edition tests rely on this: their rows expect a different folder
// each time.
class TestFileHandler : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Test mode moves the application data and settings locations of QStandardPaths to test
        // folders, so it has to be set before the first lookup.
        QStandardPaths::setTestModeEnabled(true);
        PartnerEditionInfo::install(); // as the start-up does
    }
    void pathBuilders();
    void zipDirIsCreatedOnceAndCached();
    void extractDirFollowsTheEditionName();
    void extractDirIsInTheEditionFolder_data();
    void extractDirIsInTheEditionFolder();
    void confinedPath_data();
    void confinedPath();
};

void TestFileHandler::pathBuilders()
{
    FileHandler::extractDir = "/docs/Bright Path/content";
    FileHandler::zipDir = "/support/content";
    // The trailing slash is part of the result: callers append relative names such as
    // questions/course_1.json directly.
    QCOMPARE(FileHandler::getCourseContentDir(5), QString("/docs/Bright Path/content/5/"));
    QCOMPARE(FileHandler::getCourseZipFile(3, 112), QString("/support/content/3/112.zip"));
}

void TestFileHandler::zipDirIsCreatedOnceAndCached()
{
    FileHandler handler;
    const QString first = awaitTask(handler.getZipDir());
    QVERIFY(first.endsWith("/content"));
    QVERIFY(QDir(first).exists());
    // Removed between the two calls, so that a second call which created the folder again would be
    // caught by the last check.
    QVERIFY(QDir(first).removeRecursively());
    // The second call answers from its cache, without asking the platform or creating anything.
    QCOMPARE(awaitTask(handler.getZipDir()), first);
    QVERIFY(!QDir(first).exists());
}

void TestFileHandler::extractDirFollowsTheEditionName()
{
    FileHandler handler;
    const QString path = awaitTask(handler.getExtractDir());
    const QString documents =
        QDir::fromNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    QCOMPARE(path, documents + '/' + PartnerParams::instance().displayName() + "/content");
    QVERIFY(QDir(path).exists());
}

namespace {

// Gives the edition whatever display name a data row asks for.
class NamedEdition final : public EditionInfo
{
public:
    explicit NamedEdition(QString name)
        : _name(std::move(name))
    {
    }
    QString displayName() const override { return _name; }

private:
    QString _name;
};

}

// The content folders live in the same edition folder as the boxes and the error log, under the
// display name made safe as a folder name.
void TestFileHandler::extractDirIsInTheEditionFolder_data()
{
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("folder");
    QTest::newRow("plain name") << "Brightpath"
                                << "Brightpath";
    QTest::newRow("spaces kept") << "Bright Path Tutors"
                                 << "Bright Path Tutors";
    QTest::newRow("colon and question mark") << "Tutors: Best?"
                                             << "Tutors_ Best_";
    QTest::newRow("slash would nest a folder") << "A/B Centre"
                                               << "A_B Centre";
    // Both trailing characters go, the blank and the dot before it; Windows does not keep them at
    // the end of a folder name.
    QTest::newRow("trailing dot and blank") << "Centre. "
                                            << "Centre";
    // Windows reserves CON for a device, so no folder can have that name; the added underscore
    // makes it an ordinary one.
    QTest::newRow("reserved device name") << "CON"
                                          << "CON_";
}

void TestFileHandler::extractDirIsInTheEditionFolder()
{
    QFETCH(QString, displayName);
    QFETCH(QString, folder);
    const NamedEdition edition(displayName);
    // The instance is a pointer to this local object, so it must be replaced before the method
    // returns.
    EditionInfo::setInstance(&edition);
    FileHandler handler;
    const QString path = awaitTask(handler.getExtractDir());
    const QString editionFolder = PlatformFolders::editionFolder();
    // Put back before the first check: a failed QCOMPARE returns at once and would leave the
    // instance pointing to a destroyed edition. That is why both paths are fetched above.
    PartnerEditionInfo::install();

    const QString documents =
        QDir::fromNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    QCOMPARE(path, documents + '/' + folder + "/content");
    QCOMPARE(path, editionFolder + "/content");
    QVERIFY(QDir(path).exists());
    QVERIFY(QDir(path).removeRecursively());
}

// An empty expected path means that the name is refused; otherwise the result is the cleaned path
// under /base/images.
void TestFileHandler::confinedPath_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain name") << "session12_a.png"
                                << "/base/images/session12_a.png";
    QTest::newRow("sub-folder") << "questions/course_1.json"
                                << "/base/images/questions/course_1.json";
    // The .. only cancels the a before it, so the path ends up directly in the base folder.
    QTest::newRow("inner dot-dot that stays inside") << "a/../b.png"
                                                     << "/base/images/b.png";
    QTest::newRow("climbs out") << "../secret.txt"
                                << "";
    // The first .. cancels a and the second one leaves /base/images, so a leading folder does not
    // help.
    QTest::newRow("climbs out through a folder") << "a/../../secret.txt"
                                                 << "";
    QTest::newRow("absolute") << "/etc/passwd"
                              << "";
    // The name is ..\x.png. The row expects a refusal on every platform, also where a back-slash
    // is an ordinary character in a file name.
    QTest::newRow("back-slashes") << "..\\x.png"
                                  << "";
    QTest::newRow("drive letter") << "C:/x.png"
                                  << "";
    QTest::newRow("empty") << ""
                           << "";
    // A dot stands for the base folder itself and not for anything inside it.
    QTest::newRow("dot") << "."
                         << "";
}

void TestFileHandler::confinedPath()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(FileHandler::confinedPath("/base/images", name), expected);
}

BP_TEST_GUILESS_MAIN(TestFileHandler)
#include "test_file_handler.moc"
