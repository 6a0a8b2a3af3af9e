#include "core/main_lumora.h"
#include "qml_view.h"

#include <QApplication>
#include <QQuickWindow>
#include <QTest>

class TestRootView : public QObject
{
    Q_OBJECT

private slots:
    void rootViewShowsTheApplicationName()
    {
        QmlView view;
        QVERIFY2(view.load(QString::fromLatin1(kRootViewUrl)), qPrintable(view.errors()));
        auto *title = view.find(QStringLiteral("appTitle"));
        QVERIFY(title);
        QCOMPARE(title->property("text").toString(), QStringLiteral("Brightpath"));
        QVERIFY(title->property("visible").toBool());
    }

    void entryFillsTheHostWindowAndRejectsBadArguments()
    {
        QCOMPARE(mainLumora(nullptr), 1);
        const bp_entry_args noWindow { BP_APP_ABI_VERSION, nullptr, 0, nullptr, nullptr };
        QCOMPARE(mainLumora(&noWindow), 1);

        QQuickWindow window;
        window.resize(800, 600);
        const bp_entry_args args { BP_APP_ABI_VERSION, &window, 0, nullptr, nullptr };
        QCOMPARE(mainLumora(&args), 0);
        const auto children = window.contentItem()->childItems();
        QCOMPARE(children.size(), 1);
        QCOMPARE(children.first()->objectName(), QStringLiteral("splashPage"));
        QCOMPARE(children.first()->width(), 800.0);
        window.resize(640, 480);
        QTRY_COMPARE(children.first()->width(), 640.0);
    }
};

QTEST_MAIN(TestRootView)
#include "test_root_view.moc"
