// The streak page on "/streak": the calendar arithmetic in C++, and the real page in the application
// root over the real streak stores, with study days recorded at times of the FakeClock. With
// BP_SHOT_DIR set, pictures of the page are saved there (run under Xvfb for faithful ones).
#include "screenshots.h"
#include "../storage/database/db_test_support.h"
#include "test_registry.h"

#include "core/platform/platform_folders.h"
#include "core/routes/router.h"
#include "core/theme/app_theme.h"
#include "fake_time.h"
#include "model/practice/streak.h"
#include "profile_fixture.h"
#include "progress_pages.h"
#include "progress/progress_install.h"
#include "progress/streak/streak_calendar.h"
#include "progress/streak/streak_page_controller.h"
#include "qml_items.h"
#include "storage/practice/streak_db.h"
#include "storage/users/active_user_service.h"

#include <QColor>
#include <QQuickItem>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace dbtest;

namespace {

// Builds a row in memory for the tests that feed StreakCalendar directly. The date stays text, as
// in the rows figures() builds, where unreadable dates are part of the test.
Streak streakDay(const char *date, const char *type = "exam")
{
    return Streak(QString::fromLatin1(type), QString::fromLatin1(date), QStringLiteral("batch"));
}

QDateTime streakTime(int y, int m, int d, int h = 10)
{
    return QDateTime(QDate(y, m, d), QTime(h, 0));
}

// Looks the controller up anew on each call, since the top page changes with the router. It is
// null until the streak page is on top, so a test may use the result without a check only after
// open() has succeeded.
StreakPageController *controller()
{
    return topPage() ? topPage()->findChild<StreakPageController *>(QStringLiteral("streakController")) : nullptr;
}

// A missing item gives a "<missing ...>" text instead of a crash, and the failed comparison then
// names the item that was not found.
QString streakText(const QString &name)
{
    QQuickItem *item = itemNamed(topPage(), name);
    return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
}

QString statOf(const QString &card)
{
    // The value has the same object name in the different cards, so the card is found first and
    // the search for "statValue" stays inside it.
    QQuickItem *item = itemNamed(itemNamed(topPage(), card), QStringLiteral("statValue"));
    return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(card);
}

// Day states as letters, one a day: 'a' active, 'm' missed, '-' before the first study day,
// 'u' upcoming; empty cells of the grid left out.
QString streakStateLetters(const std::vector<StreakCalendar::Cell> &cells)
{
    QString letters;
    for (const auto &cell : cells) {
        // Day 0 marks the blank cells that fill the grid before the 1st and after the last day.
        // Leaving them out gives one letter per day, 31 for March.
        if (cell.day == 0)
            continue;
        if (cell.state == QLatin1String("active"))
            letters += QLatin1Char('a');
        else if (cell.state == QLatin1String("missed"))
            letters += QLatin1Char('m');
        else if (cell.state == QLatin1String("beforeStart"))
            letters += QLatin1Char('-');
        else if (cell.state == QLatin1String("upcoming"))
            letters += QLatin1Char('u');
        else
            letters += QLatin1Char('?');
    }
    return letters;
}

// The month calendar as drawn, in the same letters: a filled circle holding its check mark is
// active, a filled one holding the day's number missed; on no fill, a dimmed number is upcoming
// and a plain one no part of the streak.
QString streakDrawnMonth()
{
    // Reads colour, visibility and opacity from the items themselves rather than the state in the
    // model, so it can disagree with streakStateLetters() when the page draws a state wrongly. The
    // circle has to stay the first child of its "dayCell".
    QString letters;
    for (QQuickItem *cell : itemsNamed(topPage(), QStringLiteral("dayCell"))) {
        QQuickItem *circle = cell->childItems().value(0);
        if (!circle)
            return QStringLiteral("<no circle>");
        QQuickItem *number = nullptr;
        // The number is recognised by its text being equal to the circle's day, which tells it
        // apart from the check mark beside it.
        for (QQuickItem *child : circle->childItems()) {
            if (child->property("text").toString() == QString::number(circle->property("day").toInt()))
                number = child;
        }
        if (!number)
            return QStringLiteral("<no day number>");
        // A fully transparent colour counts as no fill. Among filled circles the number is hidden
        // when the check mark takes its place, so its visibility alone separates active from
        // missed.
        const bool filled = circle->property("color").value<QColor>().alpha() > 0;
        if (filled)
            letters += number->isVisible() ? QLatin1Char('m') : QLatin1Char('a');
        else
            letters += number->opacity() < 1 ? QLatin1Char('u') : QLatin1Char('-');
    }
    return letters;
}

// A failed QVERIFY returns from this helper only: the test is marked as failed, but the caller
// goes on with its next line.
void shootStreakPage(QmlView &view, const QString &name)
{
    QVERIFY(screenshots::save(view, name + QStringLiteral(".png")));
}

}

// The page tests follow one order: a fresh user database, a fake clock, the active learner,
// recorded study days, the clock set to "today", and only then open(), because the page loads as
// soon as it is shown. Database and clock are local to each test, while learner, theme, locale and
// router are shared by the process and have to be put back.
class TestStreakPage : public QObject
{
    Q_OBJECT

    QTemporaryDir dataRoot;

    // The caller has to keep the returned view for as long as it uses the page or its controller.
    std::unique_ptr<QmlView> open()
    {
        auto view = openAppRootOnAboutPage();
        // The root item is given the window's size explicitly, so the page's layout does not
        // depend on when the resize of the window arrives.
        view->window().resize(1280, 720);
        view->root()->setSize(QSizeF(1280, 720));
        Router::instance().push(QStringLiteral("/streak"));
        // The wait ends when loading ends, whether the read worked or failed, which
        // failingReadOffersTryAgain() relies on. Running out of the 10 seconds only prints a
        // warning, so the tests check loading() or errorText() themselves.
        if (!QTest::qWaitFor([] { return controller() && !controller()->loading(); }, 10000))
            qWarning() << "the streak page did not load";
        return view;
    }

private slots:
    void initTestCase()
    {
        // The data root is moved into the temporary folder before installProgress() runs, so
        // nothing set up there can pick up the user's own folders.
        qputenv("BP_DATA_ROOT", dataRoot.filePath(QStringLiteral("root")).toUtf8());
        QVERIFY(PlatformFolders::applyDataRoot());
        installProgress();
    }
    // Runs after each test and each data row, also after a failed one, so a German locale or the
    // dark theme set by one test cannot reach the next.
    void cleanup()
    {
        QLocale::setDefault(QLocale::c());
        Theme::instance().setModeName(QStringLiteral("light"));
    }

    // Weeks start on Monday, so "lead" is the number of blank cells before the 1st: 0 for a
    // Monday, 6 for a Sunday. "cells" is lead plus days, rounded up to whole weeks: September 2024
    // has 6 + 30 = 36 and needs 42, while February 2021 has 0 + 28 and fills four weeks exactly.
    void monthGrid_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<int>("lead");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("cells");
        QTest::newRow("starts on Sunday") << QDate(2024, 9, 1) << 6 << 30 << 42;
        QTest::newRow("February 2024") << QDate(2024, 2, 1) << 3 << 29 << 35;
        QTest::newRow("February 2026 from a Sunday") << QDate(2026, 2, 1) << 6 << 28 << 35;
        QTest::newRow("February 2021: four whole weeks") << QDate(2021, 2, 1) << 0 << 28 << 28;
        QTest::newRow("February 1900: no leap day") << QDate(1900, 2, 1) << 3 << 28 << 35;
    }
    void monthGrid()
    {
        QFETCH(QDate, month);
        QFETCH(int, lead);
        QFETCH(int, days);
        QFETCH(int, cells);
        StreakCalendar calendar;
        calendar.setDays({ streakDay("2024-02-29") });
        // The second date is "today". It lies after each month in the table, so all of them are
        // over and none has days to come.
        const auto grid = calendar.monthCells(month, QDate(2026, 3, 10));
        QCOMPARE(int(grid.size()), cells);
        for (int i = 0; i < lead; ++i)
            QCOMPARE(grid[std::size_t(i)].day, 0);
        // Together with the loop above this fixes the exact place of the 1st: blanks up to lead -
        // 1, then day 1 at once.
        QCOMPARE(grid[std::size_t(lead)].day, 1);
        int shown = 0;
        for (const auto &cell : grid)
            shown += cell.day > 0 ? 1 : 0;
        QCOMPARE(shown, days);
        // Only the February 2024 row holds the one recorded study day. The 29th stands 28 cells
        // after the 1st, at index 3 + 28 = 31, so a leap day has to be both present and matched to
        // its row.
        if (month == QDate(2024, 2, 1))
            QCOMPARE(grid[std::size_t(lead + 28)].state, QStringLiteral("active"));
    }

    // Consistency is the month's active days as a percentage of its elapsed days, in whole
    // numbers. The running month counts up to and including today, a month that is over counts in
    // full.
    void figures_data()
    {
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<QDate>("month");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("active");
        QTest::addColumn<int>("consistency");
        QTest::addColumn<int>("total");
        QTest::newRow("no rows") << QStringList {} << QDate(2025, 3, 1) << QDate(2025, 3, 10) << 0 << 0 << 0;
        // Five dates lie in March, of which ten days have passed: 5 of 10 is 50%. The date in
        // February raises only the total, to 6.
        QTest::newRow("10th, 5 active") << QStringList { "2025-03-01", "2025-03-03", "2025-03-05",
                                                         "2025-03-07", "2025-03-09", "2025-02-27" }
                                        << QDate(2025, 3, 1) << QDate(2025, 3, 10) << 5 << 50 << 6;
        QStringList april;
        // Every second day from the 1st to the 29th gives 15 dates. Seen from May 10 all 30 days
        // of April have passed, so the result is 50% and not a share of the first ten days.
        for (int d = 1; d <= 30; d += 2)
            april << QStringLiteral("2025-04-%1").arg(d, 2, 10, QLatin1Char('0'));
        QTest::newRow("previous 30-day month, 15 active")
            << april << QDate(2025, 4, 1) << QDate(2025, 5, 10) << 15 << 50 << 15;
        // February 30 does not exist and "yesterday" is no date, so both are left out. March 2 is
        // given twice but is one day: 1 of 3 elapsed days is 33.3%, shown as 33.
        QTest::newRow("bad date skipped, repeats once")
            << QStringList { "2025-03-02", "2025-02-30", "yesterday", "2025-03-02" } << QDate(2025, 3, 1)
            << QDate(2025, 3, 3) << 1 << 33 << 1;
    }
    void figures()
    {
        QFETCH(QStringList, dates);
        QFETCH(QDate, month);
        QFETCH(QDate, today);
        std::vector<Streak> days;
        for (const QString &date : dates)
            days.emplace_back(QStringLiteral("exam"), date, QStringLiteral("b"));
        StreakCalendar calendar;
        calendar.setDays(days);
        QFETCH(int, active);
        QCOMPARE(calendar.activeDaysIn(month), active);
        QFETCH(int, consistency);
        // The controller's way to the percentage is rebuilt from its two parts here, so a wrong
        // elapsedDays() shows up as well as a wrong division.
        QCOMPARE(StreakCalendar::consistency(calendar.activeDaysIn(month), StreakCalendar::elapsedDays(month, today)),
                 consistency);
        QFETCH(int, total);
        QCOMPARE(calendar.totalActiveDays(), total);
    }

    // Lines by count, most first; equal counts keep their first appearance, newest first.
    void breakdownOrder()
    {
        StreakCalendar calendar;
        // Flash cards and exams both occur twice, and flash cards lead because their first row,
        // March 8, comes before the first exam row, March 7. "quiz_night" is no known type and
        // checks the fallback label "Study activity" with the icon "school".
        calendar.setDays({ streakDay("2025-03-09", "study_note"), streakDay("2025-03-08", "flash_card"),
                           streakDay("2025-03-07", "exam"), streakDay("2025-03-06", "exam"),
                           streakDay("2025-03-05", "flash_card"), streakDay("2025-03-04", "quiz_night") });
        QStringList lines;
        for (const auto &activity : calendar.breakdown())
            lines << QStringLiteral("%1 %2 %3").arg(activity.label).arg(activity.icon).arg(activity.count);
        QCOMPARE(lines,
                 (QStringList { "Flash cards style 2", "Exam practice quiz 2", "Study notes menu_book 1",
                                "Study activity school 1" }));
    }

    void weekStripInEnglish()
    {
        // A German default locale would turn the names into "Montag" and "März" if the calendar
        // took them from it, so the English texts below prove that it does not.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        StreakCalendar calendar;
        calendar.setDays({ streakDay("2025-03-10") });
        // Any day of a week gives the whole week from Monday to Sunday, here March 10 to 16.
        const auto week = calendar.weekCells(QDate(2025, 3, 12)); // a Wednesday
        QCOMPARE(int(week.size()), 7);
        QCOMPARE(week[0].spoken, QStringLiteral("Monday, March 10: active"));
        QCOMPARE(week[1].spoken, QStringLiteral("Tuesday, March 11: missed"));
        // Today without activity already counts as missed once the learner has begun. That it is
        // today is a separate flag on the cell, checked next, and not a state of its own.
        QCOMPARE(week[2].spoken, QStringLiteral("Wednesday, March 12: missed"));
        QVERIFY(week[2].today);
        QCOMPARE(week[6].spoken, QStringLiteral("Sunday, March 16: upcoming"));
        QStringList letters;
        for (const auto &cell : week)
            letters << cell.letter;
        QCOMPARE(letters.join(QString()), QStringLiteral("MTWTFSS"));
        QCOMPARE(StreakCalendar::monthTitle(QDate(2025, 3, 1)), QStringLiteral("March 2025"));
    }

    void pageWithoutDays()
    {
        TempUserDb database;
        FakeClock clock(streakTime(2025, 3, 10));
        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_a"));
        auto view = open();
        // Both conditions are needed: the zeros below could also come from a page that is still
        // loading or has failed to read.
        QVERIFY(!controller()->loading() && controller()->errorText().isEmpty());
        QCOMPARE(streakText(QStringLiteral("currentStreakText")), QStringLiteral("0 days"));
        QCOMPARE(streakText(QStringLiteral("todayText")),
                 QStringLiteral("Complete a study activity today to keep building."));
        QCOMPARE(statOf(QStringLiteral("bestStreakCard")), QStringLiteral("0"));
        QCOMPARE(statOf(QStringLiteral("activeMonthCard")), QStringLiteral("0"));
        QCOMPARE(statOf(QStringLiteral("consistencyCard")), QStringLiteral("0%"));
        QCOMPARE(streakText(QStringLiteral("totalActiveText")), QStringLiteral("0 total active days"));
        // VisibleOnly matters because an item can exist on the page while it is hidden.
        QVERIFY(itemNamed(topPage(), QStringLiteral("noActivityText"), ItemVisibility::VisibleOnly));
        // Nothing is missed before the learner's first study day: the past days and today stand
        // plain, the rest upcoming.
        QCOMPARE(streakStateLetters(controller()->month()->cells()),
                 QString(10, QLatin1Char('-')) + QString(21, QLatin1Char('u')));
        // The learner is held by a process-wide service, so it is cleared before the temporary
        // database goes away.
        ActiveUserService::instance().setLocalUserId(std::nullopt);
    }

    // A day without activity is missed from the learner's first study day on; the days before it
    // are no part of a streak and are drawn plain, in the month calendar and the week strip alike.
    // In March 2025 the 1st is a Saturday and the Mondays are the 3rd, 10th, 17th and 24th.
    void daysBeforeTheFirstStudyDayAreNotMissed_data()
    {
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("monthsBack");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("week");
        const auto run = [](int count, char letter) { return QString(count, QLatin1Char(letter)); };
        // With today the 8th, the month is 4 plain, 4 active and 23 upcoming days. The week strip
        // starts on Monday the 3rd: two plain days, the 5th to 8th active, Sunday the 9th
        // upcoming.
        QTest::newRow("began mid-month") << QStringList { "2025-03-05", "2025-03-06", "2025-03-07", "2025-03-08" }
                                         << QDate(2025, 3, 8) << 0 << run(4, '-') + run(4, 'a') + run(23, 'u')
                                         << QStringLiteral("--aaaau");
        // The first study day lies in February, so March 1 is already missed although no earlier
        // day in March was studied. The 3rd and today, the 4th, are missed too, which gives
        // "mamm".
        QTest::newRow("began last month") << QStringList { "2025-02-26", "2025-03-02" } << QDate(2025, 3, 4) << 0
                                          << QStringLiteral("mamm") + run(27, 'u') << QStringLiteral("mmuuuuu");
        QTest::newRow("began today") << QStringList { "2025-03-12" } << QDate(2025, 3, 12) << 0
                                     << run(11, '-') + QStringLiteral("a") + run(19, 'u') << QStringLiteral("--auuuu");
        QTest::newRow("a gap after beginning is missed")
            << QStringList { "2025-03-03", "2025-03-06" } << QDate(2025, 3, 7) << 0
            << QStringLiteral("--ammam") + run(24, 'u') << QStringLiteral("ammamuu");
        QTest::newRow("no study day yet")
            << QStringList {} << QDate(2025, 3, 10) << 0 << run(10, '-') + run(21, 'u') << QStringLiteral("-uuuuuu");
        // Going one month back shows February, all 28 days of it before the start and therefore
        // plain. The week strip does not move with the month: it still shows March 3 to 9.
        QTest::newRow("the month before the first study day")
            << QStringList { "2025-03-05" } << QDate(2025, 3, 8) << 1 << run(28, '-') << QStringLiteral("--ammmu");
    }
    void daysBeforeTheFirstStudyDayAreNotMissed()
    {
        QFETCH(QStringList, dates);
        QFETCH(QDate, today);
        QFETCH(int, monthsBack);
        TempUserDb database;
        FakeClock clock(QDateTime(today, QTime(8, 0)));
        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_a"));
        // The guard signs the learner out on each way out of the test, also when a failed check
        // returns early. It is declared after the database and the clock, so it runs before they
        // are destroyed.
        const auto signOut = qScopeGuard([] { ActiveUserService::instance().setLocalUserId(std::nullopt); });
        for (const QString &date : dates) {
            // The clock moves to each study day in turn, so the time passed to recordDay() and the
            // time the application sees agree.
            clock.set(QDateTime(QDate::fromString(date, Qt::ISODate), QTime(10, 0)));
            QVERIFY(awaitTask(StreakDb().recordDay(StreakType::exam, clock.now())));
        }
        // The clock has to stand at the wanted "today" before open(), since the page works out
        // missed and upcoming days when it loads.
        clock.set(QDateTime(today, QTime(18, 0)));
        auto view = open();
        QVERIFY(controller() && controller()->errorText().isEmpty());
        // With 0 months back this stays on the current month, so one call serves all rows.
        controller()->changeMonth(-monthsBack);
        QFETCH(QString, month);
        QCOMPARE(streakStateLetters(controller()->month()->cells()), month);
        // The same expected letters are checked twice, first in the controller's cells and here in
        // the drawn items. The items may follow the model a little later, so this check is
        // repeated until it holds or times out.
        QTRY_COMPARE(streakDrawnMonth(), month);
        QFETCH(QString, week);
        QCOMPARE(streakStateLetters(controller()->week()->cells()), week);
    }

    // Study days are March 8 and 9. One day later, on the 10th, the streak still stands at 2
    // because today can still be used. On the 11th a whole day has gone by without study and it
    // falls to 0.
    void currentStreakAcrossDays_data()
    {
        QTest::addColumn<int>("daysLater");
        QTest::addColumn<QString>("current");
        QTest::newRow("studied yesterday") << 1 << "2 days";
        QTest::newRow("studied two days ago") << 2 << "0 days";
    }
    void currentStreakAcrossDays()
    {
        TempUserDb database;
        FakeClock clock(streakTime(2025, 3, 8));
        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_a"));
        QVERIFY(awaitTask(StreakDb().recordDay(StreakType::exam, streakTime(2025, 3, 8))));
        clock.set(streakTime(2025, 3, 9));
        // The second day has another activity type than the first: a streak counts days with any
        // recorded activity and not days of one kind.
        QVERIFY(awaitTask(StreakDb().recordDay(StreakType::flash_card, streakTime(2025, 3, 9))));
        QFETCH(int, daysLater);
        clock.set(streakTime(2025, 3, 9).addDays(daysLater));
        auto view = open();
        QFETCH(QString, current);
        QCOMPARE(streakText(QStringLiteral("currentStreakText")), current);
        // The prompt is the same in both rows, as it depends only on today having no activity, and
        // not on whether the streak is still running.
        QCOMPARE(streakText(QStringLiteral("todayText")),
                 QStringLiteral("Complete a study activity today to keep building."));
        // The best streak and the total keep their value of 2 even when the current streak has
        // ended.
        QCOMPARE(statOf(QStringLiteral("bestStreakCard")), QStringLiteral("2"));
        QCOMPARE(streakText(QStringLiteral("totalActiveText")), QStringLiteral("2 total active days"));
        ActiveUserService::instance().setLocalUserId(std::nullopt);
    }

    // Moving through months reads nothing again; never past this month; dates in English.
    void monthsAndLocale()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        TempUserDb database;
        FakeClock clock(streakTime(2025, 3, 10));
        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_a"));
        // Five days, each with a gap after it, make 5 of 10 elapsed days on March 10, hence the
        // 50% below. They also keep the current streak at 1, since the 9th is empty.
        for (int d : { 2, 4, 6, 8, 10 }) {
            clock.set(streakTime(2025, 3, d));
            QVERIFY(awaitTask(StreakDb().recordDay(StreakType::exam, clock.now())));
        }
        // The clock goes back to February for one more day, which gives the previous month a
        // figure of its own, and then returns to March 10 before the page opens.
        clock.set(streakTime(2025, 2, 14));
        QVERIFY(awaitTask(StreakDb().recordDay(StreakType::study_note, clock.now())));
        clock.set(streakTime(2025, 3, 10, 18));
        auto view = open();
        QCOMPARE(streakText(QStringLiteral("monthTitle")), QStringLiteral("March 2025"));
        QCOMPARE(statOf(QStringLiteral("activeMonthCard")), QStringLiteral("5"));
        QCOMPARE(statOf(QStringLiteral("consistencyCard")), QStringLiteral("50%"));
        QCOMPARE(streakText(QStringLiteral("todayText")), QStringLiteral("Today counts - great work!"));
        QCOMPARE(streakText(QStringLiteral("currentStreakText")), QStringLiteral("1 day"));
        QQuickItem *next = itemNamed(topPage(), QStringLiteral("nextMonthButton"));
        QVERIFY(next && !next->isEnabled());
        // The disabled button is passed by here and the controller asked directly, to show that it
        // keeps the limit itself: the title stays at March.
        controller()->changeMonth(1);
        QCOMPARE(streakText(QStringLiteral("monthTitle")), QStringLiteral("March 2025"));
        shootStreakPage(*view, QStringLiteral("streak_page"));
        controller()->changeMonth(-1);
        // The title is compared straight after the change, without waiting, so changeMonth() has
        // to work on the days already loaded and update the page at once.
        QCOMPARE(streakText(QStringLiteral("monthTitle")), QStringLiteral("February 2025"));
        QVERIFY(next->isEnabled());
        QCOMPARE(statOf(QStringLiteral("activeMonthCard")), QStringLiteral("1"));
        // February is over and counts in full: 1 of 28 days is 3.57%, rounded to 4.
        QCOMPARE(statOf(QStringLiteral("consistencyCard")), QStringLiteral("4%"));
        // February 1, 2025 is a Saturday, so five blank cells come first and the 14th stands 13
        // cells after the 1st, at index 18.
        QCOMPARE(controller()->month()->cells()[5 + 13].spoken, QStringLiteral("February 14: active"));
        // Thirty months back from February 2025 is August 2022, so going back is not stopped at
        // the first study day.
        for (int i = 0; i < 30; ++i)
            controller()->changeMonth(-1);
        QCOMPARE(streakText(QStringLiteral("monthTitle")), QStringLiteral("August 2022"));
        Theme::instance().setModeName(QStringLiteral("dark"));
        // The 31 steps undo the 30 and the single one before them, so the dark picture shows March
        // 2025 like the light one.
        for (int i = 0; i < 31; ++i)
            controller()->changeMonth(1);
        shootStreakPage(*view, QStringLiteral("streak_page_dark"));
        ActiveUserService::instance().setLocalUserId(std::nullopt);
    }

    // A failing read (no active learner) shows "Try again", which loads again.
    // The scroll bar stands beside the page's content, not over its right edge.
    void theScrollBarStandsBesideTheContent()
    {
        TempUserDb database;
        FakeClock clock(streakTime(2025, 3, 10));
        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_a"));
        auto view = open();
        QVERIFY(!controller()->loading() && controller()->errorText().isEmpty());
        // The lower window leaves too little height for the page's content, which makes the scroll
        // bar appear.
        view->window().resize(1280, 420);
        view->root()->setSize(QSizeF(1280, 420));
        QQuickItem *hero = itemNamed(topPage(), QStringLiteral("heroCard"), ItemVisibility::VisibleOnly);
        // Positions are measured only after the card has settled, because a layout still moving
        // after the resize would give a wrong right edge.
        QVERIFY(hero && waitSettled(hero));
        QList<QQuickItem *> bars;
        // The assignment inside the condition is meant: each attempt fetches the list again, until
        // at least one bar is shown, and the loop below uses the last one fetched.
        QTRY_VERIFY(!(bars = shownVerticalScrollBars(topPage())).isEmpty());
        // Card and bar have different parents, so both edges are turned into scene coordinates
        // before they are compared. A bar that starts exactly at the card's edge still passes.
        const qreal contentRight = hero->mapToScene(QPointF(hero->width(), 0)).x();
        for (QQuickItem *bar : bars) {
            QVERIFY(waitSettled(bar));
            const qreal barLeft = bar->mapToScene(QPointF(0, 0)).x();
            QVERIFY2(barLeft >= contentRight,
                     qPrintable(QStringLiteral("bar at %1, content to %2").arg(barLeft).arg(contentRight)));
        }
        shootStreakPage(*view, QStringLiteral("streak_scrolling"));
        ActiveUserService::instance().setLocalUserId(std::nullopt);
    }

    void failingReadOffersTryAgain()
    {
        TempUserDb database;
        FakeClock clock(streakTime(2025, 3, 10));
        // Without an active learner the read fails. That has to end the loading as well, or open()
        // would wait out its full time.
        ActiveUserService::instance().setLocalUserId(std::nullopt);
        auto view = open();
        QVERIFY(!controller()->loading());
        QCOMPARE(controller()->errorText(), StreakPageController::kLoadFailed);
        QCOMPARE(streakText(QStringLiteral("streakErrorText")), StreakPageController::kLoadFailed);
        QQuickItem *retry = itemNamed(topPage(), QStringLiteral("streakRetryButton"), ItemVisibility::VisibleOnly);
        QVERIFY(retry);
        // The cause is removed and a day recorded before the click, so the total of 1 can only
        // come from a new read and not from an empty or old state of the page.
        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_a"));
        QVERIFY(awaitTask(StreakDb().recordDay(StreakType::exam, clock.now())));
        QVERIFY(clickItem(retry));
        // The click only starts the load, so the test waits for its end. The total is then read in
        // the singular form, "1 total active day".
        QTRY_VERIFY(!controller()->loading() && controller()->errorText().isEmpty());
        QCOMPARE(streakText(QStringLiteral("totalActiveText")), QStringLiteral("1 total active day"));
        ActiveUserService::instance().setLocalUserId(std::nullopt);
    }
};

BP_TEST_MAIN(TestStreakPage)
#include "test_streak_page.moc"
