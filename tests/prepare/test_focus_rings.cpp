// Controls that draw their own keyboard focus: Tab reaches each and its focus shows at 3:1 in both
// themes, Space and Return do what a click does, and a click, which also gives the focus, draws
// no ring (the ring follows the keyboard's focus alone).

#include "core/theme/app_theme.h"
#include "focus_shown.h"
#include "qml_items.h"
#include "qml_view.h"
#include "test_registry.h"
#include "test_wait.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestFocusRings : public QObject
{
    Q_OBJECT

    QTemporaryDir _folder;

    // A page of the theme's background with the control ("Type { properties }") on it, room around
    // it for a ring outside its face, and a plain button before it, where the keys start.
    QString pageWith(QString control)
    {
        const QString path = _folder.filePath(QStringLiteral("FocusRingPage.qml"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        file.write(
            QStringLiteral("import QtQuick\nimport QtQuick.Controls\nimport BrightPath.Core\n"
                           "import BrightPath.Prepare\n"
                           "Rectangle {\n"
                           "    width: 480; height: 240; color: Theme.background\n"
                           "    Button { objectName: \"before\"; x: 20; y: 10; text: \"Before\" }\n"
                           "    %1\n"
                           "}\n")
                .arg(control.replace(QLatin1String(" {"), QLatin1String(" { objectName: \"control\"; x: 40; y: 80;")))
                .toUtf8());
        return QUrl::fromLocalFile(path).toString();
    }

private slots:
    void cleanup() { Theme::instance().setModeName(QStringLiteral("light")); }

    void keysShowTheFocusAClickDoesNot_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QByteArray>("pressed");
        const QList<std::pair<const char *, const char *>> controls {
            { "brand switch off", "BrandSwitch { value: false }" },
            { "brand switch on", "BrandSwitch { value: true }" },
            { "range selector tile", "SelectorTile { width: 300; label: \"Questions 1 to 20\" }" },
            { "ticked range selector tile", "SelectorTile { width: 300; ticked: true; label: \"Questions 1 to 20\" }" },
            { "subject tile",
              "CourseNavigationTile { width: 360; courseCode: \"Physics\"; courseTitle: \"Physics for "
              "UTME\"; topicsCount: 5 }" },
        };
        for (const char *mode : { "light", "dark" }) {
            for (const auto &[name, control] : controls) {
                const QByteArray pressed =
                    QByteArray(control).startsWith("BrandSwitch") ? SIGNAL(toggledTo(bool)) : SIGNAL(clicked());
                QTest::addRow("%s, %s", name, mode) << mode << control << pressed;
            }
        }
    }
    void keysShowTheFocusAClickDoesNot()
    {
        QFETCH(QString, mode);
        QFETCH(QString, control);
        QFETCH(QByteArray, pressed);
        QVERIFY(_folder.isValid());
        Theme::instance().setModeName(mode);
        QmlView view;
        QVERIFY2(view.load(pageWith(control)), qPrintable(view.errors()));
        QQuickWindow &window = view.window();
        QQuickItem *shown = view.find<QQuickItem>(QStringLiteral("control"));
        QVERIFY(shown);
        QSignalSpy presses(shown, pressed.constData());

        view.find<QQuickItem>(QStringLiteral("before"))->forceActiveFocus(Qt::TabFocusReason);
        const FocusWalk walk = tabShowingFocus(window, { QStringLiteral("control") }, QStringLiteral("control"), 3);
        QVERIFY2(walk.fault().isEmpty(), qPrintable(walk.fault()));
        QTest::keyClick(&window, Qt::Key_Space);
        QTRY_COMPARE(presses.count(), 1);
        QTest::keyClick(&window, Qt::Key_Return);
        QTRY_COMPARE(presses.count(), 2);

        // Off the control, then a click on it: it takes the focus, and draws none.
        view.find<QQuickItem>(QStringLiteral("before"))->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(clickItem(shown));
        QTRY_COMPARE(presses.count(), 3);
        QVERIFY(shown->hasActiveFocus());
        const double clicked = focusChangeContrast(window, shown);
        QVERIFY2(clicked < 1.5, qPrintable(QStringLiteral("a click draws a focus of %1:1").arg(clicked, 0, 'f', 2)));
    }
};

BP_TEST_MAIN(TestFocusRings)
#include "test_focus_rings.moc"
