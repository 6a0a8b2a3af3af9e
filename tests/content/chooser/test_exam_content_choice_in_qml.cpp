// The exam-content chooser called from QML, in the program's root view.
#include "answering_chooser.h"
#include "app_root.h"
#include "content/chooser/exam_content_chooser.h"
#include "core/routes/route_generator.h"
#include "core/routes/router.h"
#include "model/packages/exam_content.h"
#include "qml_view.h"
#include "test_registry.h"
#include "test_routes.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QTest>

// Drives a choice from a small QML object through the chooser and back into QML, inside the loaded
// root view. The chooser's sources are replaced by ones that answer with id 3; the QML callback
// then pushes a route with the exam content and writes the id into its objectName, where the test
// reads it. The routes are set up once before the tests, while the sources are set in the test and
// reset after it.
class TestExamContentChoiceInQml : public QObject
{
    Q_OBJECT

    std::optional<TestRoutes> _standIns;

private slots:
    void initTestCase()
    {
        // The routes the caller pushes show the placeholder page.
        _standIns.emplace(QStringList { QStringLiteral("/"), QStringLiteral("/question-search-page") });
    }

    // Runs even when a check ended the test early, so sources that were given the address of a
    // local list do not stay installed.
    void cleanup() { ExamContentChooser::setDefaultSources({}); }

    // QML callers of the exam-content chooser receive the chosen exam content, ready to be a route
    // argument, and its id.
    void examContentChoiceReachesQml()
    {
        QmlView view;
        QVERIFY2(loadAppRoot(view, QString()), qPrintable(view.errors()));
        QStringList askedSubtitles;
        ExamContentChooser::setDefaultSources(answeringChooser(3, &askedSubtitles));
        QQmlComponent component(&view.engine());
        // The callback pushes the route before it sets objectName, so "chose 3" also shows that
        // the push did not throw.
        component.setData("import QtQml\n"
                          "import BrightPath.Core\n"
                          "import BrightPath.Content\n"
                          "QtObject {\n"
                          "    function choose() {\n"
                          "        ExamContentChooser.show(function(examContent, id) {\n"
                          "            Router.push('/question-search-page', examContent); objectName = 'chose ' + id\n"
                          "        }, 'Flash Card Exercise')\n"
                          "    }\n"
                          "}\n",
                          QUrl(QStringLiteral("qrc:/tests/ChoiceCaller.qml")));
        // The caller owns what create returns. Declared after the view, the object is destroyed
        // before the view's engine.
        std::unique_ptr<QObject> caller(component.create());
        QVERIFY2(caller, qPrintable(component.errorString()));
        // The call is direct and nothing waits after it, so the checks below need the whole choice
        // to finish before choose() returns.
        QVERIFY(QMetaObject::invokeMethod(caller.get(), "choose"));
        QCOMPARE(askedSubtitles, QStringList { QStringLiteral("Flash Card Exercise") });
        QCOMPARE(caller->objectName(), QStringLiteral("chose 3"));
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/question-search-page"));
        QCOMPARE(Router::instance().currentItem()->objectName(), QStringLiteral("placeholderPage"));
    }
};

BP_TEST_MAIN(TestExamContentChoiceInQml)
#include "test_exam_content_choice_in_qml.moc"
