// The subject tile of the subject lists: its default supporting text, and that only an enabled
// tile opens, by pointer or keys.

#include "prepare/prepare_format.h"
#include "qml_items.h"
#include "qml_view.h"
#include "test_registry.h"

#include <QSignalSpy>
#include <QTest>

// Checks the tile from two sides: the text function is called directly with counts, then the real
// QML tile is loaded and driven. Qt Test pairs the slots by name, so a _data slot fills the rows
// and its partner runs once per row. The second test loads its own view each time, so no state
// passes between rows.
class TestCourseNavigationTile : public QObject
{
    Q_OBJECT

private slots:
    void supportingText_data()
    {
        QTest::addColumn<int>("topics");
        QTest::addColumn<int>("sessions");
        QTest::addColumn<QString>("text");
        QTest::newRow("both") << 12 << 3 << "12 topics - 3 sessions";
        QTest::newRow("topics only") << 4 << 0 << "4 topics";
        QTest::newRow("sessions only") << 0 << 2 << "2 sessions";
        // Two zero counts give an empty text, with no separator left over.
        QTest::newRow("neither") << 0 << 0 << "";
    }
    void supportingText()
    {
        QFETCH(int, topics);
        QFETCH(int, sessions);
        QFETCH(QString, text);
        QCOMPARE(PrepareFormat::courseSupportingText(topics, sessions), text);
    }

    void onlyAnEnabledTileOpens_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("opened");
        // Two openings are expected when enabled, one from Return and one from the pointer; a
        // disabled tile must ignore both.
        QTest::newRow("enabled") << true << 2;
        QTest::newRow("disabled") << false << 0;
    }
    void onlyAnEnabledTileOpens()
    {
        QFETCH(bool, enabled);
        QFETCH(int, opened);
        QmlView view;
        QVERIFY2(view.load(QStringLiteral("qrc:/BrightPath/Prepare/exam_course/CourseNavigationTile.qml"),
                           { { "courseCode", "Physics" },
                             { "courseTitle", "Physics for UTME" },
                             { "topicsCount", 5 },
                             { "sessionsCount", 2 },
                             { "enabled", enabled },
                             { "width", 320 } }),
                 qPrintable(view.errors()));
        QQuickItem *tile = view.root();
        QSignalSpy clicks(tile, SIGNAL(clicked()));
        QCOMPARE(qobject_cast<QQuickItem *>(findDeep(tile, "supportingText"))->property("text").toString(),
                 QString("5 topics - 2 sessions"));
        // Key presses go to the item with active focus, so the tile asks for it before Return is
        // sent.
        tile->forceActiveFocus();
        QTest::keyClick(&view.window(), Qt::Key_Return);
        QVERIFY(clickItem(tile));
        QCOMPARE(clicks.count(), opened);
    }
};

BP_TEST_MAIN(TestCourseNavigationTile)
#include "test_course_navigation_tile.moc"
