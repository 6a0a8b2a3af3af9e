#include "qml_view.h"
#include "core/dialogs/dialog_service.h"
#include "core/dialogs/select_user_subjects_controller.h"
#include "core/theme/app_theme.h"
#include "model/content/course.h"
#include "support/asset_folder.h"
#include "test_registry.h"

#include <QDir>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QTest>
#include <qcoro/qcorotask.h>

// The gallery of shared components and dialogs, drawn in the light and the dark theme. The
// pictures go to <build>/gallery (for looking at the components; the test checks that each is
// drawn and differs from the page without the dialog).
class TestComponentGallery : public QObject
{
    Q_OBJECT

    QString _out;

    QString galleryUrl() const
    {
        return QUrl::fromLocalFile(qEnvironmentVariable("BP_SOURCE_DIR") + "/tests/core/components/ComponentGallery.qml").toString();
    }

private slots:
    void initTestCase()
    {
        const QString build = qEnvironmentVariable("BP_BUILD_DIR");
        QVERIFY(!build.isEmpty());
        AssetFolder::setRoot(build + "/data");
        _out = build + "/gallery";
        QVERIFY(QDir().mkpath(_out));
        SelectUserSubjectsController::setCourseSource([](qint64) -> QCoro::Task<std::vector<Course>> {
            co_return std::vector<Course> { Course(1, "English"), Course(2, "Mathematics"), Course(3, "Physics"), Course(4, "Chemistry") };
        });
    }
    void cleanupTestCase()
    {
        Theme::instance()->setMode(Theme::Light);
        AssetFolder::setRoot(QString());
        SelectUserSubjectsController::setCourseSource({});
    }

    void gallery_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("light") << int(Theme::Light);
        QTest::newRow("dark") << int(Theme::Dark);
    }
    void gallery()
    {
        QFETCH(int, mode);
        Theme::instance()->setMode(Theme::Mode(mode));
        const QString suffix = mode == Theme::Dark ? "dark" : "light";

        QmlView view;
        QVERIFY2(view.load(galleryUrl()), qPrintable(view.errors()));
        QVERIFY(waitSettled(view.root()));
        const QImage page = view.window().grabWindow();
        QVERIFY(page.save(_out + "/components-" + suffix + ".png"));

        struct Shown
        {
            QString name;
            QString url;
            QVariantMap properties;
        };
        const QList<Shown> dialogs {
            { "message", "MessageDialog.qml", { { "title", "Result saved" }, { "message", "Your result was saved on this computer. You can upload it later from the saved results." } } },
            { "confirm", "ConfirmDialog.qml", { { "title", "Delete saved result?" }, { "message", "This cannot be undone." }, { "continueLabel", "Delete result" }, { "isDestructive", true } } },
            { "loading", "LoadingDialog.qml", {} },
            { "subjects", "SelectUserSubjectsDialog.qml", { { "subjects", SelectUserSubjectsController::toList({ { "2", "Mathematics" }, { "1", "English" } }) }, { "examContentId", 1 } } },
            { "rating", "AppRatingPromptView.qml", {} },
            { "error-report", "ErrorReportDialog.qml", { { "courseCode", "MTH" }, { "questionId", 55 }, { "courseSessionId", 3 }, { "questionNo", 4 } } },
        };
        for (const Shown &shown : dialogs) {
            const int id = DialogService::instance()->openFor("qrc:/BrightPath/Core/dialogs/" + shown.url, shown.properties);
            QVERIFY(id > 0);
            // The dialog has run its entrance and stands still.
            QVariant made;
            QVERIFY(QMetaObject::invokeMethod(view.find(QStringLiteral("dialogHost")), "dialog", Q_RETURN_ARG(QVariant, made),
                                              Q_ARG(QVariant, id)));
            QPointer<QObject> dialog = made.value<QObject *>();
            QVERIFY(dialog);
            QTRY_VERIFY(dialog->property("opened").toBool());
            auto *content = dialog->property("contentItem").value<QQuickItem *>();
            QVERIFY(content && content->parentItem());
            QVERIFY(waitSettled(content->parentItem()));
            const QImage picture = view.window().grabWindow();
            QVERIFY(picture.save(_out + "/dialog-" + shown.name + "-" + suffix + ".png"));
            QVERIFY(picture != page);
            DialogService::instance()->close(id);
            QTRY_VERIFY(dialog.isNull());
        }
    }
};

BP_TEST_MAIN(TestComponentGallery)
#include "test_component_gallery.moc"
