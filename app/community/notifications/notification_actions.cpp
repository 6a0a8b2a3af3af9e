/*
 * Turns the actions object of an announcement into buttons and later carries out the one that was
 * pressed. Building a button settles everything it needs, such as its address or dates, so running
 * it looks only at the stored action and not at the payload again. The forum action is the
 * exception: its target depends on the home tabs, which are worked out anew at each run.
 */
#include "notification_actions.h"

#include "core/home/home_tabs.h"
#include "core/links/url_launcher.h"
#include "core/partners/partner_params.h"
#include "core/platform/local_notifications.h"
#include "core/routes/router.h"
#include "core/state/app_state.h"
#include "content/chooser/exam_content_chooser.h"
#include "model/json/json_fields.h"
#include "model/packages/exam_content.h"
#include "model/page_args/course_performance_dto.h"

#include <QDateTime>

#include <memory>

namespace {

// A value that is no object, a missing key and a value that is no string all give an empty text,
// so callers have one case to test for their fallback.
QString textOf(const Json &object, const char *key)
{
    if (!object.is_object())
        return {};
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

QList<HomeTab> homeTabs()
{
    // Without an installed app state the package is null, and the tabs are asked for with the
    // partner settings alone.
    const AppState *state = AppState::installed();
    const Package *package = state ? state->package.get() : nullptr;
    return homeTabPages(PartnerParams::instance(), package);
}

}

std::optional<QDate> NotificationActions::parseDate(const Json &value)
{
    if (!value.is_string())
        return std::nullopt;
    const QString text = QString::fromStdString(value.get<std::string>()).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (date.isValid())
        return date;
    // Reached only when the text was not accepted as a date. The time is dropped without
    // converting between time zones: "2024-05-01T23:30:00Z" gives 1 May wherever the device is.
    const QDateTime dateTime = QDateTime::fromString(text, Qt::ISODate);
    if (dateTime.isValid())
        return dateTime.date();
    return std::nullopt;
}

QList<NotificationAction> NotificationActions::getActionButtons(const Json &actions)
{
    QList<NotificationAction> buttons;
    if (!actions.is_object())
        return buttons;
    for (auto it = actions.begin(); it != actions.end(); ++it) {
        const std::string &key = it.key();
        const Json &object = it.value();
        if (key == "forum") {
            buttons.append({ QStringLiteral("forum"), QStringLiteral("Goto Forum"), {}, {}, {} });
        } else if (key == "performance_analysis") {
            buttons.append(
                { QStringLiteral("performance_analysis"), QStringLiteral("Performance Analysis"), {}, {}, {} });
        } else if (key == "progress_report") {
            // Stands in for an absent date: parseDate gives none for a null value. It is declared
            // before the two references because they may refer to it. The contains checks must
            // stay, since reading a missing key from a const JSON object is undefined. For
            // example, {"start": "2024-05-01"} gives 1 May as the start and no end.
            const Json none;
            const Json &start = object.is_object() && object.contains("start") ? object["start"] : none;
            const Json &end = object.is_object() && object.contains("end") ? object["end"] : none;
            buttons.append({ QStringLiteral("progress_report"),
                             QStringLiteral("View Report"),
                             {},
                             parseDate(start),
                             parseDate(end) });
        } else if (key == "link") {
            const QString label = textOf(object, "label");
            // The label and the address fall back separately: {"label": "Read"} gives a button
            // "Read" that opens the edition's web site.
            QString url = textOf(object, "url");
            if (url.isEmpty())
                url = PartnerParams::instance().website();
            buttons.append({ QStringLiteral("link"), label.isEmpty() ? QStringLiteral("Visit") : label, url, {}, {} });
        }
    }
    return buttons;
}

bool NotificationActions::forumTabShown()
{
    return forumTabIndex() >= 0;
}

int NotificationActions::forumTabIndex()
{
    const QList<HomeTab> tabs = homeTabs();
    for (qsizetype i = 0; i < tabs.size(); ++i) {
        if (tabs.at(i).key == QLatin1String("forum"))
            return int(i);
    }
    // Callers use the negative value to tell that there is no Forum tab, as 0 is a valid position.
    return -1;
}

void NotificationActions::run(const NotificationAction &action)
{
    Router *router = &Router::instance();
    if (action.key == QLatin1String("forum")) {
        const int index = forumTabIndex();
        if (index >= 0)
            router->replace(QStringLiteral("/home"), index);
        else
            router->push(QStringLiteral("/forum-list-threads"));
    } else if (action.key == QLatin1String("performance_analysis")) {
        // The page can be opened only once an exam content is chosen, so the navigation sits in
        // the callback. It captures nothing and fetches the router itself, so it does not depend
        // on this call's local variables.
        ExamContentChooser::show(
            [](const ExamContent &examContent) {
                auto dto = std::make_shared<CoursePerformanceDto>();
                dto->examContentId = examContent.id;
                Router::instance().replace(QStringLiteral("course-performance-page"), QVariant::fromValue(dto));
            },
            QStringLiteral("Performance Analysis"));
    } else if (action.key == QLatin1String("progress_report")) {
        router->push(QStringLiteral("/progress-report"),
                     LocalNotifications::progressReportArgumentFor(action.start, action.end));
    } else if (action.key == QLatin1String("link")) {
        UrlLauncherAll::instance().launchUrl(action.url);
    }
}
