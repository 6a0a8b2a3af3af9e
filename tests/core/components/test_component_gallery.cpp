#include "app_root.h"
#include "contrast_ratio.h"
#include "qml_items.h"
#include "qml_view.h"
#include "core/dialogs/dialog_service.h"
#include "content/chooser/select_user_subjects_controller.h"
#include "core/partners/partner_params.h"
#include "core/routes/router.h"
#include "core/theme/app_theme.h"
#include "model/content/course.h"
#include "support/asset_folder.h"
#include "test_registry.h"

#include <QDir>
#include <QImage>
#include <QJSValue>
#include <QQmlListReference>
#include <QQuickWindow>
#include <QPointer>
#include <QQuickItem>
#include <QScopeGuard>
#include <QTest>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The colour seen where top (with its alpha, times opacity) lies over an opaque colour.
QColor galleryOver(const QColor &top, double opacity, const QColor &below)
{
    const double a = top.alphaF() * opacity;
    return QColor::fromRgbF(float(top.redF() * a + below.redF() * (1 - a)),
                            float(top.greenF() * a + below.greenF() * (1 - a)),
                            float(top.blueF() * a + below.blueF() * (1 - a)));
}

// A filled rectangle that is shown and lies under the point (in scene coordinates): its colour.
std::optional<QColor> galleryFillAt(QQuickItem *item, QPointF scenePoint)
{
    if (!item || !item->isVisible() || item->opacity() <= 0 || !item->inherits("QQuickRectangle"))
        return std::nullopt;
    if (!item->contains(item->mapFromScene(scenePoint)))
        return std::nullopt;
    // A gradient paints over the colour: the colour of the gradient at the point.
    if (auto *gradient = item->property("gradient").value<QJSValue>().toQObject()) {
        QList<QPair<double, QColor>> stops;
        const QQmlListReference list(gradient, "stops");
        for (qsizetype i = 0; i < list.count(); ++i)
            stops.append(
                { list.at(i)->property("position").toDouble(), list.at(i)->property("color").value<QColor>() });
        std::sort(stops.begin(), stops.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        if (!stops.isEmpty()) {
            const QPointF local = item->mapFromScene(scenePoint);
            const bool horizontal = gradient->property("orientation").toInt() == Qt::Horizontal;
            const double t = horizontal ? local.x() / item->width() : local.y() / item->height();
            QColor seen = stops.first().second;
            for (qsizetype i = 1; i < stops.size(); ++i) {
                const auto &[p0, c0] = stops.at(i - 1);
                const auto &[p1, c1] = stops.at(i);
                if (t <= p0)
                    break;
                const double f = t >= p1 || p1 <= p0 ? 1.0 : (t - p0) / (p1 - p0);
                seen = QColor::fromRgbF(float(c0.redF() + (c1.redF() - c0.redF()) * f),
                                        float(c0.greenF() + (c1.greenF() - c0.greenF()) * f),
                                        float(c0.blueF() + (c1.blueF() - c0.blueF()) * f),
                                        float(c0.alphaF() + (c1.alphaF() - c0.alphaF()) * f));
            }
            return seen.alpha() == 0 ? std::nullopt : std::optional<QColor>(seen);
        }
    }
    const QColor color = item->property("color").value<QColor>();
    if (color.alpha() == 0)
        return std::nullopt;
    return color;
}

// What is painted under a text, nearest first: the rectangles among its parents and the
// backgrounds of the controls among them (a background item itself, or the rectangles in it),
// down to the first opaque one. The colour seen there.
std::optional<QColor> galleryBackdrop(QQuickItem *text)
{
    const QPointF centre = text->mapToScene(QPointF(text->width() / 2, text->height() / 2));
    QList<QPair<QColor, double>> layers;
    auto add = [&](QQuickItem *item) {
        if (const auto fill = galleryFillAt(item, centre)) {
            layers.append({ *fill, item->opacity() });
            return fill->alpha() == 255 && item->opacity() >= 1;
        }
        return false;
    };
    bool opaque = false;
    for (QQuickItem *item = text; item && !opaque; item = item->parentItem()) {
        if (item != text)
            opaque = add(item);
        if (opaque)
            break;
        auto *background = item->property("background").value<QQuickItem *>();
        if (!background || !background->isVisible())
            continue;
        // What a background holds lies over the background itself.
        const QList<QQuickItem *> children = background->childItems();
        for (auto it = children.crbegin(); it != children.crend() && !opaque; ++it)
            opaque = add(*it);
        if (!opaque)
            opaque = add(background);
    }
    if (!opaque)
        return std::nullopt;
    QColor seen = layers.last().first;
    for (qsizetype i = layers.size() - 2; i >= 0; --i)
        seen = galleryOver(layers.at(i).first, layers.at(i).second, seen);
    return seen;
}

// Whether a clipping parent hides the item's centre (a row scrolled out of a list's view).
bool galleryClippedAway(QQuickItem *item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    for (QQuickItem *parent = item->parentItem(); parent; parent = parent->parentItem()) {
        if (parent->clip() && !parent->contains(parent->mapFromScene(centre)))
            return true;
    }
    return false;
}

void galleryTextsIn(QQuickItem *item, QList<QQuickItem *> &texts)
{
    for (QQuickItem *child : item->childItems()) {
        if (!child->isVisible() || child->opacity() <= 0)
            continue;
        if (child->inherits("QQuickText") && !child->property("text").toString().trimmed().isEmpty())
            texts.append(child);
        galleryTextsIn(child, texts);
    }
}

void galleryButtonsIn(QQuickItem *item, QList<QQuickItem *> &buttons)
{
    for (QQuickItem *child : item->childItems()) {
        if (!child->isVisible())
            continue;
        if (child->inherits("QQuickAbstractButton"))
            buttons.append(child);
        galleryButtonsIn(child, buttons);
    }
}

} // namespace

// The gallery of shared components and dialogs, drawn in the light and the dark theme. The
// pictures go to <build>/gallery (for looking at the components; the test checks that each is
// drawn and differs from the page without the dialog).
class TestComponentGallery : public QObject
{
    Q_OBJECT

    QString _out;
    // Every edition, for measuring the dialogs in each edition's colours.
    std::vector<std::unique_ptr<PartnerParams>> _editions;

    QString galleryUrl() const
    {
        return QUrl::fromLocalFile(qEnvironmentVariable("BP_SOURCE_DIR")
                                   + "/tests/core/components/ComponentGallery.qml")
            .toString();
    }

private slots:
    void initTestCase()
    {
        const QString build = qEnvironmentVariable("BP_BUILD_DIR");
        QVERIFY(!build.isEmpty());
        AssetFolder::setRoot(build + "/data");
        _out = build + "/gallery";
        QVERIFY(QDir().mkpath(_out));
        SelectUserSubjectsController::setDefaultSources({ [](qint64) -> QCoro::Task<std::vector<Course>> {
            co_return std::vector<Course> { Course(1, "English"), Course(2, "Mathematics"), Course(3, "Physics"),
                                            Course(4, "Chemistry") };
        } });
        for (const char *code :
             { "", "brightpath", "velora", "orvaneacademy", "zentri", "calyxo", "pemberly", "NORTHGATE" })
            _editions.push_back(PartnerParams::make(QString::fromLatin1(code)));
    }
    void cleanupTestCase()
    {
        Theme::instance().setMode(Theme::Light);
        Theme::instance().setEdition(PartnerParams::instance());
        AssetFolder::setRoot(QString());
        SelectUserSubjectsController::setDefaultSources({});
    }

    // Every dialog's buttons read at 4.5:1 or more against what lies behind them, in both themes
    // and in every edition's colours (the dialogs in the application's root view, as the program
    // shows them). A disabled button, or one scrolled out of view, is left out.
    void dialogButtonsContrast_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QVariantMap>("properties");
        const QVariantList examRows { QVariantMap {
            { "examContentId", 1 }, { "badge", "U" }, { "examName", "UTME" }, { "detail", "4 subjects" } } };
        const QList<std::pair<QString, QVariantMap>> dialogs {
            { "Core/dialogs/MessageDialog.qml",
              { { "title", "Result saved" }, { "message", "Saved on this computer." }, { "cancelLabel", "Close" } } },
            { "Core/dialogs/ConfirmDialog.qml",
              { { "title", "Delete saved result?" },
                { "message", "This cannot be undone." },
                { "continueLabel", "Delete result" },
                { "isDestructive", true } } },
            { "Core/dialogs/ConfirmDialog.qml",
              { { "title", "Switch package?" },
                { "message", "Your progress stays." },
                { "continueLabel", "Switch package" } } },
            { "Content/chooser/SelectUserSubjectsDialog.qml",
              { { "subjects", SelectUserSubjectsController::toList({ { "2", "Mathematics" }, { "1", "English" } }) },
                { "examContentId", 1 } } },
            { "Core/dialogs/AppRatingPromptView.qml", {} },
            { "Core/dialogs/ErrorReportDialog.qml",
              { { "courseCode", "MTH" }, { "questionId", 55 }, { "courseSessionId", 3 }, { "questionNo", 4 } } },
            { "Core/dialogs/DatePickerDialog.qml", {} },
            { "Exam/resume/NotifyPendingExamDialog.qml", {} },
            { "Exam/page/KeyboardSubmitDialog.qml", {} },
            { "Progress/reminders/SelectTimeDialog.qml", {} },
            { "Progress/analysis/ScorePredictionDialogue.qml", {} },
            { "Content/chooser/SelectExamContentDialog.qml",
              { { "subtitle", "Flash Card Exercise" }, { "rows", examRows } } },
            { "Content/setup/OfflineContentHelpDialog.qml", { { "bulkUrl", "https://example.org/bulk" } } },
            { "Content/updates/SubjectUpdatesDialog.qml", { { "courseCodes", QStringList { "MTH", "ENG" } } } },
            { "Prepare/courses/SelectClassDialog.qml", { { "examContentId", 1 } } },
            { "Prepare/flash_cards/SelectFlashCardSubjectDialog.qml", { { "examContentId", 1 } } },
            { "Prepare/topic_practice/RetrieveTopicQuestionsDialog.qml", { { "examContentId", 1 } } },
        };
        for (const int mode : { int(Theme::Light), int(Theme::Dark) }) {
            int n = 0;
            for (const auto &[url, properties] : dialogs) {
                const QString row = QStringLiteral("%1 %2 %3")
                                        .arg(mode == Theme::Dark ? "dark" : "light", url.section('/', -1))
                                        .arg(++n);
                QTest::newRow(qPrintable(row)) << mode << ("qrc:/BrightPath/" + url) << properties;
            }
        }
    }
    void dialogButtonsContrast()
    {
        QFETCH(int, mode);
        QFETCH(QString, url);
        QFETCH(QVariantMap, properties);
        Theme::instance().setMode(Theme::Mode(mode));
        QmlView view;
        view.window().resize(1280, 720);
        // Over a page, as the program shows its dialogs: the page follows the theme, where an empty
        // root would leave the window's light ground around a dark dialog.
        QVERIFY2(loadAppRoot(view, QStringLiteral("/about-page")), qPrintable(view.errors()));
        QVERIFY(waitSettled(Router::instance().currentItem()));
        const int id = DialogService::instance().openFor(url, properties);
        QVERIFY(id > 0);
        QPointer<QObject> dialog = hostedDialog(view.find(QStringLiteral("dialogHost")), id);
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->property("opened").toBool());
        auto *content = dialog->property("contentItem").value<QQuickItem *>();
        QVERIFY(content && content->parentItem());
        QQuickItem *popupItem = content->parentItem();
        QVERIFY(waitSettled(popupItem));

        // Under Xvfb with BP_SCREENSHOT_DIR set: a picture of the dialog for looking at.
        QVERIFY(view.shoot(QStringLiteral("dialog_contrast_%1.png")
                               .arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'))));

        // Back to the program's edition however the row ends.
        const auto restore = qScopeGuard([] { Theme::instance().setEdition(PartnerParams::instance()); });
        QStringList poor;
        for (const auto &edition : _editions) {
            Theme::instance().setEdition(*edition);
            QVERIFY(waitSettled(popupItem));
            QList<QQuickItem *> buttons;
            galleryButtonsIn(popupItem, buttons);
            QVERIFY2(!buttons.isEmpty(), "the dialog shows no button");
            int measured = 0;
            for (QQuickItem *button : std::as_const(buttons)) {
                if (!button->isEnabled() || galleryClippedAway(button))
                    continue;
                QList<QQuickItem *> texts;
                galleryTextsIn(button, texts);
                for (QQuickItem *text : std::as_const(texts)) {
                    const auto backdrop = galleryBackdrop(text);
                    const QString name = edition->displayName() + ": " + button->objectName() + " \""
                        + text->property("text").toString() + "\"";
                    if (!backdrop) {
                        poor << name + ": nothing opaque behind it";
                        continue;
                    }
                    const QColor ink = galleryOver(text->property("color").value<QColor>(), text->opacity(), *backdrop);
                    const double ratio = measuredContrast(ink, *backdrop);
                    ++measured;
                    if (ratio < 4.5)
                        poor << QStringLiteral("%1: %2 on %3 (%4:1)")
                                    .arg(name, ink.name(), backdrop->name())
                                    .arg(ratio, 0, 'f', 2);
                }
            }
            QVERIFY(measured > 0);
        }
        DialogService::instance().close(id);
        QTRY_VERIFY(dialog.isNull());
        QVERIFY2(poor.isEmpty(), qPrintable(poor.join("; ")));
    }

    // A dialog's row under the pointer or with the keyboard focus still reads at 4.5:1: its texts
    // and icons against the row's highlight, in both themes and in every edition's colours.
    void pointedRowsContrast_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("hover");
        for (const int mode : { int(Theme::Light), int(Theme::Dark) }) {
            const char *theme = mode == Theme::Dark ? "dark" : "light";
            QTest::addRow("%s class row hovered", theme) << mode << true;
            QTest::addRow("%s class row focused", theme) << mode << false;
        }
    }
    void pointedRowsContrast()
    {
        QFETCH(int, mode);
        QFETCH(bool, hover);
        Theme::instance().setMode(Theme::Mode(mode));
        const auto restore = qScopeGuard([] { Theme::instance().setEdition(PartnerParams::instance()); });
        QmlView view;
        view.window().resize(1280, 720);
        QVERIFY2(loadAppRoot(view, QString()), qPrintable(view.errors()));
        const int id = DialogService::instance().openFor(
            QStringLiteral("qrc:/BrightPath/Prepare/courses/SelectClassDialog.qml"), { { "examContentId", 1 } });
        QVERIFY(id > 0);
        const auto close = qScopeGuard([id] { DialogService::instance().close(id); });
        QPointer<QObject> dialog = hostedDialog(view.find(QStringLiteral("dialogHost")), id);
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->property("opened").toBool());
        auto *content = dialog->property("contentItem").value<QQuickItem *>();
        QVERIFY(content);
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = itemNamed(content, QStringLiteral("classRow_0"), ItemVisibility::VisibleOnly)));
        QVERIFY(waitSettled(row));
        if (hover) {
            // As on a desktop, where the style turns hover effects on (the offscreen platform does not).
            row->setProperty("hoverEnabled", true);
            QTest::mouseMove(&view.window(), QPoint(1, 1)); // from off the row, wherever the pointer was
            QTest::mouseMove(&view.window(), row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint());
            QTRY_VERIFY(row->property("hovered").toBool());
        } else {
            row->forceActiveFocus(Qt::TabFocusReason);
            QTRY_VERIFY(row->hasActiveFocus());
        }

        QStringList poor;
        for (const auto &edition : _editions) {
            Theme::instance().setEdition(*edition);
            QVERIFY(waitSettled(row));
            QList<QQuickItem *> texts;
            galleryTextsIn(row, texts);
            QVERIFY2(texts.size() >= 2, "the row shows its class and its chevron");
            for (QQuickItem *text : std::as_const(texts)) {
                const auto backdrop = galleryBackdrop(text);
                const QString name = edition->displayName() + ": \"" + text->property("text").toString() + "\"";
                QVERIFY2(backdrop, qPrintable(name + ": nothing opaque behind it"));
                const QColor ink = galleryOver(text->property("color").value<QColor>(), text->opacity(), *backdrop);
                const double ratio = measuredContrast(ink, *backdrop);
                if (ratio < 4.5)
                    poor << QStringLiteral("%1: %2 on %3 (%4:1)")
                                .arg(name, ink.name(), backdrop->name())
                                .arg(ratio, 0, 'f', 2);
            }
        }
        QVERIFY2(poor.isEmpty(), qPrintable(poor.join("; ")));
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
        Theme::instance().setMode(Theme::Mode(mode));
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
            { "message",
              "Core/dialogs/MessageDialog.qml",
              { { "title", "Result saved" },
                { "message",
                  "Your result was saved on this computer. You can upload it later from the saved results." } } },
            { "confirm",
              "Core/dialogs/ConfirmDialog.qml",
              { { "title", "Delete saved result?" },
                { "message", "This cannot be undone." },
                { "continueLabel", "Delete result" },
                { "isDestructive", true } } },
            { "loading", "Core/dialogs/LoadingDialog.qml", {} },
            { "subjects",
              "Content/chooser/SelectUserSubjectsDialog.qml",
              { { "subjects", SelectUserSubjectsController::toList({ { "2", "Mathematics" }, { "1", "English" } }) },
                { "examContentId", 1 } } },
            { "rating", "Core/dialogs/AppRatingPromptView.qml", {} },
            { "error-report",
              "Core/dialogs/ErrorReportDialog.qml",
              { { "courseCode", "MTH" }, { "questionId", 55 }, { "courseSessionId", 3 }, { "questionNo", 4 } } },
        };
        for (const Shown &shown : dialogs) {
            const int id = DialogService::instance().openFor("qrc:/BrightPath/" + shown.url, shown.properties);
            QVERIFY(id > 0);
            // The dialog has run its entrance and stands still.
            QVariant made;
            QVERIFY(QMetaObject::invokeMethod(view.find(QStringLiteral("dialogHost")), "dialog",
                                              Q_RETURN_ARG(QVariant, made), Q_ARG(QVariant, id)));
            QPointer<QObject> dialog = made.value<QObject *>();
            QVERIFY(dialog);
            QTRY_VERIFY(dialog->property("opened").toBool());
            auto *content = dialog->property("contentItem").value<QQuickItem *>();
            QVERIFY(content && content->parentItem());
            QVERIFY(waitSettled(content->parentItem()));
            const QImage picture = view.window().grabWindow();
            QVERIFY(picture.save(_out + "/dialog-" + shown.name + "-" + suffix + ".png"));
            QVERIFY(picture != page);
            DialogService::instance().close(id);
            QTRY_VERIFY(dialog.isNull());
        }
    }
};

BP_TEST_MAIN(TestComponentGallery)
#include "test_component_gallery.moc"
