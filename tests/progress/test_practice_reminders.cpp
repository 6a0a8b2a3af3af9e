// Weekly practice reminders: the schedule edits of the reminders page, the time dialog, the page
// itself over the real preference store, and the scheduler on fake time (one notification per
// slot, a profile switch dropping the old learner's times).
#include "one_dialog.h"
#include "screenshots.h"
#include "core/dialogs/dialog_service.h"
#include "core/init/initial_setup.h"
#include "core/platform/local_notifications.h"
#include "core/routes/router.h"
#include "core/theme/app_theme.h"
#include "core/util/message_service.h"
#include "profile_fixture.h"
#include "progress/progress_install.h"
#include "progress/reminders/handle_practice_reminder.h"
#include "progress/reminders/practice_reminder_scheduler.h"
#include "progress/reminders/practice_reminder_settings_controller.h"
#include "progress/reminders/reminder_schedule.h"
#include "progress/reminders/select_time_state.h"
#include "qml_items.h"
#include "test_registry.h"
#include "wheel_input.h"

#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>

namespace {

// Wednesday 12 March 2025, 10:15:42.
QDateTime now()
{
    // The odd 42 seconds have a purpose: rowStart() resets the hour and minute but keeps the
    // seconds, so its results in these tests must end in :42. With a round time a lost second
    // would go unnoticed.
    return QDateTime(QDate(2025, 3, 12), QTime(10, 15, 42));
}

// Builds a stored reminder whose timestamp and weekday number agree, because the same weekday
// picks the date. The time is local time. Used for schedules handed over directly, without going
// through add().
ReminderDto reminderAt(int weekday, int hour, int minute)
{
    // Counted from the fixed now(), not from the clock a test runs on. A test that starts on 16 or
    // 17 March still gets a stamp worked out from 12 March, and the scheduler has to repeat it
    // weekly from there.
    const QDate day = ReminderSchedule::nextOccurrence(weekday, now().date());
    return ReminderDto(weekday, QDateTime(day, QTime(hour, minute)).toMSecsSinceEpoch());
}

// The map as "key:HH:mm,HH:mm" per stored key, in key order.
QStringList describeReminders(const ReminderMap &map)
{
    // A key whose list is empty still gives a row, such as "1:". The expected lists can therefore
    // tell a day that was emptied from a day that was never touched, which has no row.
    QStringList rows;
    for (const auto &[key, list] : map) {
        QStringList times;
        for (const ReminderDto &reminder : list)
            times << ReminderSchedule::timeText(reminder);
        rows << key + QLatin1Char(':') + times.join(QLatin1Char(','));
    }
    return rows;
}

// Reads the times through rowReminders(), the way a row shows them, and not from the map's own
// list. This matters for key "0", which has no list of its own after an edit: its times are those
// that all seven days hold.
QStringList shownTimes(const ReminderMap &map, const QString &key)
{
    QStringList times;
    for (const ReminderDto &reminder : ReminderSchedule::rowReminders(map, key))
        times << ReminderSchedule::timeText(reminder);
    return times;
}

// Records the notifications instead of showing them, while it lives.
class NotificationLog final : public LocalNotifications
{
public:
    // Registers itself as the process-wide notification target, so declare it before the scheduler
    // that reports to it. Locals die in reverse order, and the scheduler is then gone before the
    // log.
    NotificationLog() { setInstance(this); }
    // Takes the pointer back, so that no later notification goes to a destroyed log.
    ~NotificationLog() override { setInstance(nullptr); }
    QStringList shown;

protected:
    // Joins title and body into one entry per notification, so shown.size() counts notifications
    // and a check on the end of an entry looks at the body. The third argument is not recorded.
    void present(const QString &title, const QString &body, const QString &) override { shown << title + " | " + body; }
};

}

// Qt Test runs the private slots in the order of their declaration and calls a slot once per row
// of the slot with the same name plus "_data". The router, dialog service, theme, message service
// and the shared scheduler are singletons that outlive a test, so tests that change them put them
// back or clear them before they end.
class TestPracticeReminders : public QObject
{
    Q_OBJECT

    static PracticeReminderSettingsController *settings()
    {
        // Looked up anew at each call, since a push or a back action changes the current page. The
        // result is null while no page is shown or another page is current, which is why the waits
        // test the pointer before they ask for loading().
        QQuickItem *page = Router::instance().currentItem();
        return page ? page->findChild<PracticeReminderSettingsController *>(
                   QStringLiteral("practiceReminderSettingsController"))
                    : nullptr;
    }
    // Opens the reminder settings and adds 07:00 on Mondays there, an edit not saved yet. False
    // when the page does not load or takes no edit.
    static bool openSettingsWithAnEdit()
    {
        // Needs the app root to be open already. The page reads its stored reminders
        // asynchronously, so an edit is tried only once the controller exists and has stopped
        // loading.
        Router::instance().push(QStringLiteral("/practice-reminder-settings"));
        if (!QTest::qWaitFor([] { return settings() && !settings()->loading(); }))
            return false;
        // 17 March 2025 is a Monday, matching key "1". The time travels as an ISO string with
        // milliseconds, the form addTime() takes. Its return value tells whether the edit was
        // accepted.
        return settings()->addTime(QStringLiteral("1"),
                                   QDateTime(QDate(2025, 3, 17), QTime(7, 0)).toString(Qt::ISODateWithMs));
    }
    static QQuickItem *visibleIn(QQuickItem *root, const QString &name)
    {
        // Hidden items with the same name are passed over. Callers poll the result for null to
        // learn when an item has appeared.
        return itemNamed(root, name, ItemVisibility::VisibleOnly);
    }
    static void click(QmlView &, QQuickItem *item)
    {
        // A failing QVERIFY returns from this helper only. The failure is recorded and the calling
        // test goes on with its next line.
        QVERIFY(item && item->isVisible());
        QVERIFY(clickItem(item));
    }
    static void shoot(QmlView &view, const QString &name)
    {
        QVERIFY(screenshots::save(view, name + QStringLiteral(".png")));
    }

    // The settings page in a short window, so that it has something to scroll.
    static std::unique_ptr<QmlView> openShortSettingsPage()
    {
        // Returns as soon as the route is pushed, before the page has loaded, so callers first
        // wait for settings() and loading(). The root item is given the same size as the window to
        // make the layout follow the low height of 500.
        auto view = openAppRootOnAboutPage();
        view->window().resize(1280, 500);
        view->root()->setSize(QSizeF(1280, 500));
        Router::instance().push(QStringLiteral("/practice-reminder-settings"));
        return view;
    }

private slots:
    void edits_data()
    {
        // Steps: "+key HH:mm" adds, "-key HH:mm" removes the row's reminder at that time.
        QTest::addColumn<ReminderMap>("start");
        // The steps are applied in order to a copy of "start". The other columns describe the end
        // state: "stored" in the form of describeReminders(), "allRow" as the times of the row
        // with key "0", "count" as the total over all keys, and "refused" as the number of
        // additions that returned false.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("allRow");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("refused");
        // Adding to key "0" stores one reminder under each of the keys 1 to 7 and nothing under
        // "0" itself.
        const QStringList everyDay1930 { "1:19:30", "2:19:30", "3:19:30", "4:19:30", "5:19:30", "6:19:30", "7:19:30" };
        QTest::newRow("nothing yet") << ReminderMap {} << QStringList {} << QStringList {} << QStringList {} << 0 << 0;
        QTest::newRow("19:30 on all days")
            << ReminderMap {} << QStringList { "+0 19:30" } << everyDay1930 << QStringList { "19:30" } << 7 << 0;
        // Monday keeps its key with an empty list. The time also vanishes from the all-days row,
        // because one day no longer has it, while the other six still count.
        QTest::newRow("removed from Monday only")
            << ReminderMap {} << QStringList { "+0 19:30", "-1 19:30" }
            << QStringList { "1:", "2:19:30", "3:19:30", "4:19:30", "5:19:30", "6:19:30", "7:19:30" } << QStringList {}
            << 6 << 0;
        // Seven reminders from the first step plus one on Tuesday make 8. Removing 19:30 through
        // the all-days row takes 7 away and leaves Tuesday's own 07:00, so the count is 1.
        QTest::newRow("removed from the all-days row")
            << ReminderMap {} << QStringList { "+0 19:30", "+2 07:00", "-0 19:30" }
            << QStringList { "1:", "2:07:00", "3:", "4:", "5:", "6:", "7:" } << QStringList {} << 1 << 0;
        // The second addition changes nothing and is reported as refused, so the count stays at 1.
        QTest::newRow("a time the day already holds") << ReminderMap {} << QStringList { "+2 19:30", "+2 19:30" }
                                                      << QStringList { "2:19:30" } << QStringList {} << 1 << 1;
        // Two refusals: once for all days, where no day is missing the time, and once for Thursday
        // alone, which has it from the first step.
        QTest::newRow("a time all days already hold")
            << ReminderMap {} << QStringList { "+0 19:30", "+0 19:30", "+4 19:30" } << everyDay1930
            << QStringList { "19:30" } << 7 << 2;
        // One reminder on Wednesday plus seven make 8. The all-days row lists 19:30 only, since
        // 06:00 exists on a single day.
        QTest::newRow("all days next to a day's own time")
            << ReminderMap {} << QStringList { "+3 06:00", "+0 19:30" }
            << QStringList { "1:19:30", "2:19:30", "3:06:00,19:30", "4:19:30", "5:19:30", "6:19:30", "7:19:30" }
            << QStringList { "19:30" } << 8 << 0;
        // Friday already has the time, so the all-days addition fills the six other days. It
        // counts as accepted because at least one day gained a time, and Friday does not get a
        // second copy.
        QTest::newRow("a day that already holds the time keeps one")
            << ReminderMap {} << QStringList { "+5 19:30", "+0 19:30" } << everyDay1930 << QStringList { "19:30" } << 7
            << 0;
        // Key "9" belongs to no weekday. An edit on Monday must leave it in the map, and count()
        // includes it: 1 + 1 = 2.
        QTest::newRow("a stored key no row shows stays and counts")
            << ReminderMap { { QStringLiteral("9"), { reminderAt(1, 8, 0) } } } << QStringList { "+1 09:00" }
            << QStringList { "1:09:00", "9:08:00" } << QStringList {} << 2 << 0;
    }
    void edits()
    {
        QFETCH(ReminderMap, start);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, allRow);
        QFETCH(int, count);
        QFETCH(int, refused);
        ReminderMap map = start;
        int refusals = 0;
        for (const QString &step : steps) {
            // The key is a single character at position 1 and the time starts at position 3: "+0
            // 19:30" gives key "0" and 19:30.
            const QString key = step.mid(1, 1);
            const QTime time = QTime::fromString(step.mid(3), QStringLiteral("HH:mm"));
            // The row's dialog starts on the row's next day; the chosen time keeps its seconds.
            QDateTime chosen = ReminderSchedule::rowStart(key, now());
            // For key "0" the row starts on Sunday 16 March at 00:00:42, so a step with 19:30
            // produces 19:30:42. The text in the expected lists shows hours and minutes only.
            chosen.setTime(QTime(time.hour(), time.minute(), chosen.time().second()));
            const ReminderDto reminder = ReminderDto::fromDateTime(chosen);
            if (step.startsWith(QLatin1Char('+'))) {
                // add() also gets today's date, because a time for all days has to be placed on a
                // date for each weekday. The chosen moment itself lies on one day only, the Sunday
                // for key "0".
                if (!ReminderSchedule::add(map, key, reminder, now().date()))
                    ++refusals;
            } else {
                ReminderSchedule::remove(map, key, reminder);
            }
        }
        // Compares the whole map, so a stray key or a leftover time on a day that no step named
        // fails here as well.
        QCOMPARE(describeReminders(map), stored);
        QCOMPARE(shownTimes(map, QStringLiteral("0")), allRow);
        QCOMPARE(ReminderSchedule::count(map), count);
        QCOMPARE(refusals, refused);
        // Every reminder of a day lies on that weekday.
        for (const auto &[key, list] : map)
            if (!ReminderSchedule::dayWord(key).isEmpty())
                for (const ReminderDto &reminder : list)
                    QCOMPARE(reminder.weekday, key.toLongLong());
    }

    void rowStartsOnTheNextDayOfTheRow_data()
    {
        // The expected start combines the date of the row's next day with midnight plus the
        // seconds of now().
        QTest::addColumn<QString>("key");
        QTest::addColumn<QDateTime>("start");
        // Today counts as the next occurrence of its own weekday, so the Wednesday row does not
        // jump a week ahead, although 00:00:42 has already passed at 10:15:42.
        QTest::newRow("Wednesday is today") << "3" << QDateTime(QDate(2025, 3, 12), QTime(0, 0, 42));
        QTest::newRow("Monday is next week") << "1" << QDateTime(QDate(2025, 3, 17), QTime(0, 0, 42));
        // Key "0" is no weekday of its own and takes the Sunday, four days after Wednesday 12
        // March.
        QTest::newRow("all days: the coming Sunday") << "0" << QDateTime(QDate(2025, 3, 16), QTime(0, 0, 42));
    }
    void rowStartsOnTheNextDayOfTheRow()
    {
        QFETCH(QString, key);
        QFETCH(QDateTime, start);
        QCOMPARE(ReminderSchedule::rowStart(key, now()), start);
    }

    void timeDialog_data()
    {
        // "given" is the moment the dialog starts from, and "startPeriod" and "startSlot" are what
        // it must show at once. "period" and "slot" are then chosen, and "result" is the time that
        // comes out on the same date.
        QTest::addColumn<QTime>("given");
        QTest::addColumn<QString>("startPeriod");
        QTest::addColumn<QString>("startSlot");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QTime>("result");
        // In the 12-hour form 12 AM is hour 0, not hour 12. The 42 seconds of the given time come
        // back in the result.
        QTest::newRow("12:00 AM is midnight") << QTime(0, 0, 42) << "AM"
                                              << "12:00"
                                              << "AM"
                                              << "12:00" << QTime(0, 0, 42);
        // 12 PM stays hour 12. Adding 12 to it, as for the other afternoon hours, would give 24.
        QTest::newRow("12:30 PM") << QTime(0, 0) << "AM"
                                  << "12:00"
                                  << "PM"
                                  << "12:30" << QTime(12, 30);
        // The ordinary afternoon case: 11 + 12 = 23.
        QTest::newRow("11:30 PM") << QTime(0, 0) << "AM"
                                  << "12:00"
                                  << "PM"
                                  << "11:30" << QTime(23, 30);
        // 19:30:05 matches the slot 07:30 PM even with its 5 seconds, and submitting it unchanged
        // gives back exactly the same moment.
        QTest::newRow("starts on the given half hour") << QTime(19, 30, 5) << "PM"
                                                       << "07:30"
                                                       << "PM"
                                                       << "07:30" << QTime(19, 30, 5);
        // 09:10 matches no slot, so the list starts at its first entry and not at the nearest half
        // hour. Choosing 09:00 then replaces hour and minute.
        QTest::newRow("off the half hours starts at 12:00") << QTime(9, 10) << "AM"
                                                            << "12:00"
                                                            << "AM"
                                                            << "09:00" << QTime(9, 0);
    }
    void timeDialog()
    {
        QFETCH(QTime, given);
        QFETCH(QString, startPeriod);
        QFETCH(QString, startSlot);
        QFETCH(QString, period);
        QFETCH(QString, slot);
        QFETCH(QTime, result);
        SelectTimeState state;
        // The start has to be set first: the result takes its date and seconds from it, while
        // period and slot supply only hour and minute.
        state.setStart(QDateTime(QDate(2025, 3, 16), given));
        QCOMPARE(state.period(), startPeriod);
        QCOMPARE(state.slot(), startSlot);
        state.setPeriod(period);
        state.setSlot(slot);
        QCOMPARE(state.result(), QDateTime(QDate(2025, 3, 16), result));
        // Twelve hours with two half hours each make 24 slots. The same texts serve both halves of
        // the day, and the period decides which half is meant.
        QCOMPARE(SelectTimeState::slotTexts().size(), 24);
        // The entries shown carry the period in their text, so they must change when the period
        // does.
        QCOMPARE(state.entries().first(), QStringLiteral("12:00 ") + period);
    }

    // The page, driven by clicks: "All" 07:30 PM, then saved.
    void settingsPageAddsAndSaves()
    {
        ProfileFixture fixture;
        fixture.clock.set(now());
        NotificationLog log;
        // Works on the fixture's clock through a pointer, so it is declared after the fixture and
        // is destroyed before it.
        FakeTimerFactory timers(&fixture.clock);
        auto view = openAppRootOnAboutPage();
        // Tall enough for every row and the save button.
        view->window().resize(1280, 1000);
        view->root()->setSize(QSizeF(1280, 1000));
        Router::instance().push(QStringLiteral("/practice-reminder-settings"));
        // The stored reminders arrive asynchronously. Reading the summary earlier could catch the
        // page before its data is there.
        QTRY_VERIFY(settings() && !settings()->loading());
        QQuickItem *page = Router::instance().currentItem();
        QCOMPARE(visibleIn(page, QStringLiteral("remindersSummary"))->property("text").toString(),
                 QStringLiteral("0 weekly reminder times configured"));
        // With no times stored, the bell in each row has to be the switched-off one.
        for (const QQuickItem *bell : itemsNamed(page, QStringLiteral("reminderBell")))
            QCOMPARE(bell->property("name").toString(), QStringLiteral("notifications_off"));
        // Only the two ends of the sentence are compared, which leaves the words in between free.
        QVERIFY(settings()->subtitle().startsWith(QStringLiteral("Choose when ")));
        QVERIFY(settings()->subtitle().endsWith(QStringLiteral(" should remind you to practise")));

        QQuickItem *allRow = visibleIn(page, QStringLiteral("reminderRow0"));
        QQuickItem *add = visibleIn(allRow, QStringLiteral("reminderAdd"));
        ReminderRowModel *rows = settings()->rows();
        // Row index and key agree: row 0 is the all-days row and row 7 is Sunday, as in the stored
        // keys.
        QCOMPARE(rows->data(rows->index(0), ReminderRowModel::AddTooltipRole).toString(),
                 QStringLiteral("Add reminder for all"));
        QCOMPARE(rows->data(rows->index(7), ReminderRowModel::LabelRole).toString(), QStringLiteral("Sunday"));
        click(*view, add);
        QTRY_VERIFY(DialogService::instance().isDialogOpen());
        // The service reports the dialog as open before its items can be relied on, so the time
        // box is awaited separately.
        QTRY_VERIFY(
            itemNamed(view->window().contentItem(), QStringLiteral("timeSlotBox"), ItemVisibility::VisibleOnly));
        QQuickItem *overlay = view->window().contentItem();
        // The dialog's items sit under the window's content item and not under the page, so they
        // are searched from there.
        click(*view, visibleIn(overlay, QStringLiteral("periodPm")));
        auto *box = visibleIn(overlay, QStringLiteral("timeSlotBox"));
        // Index 15 is 07:30: two slots an hour from 12:00 on, so 15 / 2 gives hour 7 and the
        // remainder 1 the half hour. With PM chosen above, that is 19:30.
        box->setProperty("currentIndex", 15);
        // Setting currentIndex from code does not emit activated(), the signal of a choice made by
        // the user, so it is raised by hand.
        QMetaObject::invokeMethod(box, "activated", Q_ARG(int, 15));
        shoot(*view, QStringLiteral("time_dialog"));
        click(*view, visibleIn(overlay, QStringLiteral("selectTimeSubmit")));
        // One time for all days counts once per weekday, hence 7 and not 1.
        QTRY_COMPARE(settings()->summary(), QStringLiteral("7 weekly reminder times configured"));
        QCOMPARE(settings()->rows()->times(QStringLiteral("0")), QStringList { "19:30" });
        QCOMPARE(settings()->rows()->times(QStringLiteral("6")), QStringList { "19:30" });
        // A day of its own and a duplicate.
        QSignalSpy messages(&MessageService::instance(), &MessageService::messageRequested);
        // 18 March 2025 is a Tuesday, so this adds a second time to the day of key "2".
        QVERIFY(settings()->addTime(QStringLiteral("2"),
                                    QDateTime(QDate(2025, 3, 18), QTime(6, 0)).toString(Qt::ISODateWithMs)));
        // Tuesday already has 19:30 from the all-days row. The refusal must also tell the learner
        // why, which the recorded message shows.
        QVERIFY(!settings()->addTime(QStringLiteral("2"),
                                     QDateTime(QDate(2025, 3, 18), QTime(19, 30)).toString(Qt::ISODateWithMs)));
        QCOMPARE(messages.last().first().toMap().value(QStringLiteral("message")).toString(),
                 PracticeReminderSettingsController::kDuplicate);
        // The pills for 06:00 and 19:30 are created by the view after the model changes, so their
        // number is polled.
        QTRY_COMPARE(itemsNamed(visibleIn(page, QStringLiteral("reminderRow2")), QStringLiteral("reminderPill")).size(),
                     2);
        shoot(*view, QStringLiteral("reminders_page"));

        click(*view, visibleIn(page, QStringLiteral("saveRemindersButton")));
        // The page closes only when saving has succeeded, so arriving on the previous route shows
        // that the store has finished.
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/about-page"));
        QCOMPARE(MessageService::instance().lastMessage().value(QStringLiteral("message")).toString(),
                 PracticeReminderSettingsController::kSaved);
        // Read back from the preference store and not from the controller, to prove that the times
        // were written: 7 for all days plus Tuesday's 06:00 make 8.
        const ReminderMap stored = awaitTask(PrefService::instance().reminders());
        QCOMPARE(ReminderSchedule::count(stored), 8);
        // Saving plans the times: the next is Wednesday 19:30 today.
        QCOMPARE(PracticeReminderScheduler::instance().nextDue(),
                 std::optional<QDateTime>(QDateTime(QDate(2025, 3, 12), QTime(19, 30))));
        // The scheduler is shared by the whole process. Without this the planned times would still
        // be there for the next test.
        PracticeReminderScheduler::instance().clear();
    }

    // In the dark theme "Select Time" is dark throughout: its time field is no white box, and its
    // text is light.
    void theTimeDialogFollowsTheDarkTheme()
    {
        ProfileFixture fixture;
        fixture.clock.set(now());
        Theme::instance().setModeName(QStringLiteral("dark"));
        // A failing check leaves the test early, so the theme is restored by a scope guard and
        // later tests do not run in dark mode.
        const auto restore = qScopeGuard([] { Theme::instance().setModeName(QStringLiteral("light")); });
        auto view = openAppRootOnAboutPage();
        Router::instance().push(QStringLiteral("/practice-reminder-settings"));
        QTRY_VERIFY(settings() && !settings()->loading());
        QQuickItem *page = Router::instance().currentItem();
        click(*view, visibleIn(visibleIn(page, QStringLiteral("reminderRow0")), QStringLiteral("reminderAdd")));
        QQuickItem *overlay = view->window().contentItem();
        QTRY_VERIFY(visibleIn(overlay, QStringLiteral("timeSlotBox")));
        QQuickItem *box = visibleIn(overlay, QStringLiteral("timeSlotBox"));
        // Waits until the box has come to rest, so that the colours read below are the final ones
        // and not a step of a transition.
        QVERIFY(waitSettled(box));
        // The box's background is an item of its own with a "color" property. Lightness runs from
        // 0 (black) to 1 (white): the field must be below 0.4 and the text above 0.6, which also
        // forces a gap between the two.
        const QColor field = box->property("background").value<QQuickItem *>()->property("color").value<QColor>();
        QVERIFY2(field.lightnessF() < 0.4, qPrintable(field.name()));
        const QColor text = box->property("contentItem").value<QQuickItem *>()->property("color").value<QColor>();
        QVERIFY2(text.lightnessF() > 0.6, qPrintable(text.name()));
        Theme::instance().setModeName(QStringLiteral("light"));
        screenshots::saveLightAndDark(*view, QStringLiteral("select_time_dialog"));
        // Closes the dialog through the service, which would otherwise carry an open dialog into
        // the next test.
        DialogService::instance().closeTop();
    }

    // The time list of "Select Time" follows the mouse wheel: a late slot, out of sight when the
    // list opens, comes into view under the wheel and is chosen by a click; the wheel back up
    // brings the first slot back. Both themes.
    void theTimeListScrollsUnderTheWheel_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("light") << QStringLiteral("light");
        QTest::newRow("dark") << QStringLiteral("dark");
    }
    void theTimeListScrollsUnderTheWheel()
    {
        QFETCH(QString, mode);
        ProfileFixture fixture;
        fixture.clock.set(now());
        Theme::instance().setModeName(mode);
        const auto restore = qScopeGuard([] { Theme::instance().setModeName(QStringLiteral("light")); });
        auto view = openAppRootOnAboutPage();
        Router::instance().push(QStringLiteral("/practice-reminder-settings"));
        QTRY_VERIFY(settings() && !settings()->loading());
        QQuickItem *page = Router::instance().currentItem();
        // Uses the Wednesday row and not the all-days row, so the chosen time must end up under
        // key "3".
        click(*view, visibleIn(visibleIn(page, QStringLiteral("reminderRow3")), QStringLiteral("reminderAdd")));
        QQuickItem *overlay = view->window().contentItem();
        QTRY_VERIFY(visibleIn(overlay, QStringLiteral("timeSlotBox")));
        click(*view, visibleIn(overlay, QStringLiteral("periodPm")));
        QQuickItem *box = visibleIn(overlay, QStringLiteral("timeSlotBox"));
        // Switching to PM rewrites the entries, and the box shows the new text only after that.
        // The first slot stays selected.
        QTRY_COMPARE(box->property("currentText").toString(), QStringLiteral("12:00 PM"));

        // Opened by a click; the list shows its first slots.
        click(*view, box);
        // A popup is a QObject but not an item, so it is held as a QObject, and the list inside it
        // is reached through its "contentItem".
        auto *popup = box->property("popup").value<QObject *>();
        QVERIFY(popup);
        QTRY_VERIFY(popup->property("opened").toBool());
        auto *list = popup->property("contentItem").value<QQuickItem *>();
        // The class is checked by its name, since Qt Quick's list view has no public C++ header.
        QVERIFY(list && list->inherits("QQuickListView"));
        QVERIFY(waitSettled(list));
        // A list view creates items only for entries near its shown part, so a far slot may have
        // no item and give null. Items can also be destroyed while scrolling, so the lookup is
        // repeated after each turn and the pointer is not kept.
        const auto slotItem = [list](const QString &text) -> QQuickItem * {
            for (QQuickItem *entry : list->property("contentItem").value<QQuickItem *>()->childItems())
                if (entry->property("text").toString() == text)
                    return entry;
            return nullptr;
        };
        // Wholly inside the list's shown part.
        const auto inSight = [list](QQuickItem *entry) {
            if (!entry || !entry->isVisible())
                return false;
            // Maps the entry into the coordinates of the list, whose shown part runs from 0 to its
            // height. An entry cut off at either edge does not count as in sight.
            const QRectF shown = entry->mapRectToItem(list, QRectF(0, 0, entry->width(), entry->height()));
            return shown.top() >= 0 && shown.bottom() <= list->height();
        };
        QVERIFY(inSight(slotItem(QStringLiteral("12:00 PM"))));
        // 09:00 PM has index 18 of 24, far enough down to be out of sight at first. If it were
        // visible already, the wheel loop would end without a single turn.
        QVERIFY(!inSight(slotItem(QStringLiteral("09:00 PM"))));
        for (int turn = 0; turn < 40 && !inSight(slotItem(QStringLiteral("09:00 PM"))); ++turn) {
            // The position before the turn is the measure for progress: a turn has to move the
            // list, unless the end has been reached.
            const qreal before = list->property("contentY").toReal();
            QVERIFY(turnWheelOver(list, -1));
            QTRY_VERIFY2(list->property("contentY").toReal() > before || list->property("atYEnd").toBool(),
                         "the wheel did not move the time list");
            // The scroll may be animated. The next round would otherwise measure the entry in
            // mid-movement.
            QVERIFY(waitSettled(list));
        }
        QVERIFY2(inSight(slotItem(QStringLiteral("09:00 PM"))), "09:00 PM never came into view");
        // The dialog stays open under the wheel.
        QVERIFY(DialogService::instance().isDialogOpen());
        QVERIFY(popup->property("opened").toBool());
        shoot(*view, QStringLiteral("select_time_list_wheel_") + mode);

        // Back up again, then down and chosen by a click.
        for (int turn = 0; turn < 40 && !inSight(slotItem(QStringLiteral("12:00 PM"))); ++turn) {
            // A positive turn scrolls up, a negative one down. The limit of 40 turns ends the loop
            // when the wheel has no effect, and the check after it then fails.
            QVERIFY(turnWheelOver(list, 1));
            QVERIFY(waitSettled(list));
        }
        QVERIFY(inSight(slotItem(QStringLiteral("12:00 PM"))));
        for (int turn = 0; turn < 40 && !inSight(slotItem(QStringLiteral("09:00 PM"))); ++turn) {
            QVERIFY(turnWheelOver(list, -1));
            QVERIFY(waitSettled(list));
        }
        // The slot was brought wholly into view first, so the click lands on the entry itself.
        click(*view, slotItem(QStringLiteral("09:00 PM")));
        QTRY_VERIFY(!popup->property("visible").toBool());
        QCOMPARE(box->property("currentText").toString(), QStringLiteral("09:00 PM"));
        click(*view, visibleIn(overlay, QStringLiteral("selectTimeSubmit")));
        // 09:00 PM is stored in 24-hour form as 21:00. The row gets it only after the dialog has
        // been submitted.
        QTRY_COMPARE(settings()->rows()->times(QStringLiteral("3")), QStringList { "21:00" });
        QVERIFY(!DialogService::instance().isDialogOpen());
    }

    // On a short window the scroll bar stands beside the page, not over the save button's edge.
    void theScrollBarStandsBesideThePage()
    {
        ProfileFixture fixture;
        fixture.clock.set(now());
        auto view = openShortSettingsPage();
        QTRY_VERIFY(settings() && !settings()->loading());
        QQuickItem *page = Router::instance().currentItem();
        QQuickItem *save = visibleIn(page, QStringLiteral("saveRemindersButton"));
        QVERIFY(save && waitSettled(page));
        // Waits until a bar is really shown. Without one there would be nothing to overlap the
        // button, and the next check would pass for no reason.
        QTRY_VERIFY(!shownVerticalScrollBars(page).isEmpty());
        // Returns a description of each bar lying over the button, so an empty list means success
        // and a failure prints which bar it was.
        const QStringList over = scrollBarsOver(page, save);
        QVERIFY2(over.isEmpty(), qPrintable(over.join("; ")));
        QVERIFY(screenshots::saveLightAndDark(*view, QStringLiteral("reminders_scrolling")));
    }

    // While "Select Time" is open the page beneath hears nothing: the wheel beside the dialog
    // scrolls nothing, and a press beside it on another row's add button (with the time list open
    // or not) closes the dialog without a time and opens no other.
    void thePageBeneathTheTimeDialogHearsNothing()
    {
        ProfileFixture fixture;
        fixture.clock.set(now());
        auto view = openShortSettingsPage();
        QTRY_VERIFY(settings() && !settings()->loading());
        QQuickItem *page = Router::instance().currentItem();
        QQuickItem *overlay = view->window().contentItem();
        // The dialog is opened from row 2 while the press aims at the button of row 1. A press
        // that got through to the page would therefore ask for another dialog.
        QQuickItem *other = visibleIn(visibleIn(page, QStringLiteral("reminderRow1")), QStringLiteral("reminderAdd"));
        QVERIFY(other);
        // Taken as a scene position before the dialog opens. It stays valid because the page
        // underneath must not scroll.
        const QPoint otherMiddle = other->mapToScene(QPointF(other->width() / 2, other->height() / 2)).toPoint();
        // The dialog's own box (its background).
        QQuickItem *dialog = nullptr;
        // Opens the dialog from row 2 and leaves its box in "dialog", which is captured by
        // reference. It is called twice, because the first dialog is gone after the press beside
        // it.
        const auto openDialog = [&] {
            click(*view, visibleIn(visibleIn(page, QStringLiteral("reminderRow2")), QStringLiteral("reminderAdd")));
            QObject *shown = nullptr;
            // The search is part of the polled condition, so it is repeated until the dialog
            // exists and has finished opening.
            QTRY_VERIFY((shown = findDeep(overlay, QStringLiteral("selectTimeDialog")))
                        && shown->property("opened").toBool());
            // The dialog itself is a popup without item geometry of its own to map. Its background
            // item marks the area it covers.
            dialog = shown->property("background").value<QQuickItem *>();
            QVERIFY(waitSettled(dialog));
        };
        // First waits for the dialog to close, then lets pending events run and looks again.
        // Checking only once would miss a second dialog opened by a late event. The summary shows
        // that no time was added.
        const auto nothingHappened = [&] {
            QTRY_VERIFY(!DialogService::instance().isDialogOpen());
            // A dialog the press might have asked for would be on its way by now.
            QVERIFY(waitPostedEvents());
            QVERIFY(!DialogService::instance().isDialogOpen());
            QCOMPARE(settings()->summary(), QStringLiteral("0 weekly reminder times configured"));
        };
        openDialog();
        // A precondition of the test: the aimed point must lie outside the dialog, or the press
        // would merely land on the dialog itself.
        QVERIFY(!dialog->mapRectToScene(QRectF(0, 0, dialog->width(), dialog->height())).contains(otherMiddle));

        // The wheel beside the dialog.
        QQuickItem *scroller = nullptr;
        // Climbs from the button through its parents to the nearest flickable whose content is
        // taller than itself, that is, the one the wheel would move.
        for (QQuickItem *candidate = other; candidate && !scroller; candidate = candidate->parentItem())
            if (candidate->inherits("QQuickFlickable")
                && candidate->property("contentHeight").toReal() > candidate->height())
                scroller = candidate;
        QVERIFY2(scroller, "the page does not scroll at this height");
        const qreal scrolledAt = scroller->property("contentY").toReal();
        // Three turns downwards, the direction in which a page at its top has room to move.
        turnWheel(&view->window(), QPointF(otherMiddle), -3);
        // A scroll caused by the wheel might come a moment later, so pending events run before the
        // position is compared.
        QVERIFY(waitPostedEvents());
        QCOMPARE(scroller->property("contentY").toReal(), scrolledAt);
        QVERIFY(DialogService::instance().isDialogOpen());

        // With the time list open.
        QQuickItem *box = visibleIn(overlay, QStringLiteral("timeSlotBox"));
        click(*view, box);
        // The list goes with the dialog.
        QPointer<QObject> popup = box->property("popup").value<QObject *>();
        QTRY_VERIFY(popup->property("opened").toBool());
        // Sent to the window at a position and not to the button, so that whatever lies on top
        // there receives it, as with a real press.
        QTest::mouseClick(&view->window(), Qt::LeftButton, {}, otherMiddle);
        // The popup may be hidden or already destroyed along with the dialog. The QPointer turns
        // null in the second case, and both count as closed.
        QTRY_VERIFY(!popup || !popup->property("visible").toBool());
        nothingHappened();

        // With the dialog alone.
        openDialog();
        QTest::mouseClick(&view->window(), Qt::LeftButton, {}, otherMiddle);
        nothingHappened();
    }

    // Leaving with unsaved edits asks first: "Keep editing" stays with the edits, "Discard" leaves
    // and stores nothing; without edits (or with every edit undone) the page closes at once.
    void leavingWithUnsavedEditsAsksFirst()
    {
        ProfileFixture fixture;
        fixture.clock.set(now());
        auto view = openAppRootOnAboutPage();
        Router::instance().push(QStringLiteral("/practice-reminder-settings"));
        QTRY_VERIFY(settings() && !settings()->loading());
        QQuickItem *overlay = view->window().contentItem();
        // Finds the button on the page that is current at the time of the call, as the test opens
        // the settings page several times.
        const auto back = [] {
            return visibleIn(Router::instance().currentItem(), QStringLiteral("customAppBarBack"));
        };
        // Nothing has been edited yet, so the page must close without a question.
        click(*view, back());
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/about-page"));
        QVERIFY(!DialogService::instance().isDialogOpen());

        QVERIFY(openSettingsWithAnEdit());
        click(*view, back());
        QTRY_VERIFY(visibleIn(overlay, QStringLiteral("dialogTitle")));
        QCOMPARE(itemText(visibleIn(overlay, QStringLiteral("dialogTitle"))),
                 QStringLiteral("Discard your reminder changes?"));
        // The item named "dialogCancel" is the "Keep editing" button: the dialog closes, and both
        // the route and the 07:00 stay.
        click(*view, visibleIn(overlay, QStringLiteral("dialogCancel")));
        QTRY_VERIFY(!DialogService::instance().isDialogOpen());
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/practice-reminder-settings"));
        QCOMPARE(settings()->rows()->times(QStringLiteral("1")), QStringList { "07:00" });

        click(*view, back());
        QTRY_VERIFY(visibleIn(overlay, QStringLiteral("dialogContinue")));
        // "dialogContinue" is the "Discard" answer. The page closes, and the store checked below
        // still has no reminders.
        click(*view, visibleIn(overlay, QStringLiteral("dialogContinue")));
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/about-page"));
        QCOMPARE(ReminderSchedule::count(awaitTask(PrefService::instance().reminders())), 0);

        // An edit undone leaves nothing to ask about.
        Router::instance().push(QStringLiteral("/practice-reminder-settings"));
        QTRY_VERIFY(settings() && !settings()->loading());
        QVERIFY(settings()->addTime(QStringLiteral("2"),
                                    QDateTime(QDate(2025, 3, 18), QTime(6, 0)).toString(Qt::ISODateWithMs)));
        // Index 0 is the 06:00 just added, the only time of that row. The map now may hold an
        // empty list for Tuesday where it had no key before, and this must not count as a change.
        settings()->removeReminder(QStringLiteral("2"), 0);
        click(*view, back());
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/about-page"));
        PracticeReminderScheduler::instance().clear();
    }

    // Two back actions in a row with unsaved edits open one "Discard your reminder changes?" and end
    // with none, the edits kept: the second dismisses it, whether it reaches the dialog or, coming
    // before the dialog holds the keys, the back button that the keyboard pressed first.
    void twoBackActionsOneDialog_data()
    {
        QTest::addColumn<bool>("secondToTheButton");
        QTest::newRow("back button, Escape") << false;
        QTest::newRow("back button, Space to the back button") << true;
    }
    void twoBackActionsOneDialog()
    {
        QFETCH(bool, secondToTheButton);
        ProfileFixture fixture;
        fixture.clock.set(now());
        auto view = openAppRootOnAboutPage();
        QVERIFY(openSettingsWithAnEdit());
        // Created after the edit was made, so it records only the dialogs that the back actions
        // ask for.
        QSignalSpy opened(&DialogService::instance(), &DialogService::openRequested);
        QQuickItem *backButton = nullptr;
        QTRY_VERIFY((backButton = visibleIn(Router::instance().currentItem(), QStringLiteral("customAppBarBack"))));
        // Focus given for the Tab reason is shown as keyboard focus, and the key press below goes
        // to the button that holds it.
        backButton->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&view->window(), Qt::Key_Space);
        // Compared without waiting: the dialog has to be registered by the time the key click
        // returns, so that a second action right after it finds it there.
        QCOMPARE(DialogService::instance().openCount(), 1);
        if (secondToTheButton) {
            // Delivered straight to the button, whatever holds the focus by now. This stands for a
            // key that arrives before the dialog has taken over the keyboard.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            QCoreApplication::sendEvent(backButton, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            QCoreApplication::sendEvent(backButton, &release);
        } else {
            // Escape goes to the item with the focus, so it is pressed only once the focus lies
            // inside the dialog. Otherwise it could reach the page.
            QTRY_VERIFY(focusInOverlay(view->window()));
            QTest::keyClick(&view->window(), Qt::Key_Escape);
        }
        // Checks the whole course through the recorded requests: one dialog was opened and none is
        // left.
        QVERIFY(oneDialogOpenedAndClosed(opened));
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/practice-reminder-settings"));
        QCOMPARE(settings()->rows()->times(QStringLiteral("1")), QStringList { "07:00" });
    }

    // The discard question opens with the focus shown on "Keep editing": Return or Enter at once
    // keeps the page and its edits, in the wide and the narrow frame, and when the back button was
    // itself pressed by the keyboard.
    void returnKeepsTheEdits_data()
    {
        // "width" selects the frame, "back" is the name of the back button in that frame,
        // "byKeyboard" tells how it is pressed, and "answerKey" is the key that answers the
        // question.
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("back");
        QTest::addColumn<bool>("byKeyboard");
        QTest::addColumn<int>("answerKey");
        QTest::newRow("Return") << 1280 << "customAppBarBack" << false << int(Qt::Key_Return);
        QTest::newRow("Enter") << 1280 << "customAppBarBack" << false << int(Qt::Key_Enter);
        // At a width of 800 the back button is a different item, "appBarBack", from the one at
        // 1280.
        QTest::newRow("narrow frame, Return") << 800 << "appBarBack" << false << int(Qt::Key_Return);
        QTest::newRow("back by Space, Return") << 1280 << "customAppBarBack" << true << int(Qt::Key_Return);
    }
    void returnKeepsTheEdits()
    {
        QFETCH(int, width);
        QFETCH(QString, back);
        QFETCH(bool, byKeyboard);
        QFETCH(int, answerKey);
        ProfileFixture fixture;
        fixture.clock.set(now());
        auto view = openAppRootOnAboutPage();
        view->window().resize(width, 720);
        view->root()->setSize(QSizeF(width, 720));
        QVERIFY(openSettingsWithAnEdit());
        QQuickItem *backButton = nullptr;
        QTRY_VERIFY((backButton = visibleIn(Router::instance().currentItem(), back)));
        if (byKeyboard) {
            // The button needs the focus before Space can press it. The other rows use the mouse,
            // so the dialog must show its focus ring whichever way it was opened.
            backButton->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(&view->window(), Qt::Key_Space);
        } else {
            click(*view, backButton);
        }
        QQuickItem *overlay = view->window().contentItem();
        QTRY_VERIFY(visibleIn(overlay, QStringLiteral("dialogTitle")));
        QCOMPARE(itemText(visibleIn(overlay, QStringLiteral("dialogTitle"))),
                 QStringLiteral("Discard your reminder changes?"));
        QQuickItem *keep = visibleIn(overlay, QStringLiteral("dialogCancel"));
        QVERIFY(keep);
        QCOMPARE(keep->property("text").toString(), QStringLiteral("Keep editing"));
        // The focus moves to the button some time after the dialog appears, so it is polled.
        // Pressing the answer key earlier could send it elsewhere.
        QTRY_VERIFY2(keep->hasActiveFocus(), "\"Keep editing\" has no focus");
        QVERIFY2(focusRingShown(keep), "the focus is not shown");
        QTest::keyClick(&view->window(), Qt::Key(answerKey));
        QTRY_VERIFY(!DialogService::instance().isDialogOpen());
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/practice-reminder-settings"));
        QCOMPARE(settings()->rows()->times(QStringLiteral("1")), QStringList { "07:00" });
        // Keeping the edits must not save them: 07:00 is on the page, but the store is still
        // empty.
        QCOMPARE(ReminderSchedule::count(awaitTask(PrefService::instance().reminders())), 0);
    }

    // Once the discard question asked by the back button under the keyboard is answered "Keep
    // editing" (Return) or dismissed (Escape, or the Back key: a second back action), that button
    // holds the keys again with its focus shown, with no click or Tab: Space asks once more.
    void keysAfterKeepEditing_data() { keepOrDismissKeyRows(); }
    void keysAfterKeepEditing()
    {
        QFETCH(int, answerKey);
        ProfileFixture fixture;
        fixture.clock.set(now());
        auto view = openAppRootOnAboutPage();
        QVERIFY(openSettingsWithAnEdit());
        QQuickItem *backButton = nullptr;
        QTRY_VERIFY((backButton = visibleIn(Router::instance().currentItem(), QStringLiteral("customAppBarBack"))));
        QSignalSpy opened(&DialogService::instance(), &DialogService::openRequested);
        backButton->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&view->window(), Qt::Key_Space);
        // The first question is counted here, so that the 2 further down proves that the second
        // Space opened a new one.
        QCOMPARE(opened.count(), 1);
        QQuickItem *keep = visibleIn(view->window().contentItem(), QStringLiteral("dialogCancel"));
        QVERIFY(keep);
        // The answer key is pressed only when "Keep editing" holds the focus, since Return acts on
        // the focused button.
        QTRY_VERIFY(keep->hasActiveFocus());
        QTest::keyClick(&view->window(), Qt::Key(answerKey));
        QTRY_VERIFY(!DialogService::instance().isDialogOpen());
        QTRY_VERIFY2(backButton->hasActiveFocus(), "the back button did not take the keys back");
        // Having the focus is not enough: visualFocus is true only when the focus came by
        // keyboard, and without it the learner would see no ring.
        QVERIFY2(backButton->property("visualFocus").toBool(), "the focus on the back button is not shown");
        // One answer key is enough for the pictures, so the other rows do not write the same files
        // again.
        if (answerKey == Qt::Key_Escape)
            QVERIFY(screenshots::saveLightAndDark(*view, QStringLiteral("reminders_keep_editing")));
        QTest::keyClick(&view->window(), Qt::Key_Space);
        QCOMPARE(opened.count(), 2);
        QTRY_VERIFY(DialogService::instance().isDialogOpen());
        // Closes the second question without an answer. The page and the 07:00 must survive that
        // too.
        DialogService::instance().closeTop();
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/practice-reminder-settings"));
        QCOMPARE(settings()->rows()->times(QStringLiteral("1")), QStringList { "07:00" });
    }

    // A save that cannot be written must end with an error message, on the same page and with the
    // edits still in place, so the learner can try again.
    void aFailedSaveKeepsTheEdits()
    {
        ProfileFixture fixture;
        fixture.clock.set(now());
        auto view = openAppRootOnAboutPage();
        QVERIFY(openSettingsWithAnEdit());
        // Broken only after the page has loaded and taken the edit, so that the write is the step
        // that fails and not the reading.
        fixture.breakBoxFolder();
        settings()->save();
        // The save runs asynchronously. When saving() turns false, the message and the route are
        // final.
        QTRY_VERIFY(!settings()->saving());
        QCOMPARE(MessageService::instance().lastMessage().value(QStringLiteral("message")).toString(),
                 PracticeReminderSettingsController::kSaveFailed);
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/practice-reminder-settings"));
        QCOMPARE(settings()->rows()->times(QStringLiteral("1")), QStringList { "07:00" });
        // Makes the folder usable again before the fixture is torn down.
        fixture.restoreBoxFolder();
    }

    // A Monday 19:30 reminder seen from several moments.
    void nextDue_data()
    {
        // "seenFrom" is the time on the clock when the schedule is set, and "due" is the slot that
        // must then be reported as next.
        QTest::addColumn<QDateTime>("seenFrom");
        QTest::addColumn<QDateTime>("due");
        const QDateTime monday1930(QDate(2025, 3, 17), QTime(19, 30));
        QTest::newRow("19:29") << QDateTime(QDate(2025, 3, 17), QTime(19, 29)) << monday1930;
        QTest::newRow("19:30") << monday1930 << monday1930;
        // A slot stays due for the whole of its minute: at 19:30:40 the answer is still 19:30:00
        // of the same day.
        QTest::newRow("19:30:40, within its minute") << monday1930.addSecs(40) << monday1930;
        QTest::newRow("Sunday") << QDateTime(QDate(2025, 3, 16), QTime(21, 0)) << monday1930;
        // From 19:31:00 on the slot is over, and the next one is a week later, on 24 March at
        // 19:30.
        QTest::newRow("19:31: next week") << monday1930.addSecs(60) << monday1930.addDays(7);
    }
    void nextDue()
    {
        QFETCH(QDateTime, seenFrom);
        QFETCH(QDateTime, due);
        // The clock is set up before the scheduler, which works out the next slot from the current
        // time. The scheduler is a local one, so the shared instance stays untouched.
        FakeClock clock(seenFrom);
        PracticeReminderScheduler scheduler;
        scheduler.setSchedule({ { QStringLiteral("1"), { reminderAt(1, 19, 30) } } });
        QCOMPARE(scheduler.nextDue(), std::optional<QDateTime>(due));
    }

    // Walks through eight days of fake time and counts the notifications: doubled entries and
    // planning again must not add any, and the weekly repeat must go on by itself.
    void oneNotificationPerSlot()
    {
        FakeClock clock(QDateTime(QDate(2025, 3, 16), QTime(21, 0))); // Sunday
        FakeTimerFactory timers(&clock);
        NotificationLog log;
        PracticeReminderScheduler scheduler;
        QSignalSpy reminded(&scheduler, &PracticeReminderScheduler::reminded);
        // Monday 19:30 twice (the same slot) and Tuesday 07:00.
        scheduler.setSchedule({ { QStringLiteral("1"), { reminderAt(1, 19, 30), reminderAt(1, 19, 30) } },
                                { QStringLiteral("2"), { reminderAt(2, 7, 0) } } });
        // Sunday 21:00 plus 22 hours 29 minutes is Monday 19:29, one minute before the slot, so
        // nothing may have been shown yet.
        timers.advance(std::chrono::hours(22) + std::chrono::minutes(29)); // Monday 19:29
        QCOMPARE(log.shown.size(), 0);
        timers.advance(std::chrono::minutes(1)); // 19:30
        QTRY_COMPARE(log.shown.size(), 1);
        // The body gives the time in 24-hour form. Only the end is compared, as the entry starts
        // with the title.
        QVERIFY(log.shown.first().endsWith(QStringLiteral("It is 19:30: time for your practice session.")));
        // Planning again within the same minute does not repeat it.
        scheduler.setSchedule(
            { { QStringLiteral("1"), { reminderAt(1, 19, 30) } }, { QStringLiteral("2"), { reminderAt(2, 7, 0) } } });
        // The clock moves from 19:30:00 to 19:30:30, still inside the minute in which the slot
        // counts as due. Only the memory of what has been shown prevents a second notification
        // here.
        timers.advance(std::chrono::seconds(30));
        QCOMPARE(log.shown.size(), 1);
        timers.advance(std::chrono::hours(12)); // Tuesday 07:30
        QTRY_COMPARE(log.shown.size(), 2);
        QCOMPARE(reminded.size(), 2);
        // The signal carries the time of the slot, 07:00, although the clock has already moved on
        // to 07:30:30.
        QCOMPARE(reminded.last().first().toDateTime(), QDateTime(QDate(2025, 3, 18), QTime(7, 0)));
        // From Tuesday 07:30:30, 6 days and 12 hours lead to Monday 24 March, 19:30:30. Only
        // Monday's slot lies in between, as the next Tuesday has not come yet, so the total rises
        // from 2 to 3.
        timers.advance(std::chrono::days(6) + std::chrono::hours(12)); // the next Monday 19:30 and past it
        QTRY_COMPARE(log.shown.size(), 3);
        QVERIFY(scheduler.isArmed());
    }

    // A reminder for a practice time long past would be of no use, so a timer that fires far too
    // late must show nothing and move on to the next week.
    void aSlotMissedLongAgoIsSkipped()
    {
        // Starts half an hour before the slot, so the schedule arms a timer for 19:30.
        FakeClock clock(QDateTime(QDate(2025, 3, 17), QTime(19, 0)));
        FakeTimerFactory timers(&clock);
        NotificationLog log;
        PracticeReminderScheduler scheduler;
        scheduler.setSchedule({ { QStringLiteral("1"), { reminderAt(1, 19, 30) } } });
        // The machine sleeps through 19:30 and wakes at 21:00 before the timer fires. The timer
        // fires within advance(), and a reminder would be shown as it fires.
        QSignalSpy reminded(&scheduler, &PracticeReminderScheduler::reminded);
        // Moves only the clock and fires no timer, as happens when a machine sleeps.
        clock.set(QDateTime(QDate(2025, 3, 17), QTime(21, 0)));
        // Lets the 30 minutes of the armed timer run out. By then the clock is long past the
        // minute of 19:30.
        timers.advance(std::chrono::minutes(30));
        QCOMPARE(reminded.size(), 0);
        QCOMPARE(log.shown.size(), 0);
        QCOMPARE(scheduler.nextDue(), std::optional<QDateTime>(QDateTime(QDate(2025, 3, 24), QTime(19, 30))));
    }

    // The start-up's background step plans the active learner's stored times.
    void plannedOnceAfterStartUp()
    {
        ProfileFixture fixture;
        fixture.clock.set(now());
        installProgress();
        FakeTimerFactory timers(&fixture.clock);
        // Starts from an empty shared scheduler, so that a time found below can only come from the
        // start-up step.
        PracticeReminderScheduler::instance().clear();
        // Stored before the start-up runs. Saturday's 09:00 is next due on 15 March, three days
        // after now().
        awaitTask(PrefService::instance().setReminders({ { QStringLiteral("6"), { reminderAt(6, 9, 0) } } }));
        InitialSetup::Steps steps;
        // Takes over only the background step from the standard ones, so the rest of the start-up
        // does not run its standard work here.
        steps.initBackgroundApps = InitialSetup::standardSteps().initBackgroundApps;
        awaitTask(InitialSetup(steps).init(true));
        // Polled, as the times are read from the store in the background.
        QTRY_COMPARE(PracticeReminderScheduler::instance().nextDue(),
                     std::optional<QDateTime>(QDateTime(QDate(2025, 3, 15), QTime(9, 0))));
        PracticeReminderScheduler::instance().clear();
        UserProfileService::install();
    }

    // A switch to another learner plans that learner's times and drops the old ones.
    void aProfileSwitchDropsTheOldSchedule()
    {
        ProfileFixture fixture;
        fixture.clock.set(now());
        installProgress();
        FakeTimerFactory timers(&fixture.clock);
        // Friday 18:00 for the first learner, next due on 14 March. Storing alone is followed by
        // an explicit planning call, so the test has a schedule to drop.
        awaitTask(PrefService::instance().setReminders({ { QStringLiteral("5"), { reminderAt(5, 18, 0) } } }));
        awaitTask(HandlePracticeReminder().scheduleWeeklyReminder(false));
        QCOMPARE(PracticeReminderScheduler::instance().nextDue(),
                 std::optional<QDateTime>(QDateTime(QDate(2025, 3, 14), QTime(18, 0))));
        const User other = fixture.create(QStringLiteral("Ada"));
        awaitTask(fixture.appState.switchUser(other));
        // The new learner has no times, so nothing may be due and no timer may be left running. An
        // armed timer would remind Ada of someone else's practice.
        QCOMPARE(PracticeReminderScheduler::instance().nextDue(), std::nullopt);
        QVERIFY(!PracticeReminderScheduler::instance().isArmed());
        // Ada's own times, and back to the first learner's.
        awaitTask(PrefService::instance().setReminders({ { QStringLiteral("4"), { reminderAt(4, 6, 30) } } }));
        // No planning call follows the switches from here on: the switch itself has to load and
        // plan the times of the learner who becomes active.
        awaitTask(fixture.appState.switchUser(fixture.base));
        QCOMPARE(PracticeReminderScheduler::instance().nextDue(),
                 std::optional<QDateTime>(QDateTime(QDate(2025, 3, 14), QTime(18, 0))));
        awaitTask(fixture.appState.switchUser(other));
        // Thursday 06:30 falls on 13 March. It was stored while Ada was active, so finding it here
        // shows that the store keeps the learners' times apart.
        QCOMPARE(PracticeReminderScheduler::instance().nextDue(),
                 std::optional<QDateTime>(QDateTime(QDate(2025, 3, 13), QTime(6, 30))));
        PracticeReminderScheduler::instance().clear();
        UserProfileService::install();
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so its generated .moc file has to be
// included at the end, after the class definition.
BP_TEST_MAIN(TestPracticeReminders)
#include "test_practice_reminders.moc"
