#include "asset_folder_fixture.h"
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
#include <QFont>
#include <QFontInfo>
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
        seen = seenOver(layers.at(i).first, layers.at(i).second, seen);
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

// The shown texts inside item that read below 4.5:1 against what lies behind them (their colour
// over their backdrop), each described with the label; a text with nothing opaque behind it too.
// Counts the texts it measured into measured when given.
QStringList galleryPoorTexts(QQuickItem *item, const QString &label, int *measured = nullptr)
{
    QStringList poor;
    QList<QQuickItem *> texts;
    galleryTextsIn(item, texts);
    if (measured)
        *measured += int(texts.size());
    for (QQuickItem *text : std::as_const(texts)) {
        const auto backdrop = galleryBackdrop(text);
        const QString name = label + " \"" + text->property("text").toString() + "\"";
        if (!backdrop) {
            poor << name + ": nothing opaque behind it";
            continue;
        }
        const QString found = poorContrast(name, text->property("color").value<QColor>(), text->opacity(), *backdrop);
        if (!found.isEmpty())
            poor << found;
    }
    return poor;
}

// The first shown item below root of that objectName, or whose objectName starts with it when it
// ends in "_" (the first of a list: "drawerEntry_"); nullptr when none is shown.
QQuickItem *galleryShownItem(QQuickItem *root, const QString &name)
{
    for (QQuickItem *child : root->childItems()) {
        if (!child->isVisible())
            continue;
        if (name.endsWith('_') ? child->objectName().startsWith(name) : child->objectName() == name)
            return child;
        if (QQuickItem *found = galleryShownItem(child, name))
            return found;
    }
    return nullptr;
}

// The dialogs of every layer with the properties they are shown with: URLs below
// "qrc:/BrightPath/".
QList<std::pair<QString, QVariantMap>> galleryDialogs()
{
    const QVariantList examRows { QVariantMap {
        { "examContentId", 1 }, { "badge", "U" }, { "examName", "UTME" }, { "detail", "4 subjects" } } };
    return {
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
        { "Progress/analysis/ScorePredictionDialog.qml", {} },
        { "Content/chooser/SelectExamContentDialog.qml",
          { { "subtitle", "Flash Card Exercise" }, { "rows", examRows } } },
        { "Content/setup/OfflineContentHelpDialog.qml", { { "bulkUrl", "https://example.org/bulk" } } },
        { "Content/updates/SubjectUpdatesDialog.qml", { { "courseCodes", QStringList { "MTH", "ENG" } } } },
        { "Prepare/courses/SelectClassDialog.qml", { { "examContentId", 1 } } },
        { "Prepare/flash_cards/SelectFlashCardSubjectDialog.qml", { { "examContentId", 1 } } },
        { "Prepare/topic_practice/RetrieveTopicQuestionsDialog.qml", { { "examContentId", 1 } } },
    };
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

    // Opens the dialog through the dialog service over the about page of the application's root
    // view, as the program shows its dialogs (the page follows the theme, where an empty root would
    // leave the window's light ground around a dark dialog), and gives the dialog's own item once
    // it is open and still; nullptr when it does not open. Sets id to the service's id of it.
    static QQuickItem *openOverAboutPage(QmlView &view, const QString &url, const QVariantMap &properties, int &id)
    {
        id = 0;
        view.window().resize(1280, 720);
        if (!loadAppRoot(view, QStringLiteral("/about-page"))) {
            qWarning() << view.errors();
            return nullptr;
        }
        if (!waitSettled(Router::instance().currentItem()))
            return nullptr;
        id = DialogService::instance().openFor(url, properties);
        QPointer<QObject> dialog = id > 0 ? hostedDialog(view.find(QStringLiteral("dialogHost")), id) : nullptr;
        if (!dialog || !QTest::qWaitFor([&] { return !dialog || dialog->property("opened").toBool(); }) || !dialog)
            return nullptr;
        auto *content = dialog->property("contentItem").value<QQuickItem *>();
        QQuickItem *popupItem = content ? content->parentItem() : nullptr;
        return popupItem && waitSettled(popupItem) ? popupItem : nullptr;
    }

private slots:
    void initTestCase()
    {
        const QString build = qEnvironmentVariable("BP_BUILD_DIR");
        QVERIFY(!build.isEmpty());
        useAssetFolder(build + "/data");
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
        useAssetFolder(QString());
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
        const QList<std::pair<QString, QVariantMap>> dialogs = galleryDialogs();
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
        int id = 0;
        QQuickItem *popupItem = openOverAboutPage(view, url, properties, id);
        QVERIFY(popupItem);
        QPointer<QObject> dialog = hostedDialog(view.find(QStringLiteral("dialogHost")), id);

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
                poor << galleryPoorTexts(button, edition->displayName() + ": " + button->objectName(), &measured);
            }
            QVERIFY(measured > 0);
        }
        DialogService::instance().close(id);
        QTRY_VERIFY(dialog.isNull());
        QVERIFY2(poor.isEmpty(), qPrintable(poor.join("; ")));
    }

    // A dialog's row under the pointer, with the keyboard focus or pressed still reads at 4.5:1:
    // its texts and icons against the row's highlight, in both themes and in every edition's
    // colours.
    void pointedRowsContrast_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("state");
        for (const int mode : { int(Theme::Light), int(Theme::Dark) }) {
            const char *theme = mode == Theme::Dark ? "dark" : "light";
            for (const char *state : { "hovered", "focused", "pressed" })
                QTest::addRow("%s class row %s", theme, state) << mode << QString::fromLatin1(state);
        }
    }
    void pointedRowsContrast()
    {
        QFETCH(int, mode);
        QFETCH(QString, state);
        Theme::instance().setMode(Theme::Mode(mode));
        const auto restore = qScopeGuard([] { Theme::instance().setEdition(PartnerParams::instance()); });
        QmlView view;
        int id = 0;
        QQuickItem *popupItem =
            openOverAboutPage(view, QStringLiteral("qrc:/BrightPath/Prepare/courses/SelectClassDialog.qml"),
                              { { "examContentId", 1 } }, id);
        const auto close = qScopeGuard([id] { DialogService::instance().close(id); });
        QVERIFY(popupItem);
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = itemNamed(popupItem, QStringLiteral("classRow_0"), ItemVisibility::VisibleOnly)));
        QVERIFY(waitSettled(row));
        const QPoint middle = row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint();
        if (state == QLatin1String("hovered")) {
            // As on a desktop, where the style turns hover effects on (the offscreen platform does not).
            row->setProperty("hoverEnabled", true);
            QTest::mouseMove(&view.window(), QPoint(1, 1)); // from off the row, wherever the pointer was
            QTest::mouseMove(&view.window(), middle);
            QTRY_VERIFY(row->property("hovered").toBool());
        } else if (state == QLatin1String("pressed")) {
            QTest::mousePress(&view.window(), Qt::LeftButton, Qt::NoModifier, middle);
            QTRY_VERIFY(row->property("pressed").toBool());
        } else {
            row->forceActiveFocus(Qt::TabFocusReason);
            QTRY_VERIFY(row->hasActiveFocus());
        }
        // A pressed row is let go off itself, so that it chooses nothing.
        const auto letGo = qScopeGuard([&] {
            if (state == QLatin1String("pressed"))
                QTest::mouseRelease(&view.window(), Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
        });

        QStringList poor;
        for (const auto &edition : _editions) {
            Theme::instance().setEdition(*edition);
            QVERIFY(waitSettled(row));
            int measured = 0;
            poor << galleryPoorTexts(row, edition->displayName() + ":", &measured);
            QVERIFY2(measured >= 2, "the row shows its class and its chevron");
        }
        QVERIFY2(poor.isEmpty(), qPrintable(poor.join("; ")));
    }

    // Every dialog's texts, its title and body among them, are drawn in the pages' typeface: a
    // dialog stands in the window's overlay, outside the pages, and takes its font from there.
    void dialogsTakeThePagesTypeface_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QVariantMap>("properties");
        int n = 0;
        for (const auto &[url, properties] : galleryDialogs())
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(url.section('/', -1)).arg(++n)))
                << ("qrc:/BrightPath/" + url) << properties;
    }
    void dialogsTakeThePagesTypeface()
    {
        QFETCH(QString, url);
        QFETCH(QVariantMap, properties);
        QmlView view;
        int id = 0;
        QQuickItem *popupItem = openOverAboutPage(view, url, properties, id);
        const auto close = qScopeGuard([id] { DialogService::instance().close(id); });
        QVERIFY(popupItem);
        QList<QQuickItem *> pageTexts;
        galleryTextsIn(Router::instance().currentItem(), pageTexts);
        QString pageFamily;
        for (QQuickItem *text : std::as_const(pageTexts)) {
            const QString family = QFontInfo(text->property("font").value<QFont>()).family();
            if (family != Theme::instance().iconFontFamilyName()) {
                pageFamily = family;
                break;
            }
        }
        QCOMPARE(pageFamily, Theme::instance().fontFamily());
        QList<QQuickItem *> texts;
        galleryTextsIn(popupItem, texts);
        QVERIFY(!texts.isEmpty());
        QStringList other;
        for (QQuickItem *text : std::as_const(texts)) {
            const QString family = QFontInfo(text->property("font").value<QFont>()).family();
            if (family != pageFamily && family != Theme::instance().iconFontFamilyName())
                other << QStringLiteral("\"%1\" in %2").arg(text->property("text").toString().left(40), family);
        }
        QVERIFY2(other.isEmpty(), qPrintable(other.join("; ")));
    }

    // The veil behind a modal dialog dims the page in both themes: what shows through it is darker
    // than the page's own background.
    void veilDimsThePage_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("light") << int(Theme::Light);
        QTest::newRow("dark") << int(Theme::Dark);
    }
    void veilDimsThePage()
    {
        QFETCH(int, mode);
        Theme::instance().setMode(Theme::Mode(mode));
        QmlView view;
        int id = 0;
        QQuickItem *popupItem =
            openOverAboutPage(view, QStringLiteral("qrc:/BrightPath/Core/dialogs/ConfirmDialog.qml"),
                              { { "title", "Change theme mode?" }, { "message", "The colours change at once." } }, id);
        const auto close = qScopeGuard([id] { DialogService::instance().close(id); });
        QVERIFY(popupItem);
        // The veil: the overlay's window-wide rectangle beside the dialog's own item.
        QQuickItem *veil = nullptr;
        for (QQuickItem *child : popupItem->parentItem()->childItems())
            if (child != popupItem && child->isVisible() && child->inherits("QQuickRectangle")
                && child->width() >= view.window().width())
                veil = child;
        QVERIFY(veil);
        QVERIFY(waitSettled(veil));
        const QColor page = Theme::instance().semantic().background;
        const QColor seen = seenOver(veil->property("color").value<QColor>(), veil->opacity(), page);
        QVERIFY(view.shoot(QStringLiteral("dialog_veil_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()))));
        QVERIFY2(measuredContrast(seen, QColor(Qt::black)) < measuredContrast(page, QColor(Qt::black)),
                 qPrintable(QStringLiteral("%1 over the page's %2 shows %3")
                                .arg(veil->property("color").value<QColor>().name(QColor::HexArgb), page.name(),
                                     seen.name())));
    }

    // A selected or pressed drawer entry or tab still reads at 4.5:1 against its
    // highlight, in both themes and in every edition's colours.
    void selectedAndPressedContrast_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("where"); // a route, or a view's file
        QTest::addColumn<QString>("name");  // the item, or the start of its name ending in "_"
        QTest::addColumn<QString>("state"); // "selected" (as shown) or "pressed"
        const QList<std::tuple<const char *, QString, QString, QString>> rows {
            { "drawer entry selected", "qrc:/BrightPath/Shell/home/SideDrawer.qml", "drawerEntry_", "selected" },
            { "drawer entry pressed", "qrc:/BrightPath/Shell/home/SideDrawer.qml", "drawerEntry_", "pressed" },
            { "contact tab selected", "/contact-us-page", "contactTab", "selected" },
            { "contact tab pressed", "/contact-us-page", "faqTab", "pressed" },
        };
        for (const int mode : { int(Theme::Light), int(Theme::Dark) })
            for (const auto &[tag, where, name, state] : rows)
                QTest::addRow("%s %s", mode == Theme::Dark ? "dark" : "light", tag) << mode << where << name << state;
    }
    void selectedAndPressedContrast()
    {
        QFETCH(int, mode);
        QFETCH(QString, where);
        QFETCH(QString, name);
        QFETCH(QString, state);
        Theme::instance().setMode(Theme::Mode(mode));
        const auto restore = qScopeGuard([] { Theme::instance().setEdition(PartnerParams::instance()); });
        QmlView view;
        view.window().resize(1280, 720);
        QQuickItem *shown = nullptr;
        if (where.startsWith('/')) {
            QVERIFY2(loadAppRoot(view, QString()), qPrintable(view.errors()));
            Router::instance().push(where);
            shown = Router::instance().currentItem();
        } else {
            QVERIFY2(view.load(where), qPrintable(view.errors()));
            shown = view.root();
        }
        QVERIFY(shown);
        QQuickItem *target = nullptr;
        QTRY_VERIFY((target = galleryShownItem(shown, name)));
        QVERIFY(waitSettled(target));
        // What the shell sets while the drawer's entry stands for the tab on show.
        if (target->property("highlighted_").isValid() && state == QLatin1String("selected"))
            target->setProperty("highlighted_", true);
        const QPoint middle = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        if (state == QLatin1String("pressed")) {
            QTest::mousePress(&view.window(), Qt::LeftButton, Qt::NoModifier, middle);
            QTRY_VERIFY(target->property("pressed").toBool());
        }
        // A pressed item is let go off itself, so that it does nothing.
        const auto letGo = qScopeGuard([&] {
            if (state == QLatin1String("pressed"))
                QTest::mouseRelease(&view.window(), Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
        });
        QStringList poor;
        for (const auto &edition : _editions) {
            Theme::instance().setEdition(*edition);
            QVERIFY(waitSettled(target));
            int measured = 0;
            poor << galleryPoorTexts(target, edition->displayName() + ":", &measured);
            QVERIFY2(measured > 0, "it shows no text");
        }
        Theme::instance().setEdition(PartnerParams::instance());
        QVERIFY(waitSettled(target));
        QVERIFY(view.shoot(
            QStringLiteral("selected_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'))));
        QVERIFY2(poor.isEmpty(), qPrintable(poor.join("; ")));
    }

    // The brand's raised button reads at 4.5:1 or more at rest, under the pointer and pressed, in
    // both themes and in every edition's colours (the teal fill read 4.09:1 under the pointer).
    void raisedButtonStatesContrast_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("state");
        for (const int mode : { int(Theme::Light), int(Theme::Dark) })
            for (const char *state : { "at rest", "hovered", "pressed" })
                QTest::addRow("%s %s", mode == Theme::Dark ? "dark" : "light", state)
                    << mode << QString::fromLatin1(state);
    }
    void raisedButtonStatesContrast()
    {
        QFETCH(int, mode);
        QFETCH(QString, state);
        Theme::instance().setMode(Theme::Mode(mode));
        const auto restore = qScopeGuard([] { Theme::instance().setEdition(PartnerParams::instance()); });
        QmlView view;
        QVERIFY2(view.load(QStringLiteral("qrc:/BrightPath/Core/components/BrandElevatedButton.qml"),
                           { { "label", "Start practice" }, { "hoverEnabled", true } }),
                 qPrintable(view.errors()));
        QQuickItem *button = view.root();
        QVERIFY(waitSettled(button));
        const QPoint middle = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
        if (state != QLatin1String("at rest")) {
            QTest::mouseMove(&view.window(), middle);
            QTRY_VERIFY(button->property("hovered").toBool());
        }
        if (state == QLatin1String("pressed")) {
            QTest::mousePress(&view.window(), Qt::LeftButton, Qt::NoModifier, middle);
            QTRY_VERIFY(button->property("pressed").toBool());
        }
        const auto letGo = qScopeGuard([&] {
            if (state == QLatin1String("pressed"))
                QTest::mouseRelease(&view.window(), Qt::LeftButton, Qt::NoModifier, middle);
        });
        QStringList poor;
        for (const auto &edition : _editions) {
            Theme::instance().setEdition(*edition);
            QVERIFY(waitSettled(button));
            int measured = 0;
            poor << galleryPoorTexts(button, edition->displayName() + ":", &measured);
            QVERIFY2(measured > 0, "it shows no text");
        }
        Theme::instance().setEdition(PartnerParams::instance());
        QVERIFY(view.shoot(QStringLiteral("raised_button_%1.png")
                               .arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'))));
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
