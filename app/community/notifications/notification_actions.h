#pragma once

#include "model/json/json_types.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// One button of an announcement: what its payload's action asks for.
struct NotificationAction
{
    QString key;                // "forum", "performance_analysis", "progress_report" or "link"
    QString label;              // the button's text
    QString url;                // "link": the address to open
    std::optional<QDate> start; // "progress_report": the report's dates
    std::optional<QDate> end;

    bool operator==(const NotificationAction &) const = default;
};

// The buttons of an announcement's payload actions, and what each does.
//   "forum"                "Goto Forum"            the home page on its Forum tab; where the home
//                                                  shell has no such tab, the forum page itself
//   "performance_analysis" "Performance Analysis"  the exam-content chooser, then the course
//                                                  performance page of the chosen exam content
//   "progress_report"      "View Report"           the progress report for "start" and "end"
//   "link"                 its "label" or "Visit"  its "url" (else the edition's web site),
//                                                  through the link launcher
// Any other key gives no button.
class NotificationActions
{
public:
    // The buttons, in the order of the actions object's entries.
    static QList<NotificationAction> getActionButtons(const Json &actions);
    // Whether the home shell of the running edition and active package has its Forum tab.
    static bool forumTabShown();
    // The position of the Forum tab among the home tabs (1 whenever it is shown).
    static int forumTabIndex();

    // Runs the button's action.
    static void run(const NotificationAction &action);

    // A date text of a payload as ISO 8601 (a date, optionally with a time); none when absent,
    // empty or unreadable.
    static std::optional<QDate> parseDate(const Json &value);
};
