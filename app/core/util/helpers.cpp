#include "helpers.h"

#include "support/asset_folder.h"

#include "core/routes/router.h"
#include "core/state/app_global_provider.h"
#include "message_service.h"
#include "model/packages/exam_content.h"
#include "model/packages/package.h"
#include "model/learner/user.h"
#include "model/record_helpers.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QJSEngine>
#include <QPointer>
#include <QRegularExpression>
#include <qcoro/qcorotask.h>

void Helpers::showMessageWithGet(const QString &message)
{
    MessageService::instance()->showGlobal(message);
}

void Helpers::showMessage(const QString &message, std::function<void()> action)
{
    MessageService::instance()->showPage(message, std::move(action));
}

QString Helpers::generateReference()
{
    return ::generateReference();
}

QString Helpers::getCurrentDateTime(std::optional<QDateTime> dateTime)
{
    return currentDateTimeText(dateTime);
}

QString Helpers::dateToString(const QDateTime &dateTime)
{
    return currentDateTimeText(dateTime);
}

QUrl Helpers::assetUrl(const QString &path)
{
    const QString file = AssetFolder::filePath(path);
    return file.isEmpty() ? QUrl() : QUrl::fromLocalFile(file);
}

bool Helpers::viewExists(const QUrl &url)
{
    return url.scheme() == QLatin1String("qrc") && QFile::exists(QLatin1Char(':') + url.path());
}

bool Helpers::textAssetExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    // Assets ship as resources of the program or in the folder beside it.
    QStringList candidates { path };
    if (!path.startsWith(QLatin1Char(':')) && QDir::isRelativePath(path)) {
        candidates << QStringLiteral(":/") + path;
        const QString inAssetFolder = AssetFolder::filePath(path);
        if (!inAssetFolder.isEmpty())
            candidates << inAssetFolder;
    }
    for (const QString &candidate : candidates) {
        QFile file(candidate);
        if (file.open(QIODevice::ReadOnly))
            return true;
    }
    return false;
}

QList<int> Helpers::getIntervalList(int max, int step)
{
    QList<int> values;
    // A step below 1 would never reach max: such a call gets max alone.
    if (step > 0) {
        for (qint64 value = std::min(step, max); value <= max; value += step)
            values << int(value);
    }
    if (values.isEmpty())
        return { max };
    if (values.last() < max)
        values << max;
    return values;
}

QString Helpers::removeHtmlTags(const QString &text)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString result = text;
    return result.remove(tag);
}

void Helpers::copyToClipboard(const QString &text, const QString &message)
{
    if (auto *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
    showMessageWithGet(message.isEmpty() ? QStringLiteral("Text copied") : message);
}

double K::roundToDecimal(double value)
{
    return ::roundToDecimal(value);
}

QString K::ucfirst(const QString &text)
{
    if (text.isEmpty())
        return QString();
    return text.left(1).toUpper() + text.mid(1).toLower();
}

QString K::getSubjectIcon(const QString &subjectName)
{
    // Material icon names; the font has one style, so the outlined ones use the regular glyph.
    static const QHash<QString, QString> icons {
        { QStringLiteral("mathematics"), QStringLiteral("calculate") },
        { QStringLiteral("english"), QStringLiteral("language") },
        { QStringLiteral("french"), QStringLiteral("language") },
        { QStringLiteral("geography"), QStringLiteral("language") },
        { QStringLiteral("chemistry"), QStringLiteral("science") },
        { QStringLiteral("biology"), QStringLiteral("biotech") },
        { QStringLiteral("physics"), QStringLiteral("construction") },
        { QStringLiteral("economics"), QStringLiteral("stacked_bar_chart") },
        { QStringLiteral("literature"), QStringLiteral("menu") },
        { QStringLiteral("government"), QStringLiteral("account_balance") },
        { QStringLiteral("commerce"), QStringLiteral("shopping_cart") },
        { QStringLiteral("crk"), QStringLiteral("church") },
        { QStringLiteral("crs"), QStringLiteral("church") },
        { QStringLiteral("irk"), QStringLiteral("mosque") },
        { QStringLiteral("irs"), QStringLiteral("mosque") },
        { QStringLiteral("fine arts"), QStringLiteral("art_track") },
        { QStringLiteral("fine art"), QStringLiteral("art_track") },
        { QStringLiteral("account"), QStringLiteral("euro") },
        { QStringLiteral("igbo"), QStringLiteral("local_library") },
        { QStringLiteral("arabic"), QStringLiteral("emoji_symbols") },
        { QStringLiteral("hausa"), QStringLiteral("assignment") },
        { QStringLiteral("yoruba"), QStringLiteral("newspaper") },
        { QStringLiteral("agric sc"), QStringLiteral("agriculture") },
        { QStringLiteral("computer studies"), QStringLiteral("computer") },
        { QStringLiteral("phe"), QStringLiteral("sports_kabaddi") },
        { QStringLiteral("home economics"), QStringLiteral("food_bank") },
        { QStringLiteral("history"), QStringLiteral("history") },
        { QStringLiteral("the life changer"), QStringLiteral("book") },
        { QStringLiteral("lekki headmaster"), QStringLiteral("library_books") },
        { QStringLiteral("music"), QStringLiteral("music_note") },
    };
    return icons.value(subjectName.toLower(), QStringLiteral("menu_book"));
}

QColor ExamProps::performanceColor(double percent)
{
    if (percent < 41)
        return QColor(0xD3, 0x2F, 0x2F);
    if (percent >= 71)
        return QColor(0x38, 0x8E, 0x3C);
    return QColor(0xFF, 0x70, 0x43);
}

namespace {

QUrl &pickerPage()
{
    static QUrl page;
    return page;
}

}

void Helpers::setPackagePickerPage(const QUrl &page)
{
    pickerPage() = page;
}

QUrl Helpers::packagePickerPage()
{
    if (!pickerPage().isEmpty())
        return pickerPage();
    return QUrl(QStringLiteral("qrc:/BrightPath/Core/routes/PlaceholderPage.qml"));
}

void Helpers::goToHomePage()
{
    const bool packageActive = AppGlobalProvider::isRegistered() && AppGlobalProvider::instance().package
        && AppGlobalProvider::instance().packageSetting;
    if (!packageActive) {
        // The start-up's pages (the splash and the first-run details form) have done their work:
        // the picker takes their place, so no back arrow leads to a splash that never moves on.
        Router *router = Router::instance();
        const QString current = router->currentRouteName();
        if (current == QLatin1String("/") || current == QLatin1String("/user-details-page"))
            router->replacePage(packagePickerPage());
        else
            router->pushPage(packagePickerPage());
        return;
    }
    Router::instance()->clearAndPush(QStringLiteral("/home"));
}

namespace {

Helpers::ExamContentChooser &examContentChooser()
{
    static Helpers::ExamContentChooser chooser;
    return chooser;
}

}

void Helpers::setExamContentChooser(ExamContentChooser chooser)
{
    examContentChooser() = std::move(chooser);
}

void Helpers::showExamContentSelectDialog(ExamContentAction action, const QString &subtitle)
{
    if (examContentChooser())
        examContentChooser()(std::move(action), subtitle);
}

void Helpers::showExamContentSelectDialog(const QJSValue &action, const QString &subtitle)
{
    if (!action.isCallable())
        return;
    QJSValue callback = action;
    QPointer<Helpers> self(this);
    showExamContentSelectDialog(
        [callback, self](const ExamContent &examContent) mutable {
            QJSEngine *engine = self ? qjsEngine(self.data()) : nullptr;
            if (!engine)
                return;
            callback.call({ engine->toScriptValue(QVariant::fromValue(examContent)), QJSValue(double(examContent.id)) });
        },
        subtitle);
}

QCoro::Task<bool> Helpers::canShowReadinessScore(AppGlobalProvider *provider)
{
    const QPointer<AppGlobalProvider> state(provider);
    const std::shared_ptr<Package> package = state ? state->package : nullptr;
    if (package) {
        bool hasSubjects = false;
        try {
            const SubjectChoices subjects = co_await package->userSubjects();
            hasSubjects = !subjects.empty();
        } catch (const std::exception &) {
            // Unreadable subjects count as none: the learner is sent to the form that sets them.
        }
        if (hasSubjects)
            co_return true;
    }
    std::optional<User> learner = state ? state->activeProfile : std::nullopt;
    showMessage(QStringLiteral("Kindly update your profile with your subjects."), [learner] {
        Router::instance()->push(QStringLiteral("/user-details-page"), learner ? QVariant::fromValue(*learner) : QVariant());
    });
    co_return false;
}
