// The streak page and the performance cards, in a 1280 x 720 window (run under Xvfb):
// 1. "Previous month" on the streak page of a learner with 10 000 stored study days, from the
//    press to the swapped frame, against the floor in the same run: a press that changes one label.
//    Goal: within one frame (16 ms) of the floor.
// 2. A 40-topic grid of performance cards (QtCharts score bars) from its data to the first shown
//    frame, first visit and later visits, against the same cards with plain rectangles as bars.
//    Goal: under 100 ms after the first visit.
//   analysis_bench [runs]
#include "bench_support.h"
#include "progress/analysis/performance_card_model.h"
#include "progress/streak/streak_page_controller.h"
#include "storage/database/db_connection.h"
#include "storage/users/active_user_service.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Waits for the next swapped frame after asking for one.
void nextFrame(QQuickWindow &window)
{
    // Connected before the update is requested, so the swap cannot slip by unseen. There is no
    // timeout: the window must be on show, or exec() does not return.
    QEventLoop frame;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &frame, &QEventLoop::quit);
    window.update();
    frame.exec();
}

// 10 000 study days up to today (one row a day), written straight into the learner's table.
bool storeDays(const QString &folder, int count)
{
    // A connection of its own under a unique name, so it cannot replace a connection the
    // application has already registered.
    const QString name = QUuid::createUuid().toString();
    bool ok = false;
    {
        // The inner block is needed: the database handle and the query must be destroyed before
        // removeDatabase, or Qt warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QDir(folder).filePath(QStringLiteral("drift_app.db")));
        if (!db.open())
            return false;
        // One transaction around all the inserts; otherwise SQLite would commit, and sync to disk,
        // once for each row.
        db.transaction();
        QSqlQuery insert(db);
        insert.prepare(QStringLiteral(
            "INSERT INTO streak (local_user_id, practice_type, date_reference, batch_reference, created_at) "
            "VALUES (?, ?, ?, ?, ?)"));
        const QDate today = QDate::currentDate();
        static const char *types[] = { "exam", "flash_card", "study_note", "read_novel_summary" };
        ok = true;
        // Walks back from today without gaps. Practice types rotate with i % 4 and a batch spans
        // 30 days: i = 29 is the last day of batch-0, i = 30 opens batch-1, and i = 9999 falls in
        // batch-333 with the type "read_novel_summary".
        for (int i = 0; i < count && ok; ++i) {
            const QDate day = today.addDays(-i);
            // Values bind by position, so these calls must keep the order of the column list
            // above. The user id must equal the one main sets as the active user, or the page
            // would not find the rows.
            insert.addBindValue(QStringLiteral("usr_bench"));
            insert.addBindValue(QString::fromLatin1(types[i % 4]));
            insert.addBindValue(day.toString(QStringLiteral("yyyy-MM-dd")));
            insert.addBindValue(QStringLiteral("batch-%1").arg(i / 30));
            insert.addBindValue(day.toString(QStringLiteral("yyyy-MM-dd 10:00:00")));
            ok = insert.exec();
            if (!ok)
                std::fprintf(stderr, "%s\n", qPrintable(insert.lastError().text()));
        }
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// The two aliases are how main reaches into the view: it looks up the controller below "page" and
// writes the text of "floorLabel" for the floor measurement. Renaming either one breaks the
// lookups by name.
const QByteArray streakView = R"(
import QtQuick
import QtQuick.Controls
import BrightPath.Progress
Item {
    width: 1280; height: 720
    property alias page: page
    property alias floorLabel: floorLabel
    StreakPage { id: page; anchors.fill: parent }
    Label { id: floorLabel; x: 4; y: 4; text: "0" }
}
)";

// The cards as the topic page lays them out (only those in and near view are made), with QtCharts
// bars (the real card) or plain rectangles.
const QByteArray chartGrid = R"(
import QtQuick
import BrightPath.Progress
Item {
    width: 1280; height: 720
    property var cards
    PerformanceCardGridView { x: 160; width: 960; height: 720; model: cards; header: Item { width: 1; height: 260 } }
}
)";

// The baseline repeats the card in plain QML so that the bar is what differs. Keep the position,
// size and 260 px header equal to chartGrid, or the two would build different numbers of cards. At
// the top of the list 720 - 260 = 460 px are left for rows of 178 px, so three rows of two cards
// are in view, and the cache buffer reaches 200 px further. Cards are 474 px wide in 480 px cells;
// the right column is shifted by 6, which leaves a 12 px gap and keeps the outer edges flush.
const QByteArray rectangleGrid = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import BrightPath.Core
import BrightPath.Progress
Item {
    width: 1280; height: 720
    property var cards
    GridView {
        id: grid
        x: 160; width: 960; height: 720
        cellWidth: 480; cellHeight: 178
        cacheBuffer: 200
        header: Item { width: 1; height: 260 }
        model: cards
        delegate: Item {
            width: 480; height: 178
            AbstractButton {
                id: card
                readonly property var figures: PerformanceFormat.card(model.title, model.openLabel, model.attempts, model.correct, model.questions)
                readonly property color bandColor: PerformanceFormat.bandColor(figures.band, Theme.dark)
                x: model.index % 2 === 1 ? 6 : 0
                width: 474
                implicitHeight: column.implicitHeight + 32
                background: Rectangle { radius: 16; color: Theme.cardColor; border.width: 1; border.color: Theme.cardBorder }
                contentItem: Item {
                    ColumnLayout {
                        id: column
                        x: 16; y: 16; width: parent.width - 32; spacing: 12
                        RowLayout {
                            Layout.fillWidth: true; spacing: 12
                            Rectangle { Layout.preferredWidth: 40; Layout.preferredHeight: 40; radius: 10; color: Theme.primary50
                                MaterialIcon { anchors.centerIn: parent; name: model.icon; size: 22; color: Theme.primary500 } }
                            Label { Layout.fillWidth: true; text: model.title; font.pixelSize: 16; elide: Text.ElideRight }
                            MaterialIcon { name: "chevron_right" }
                        }
                        GridLayout {
                            Layout.fillWidth: true; columns: 3
                            Repeater {
                                model: [["Score", card.figures.scoreText], ["Coverage", card.figures.coverageText], ["Attempted", card.figures.attemptedText]]
                                delegate: Column {
                                    Layout.fillWidth: true; Layout.preferredWidth: 1
                                    Label { text: modelData[1]; font.pixelSize: 16; font.weight: Font.Bold }
                                    Label { text: modelData[0]; font.pixelSize: 12 }
                                }
                            }
                        }
                        Item {
                            Layout.fillWidth: true; Layout.preferredHeight: 8
                            Rectangle { anchors.fill: parent; radius: 4; color: "#E8EEF0" }
                            Rectangle { width: parent.width * card.figures.fill; height: parent.height; radius: 4; color: card.bandColor }
                        }
                        RowLayout {
                            MaterialIcon { name: card.figures.statusIcon; size: 18; color: card.bandColor }
                            Label { text: card.figures.statusText; color: card.bandColor }
                        }
                    }
                }
            }
        }
    }
}
)";

// Makes the view from its data and gives the milliseconds to its first swapped frame.
double showOnce(QQmlEngine &engine, QQuickWindow &window, const QByteArray &source, PerformanceCardModel &cards,
                std::vector<double> *parts = nullptr)
{
    // The clock starts before the component is compiled, so the result covers parsing the QML,
    // creating the items and drawing the first frame.
    QElapsedTimer timer;
    timer.start();
    QQmlComponent component(&engine);
    component.setData(source, QUrl(QStringLiteral("qrc:/bench/Cards.qml")));
    // The model is passed as an initial property, so the bindings see it from the start and the
    // grid is not first built empty. The pointer is null when the QML fails to compile or its root
    // is not an item.
    auto *item =
        qobject_cast<QQuickItem *>(component.createWithInitialProperties({ { "cards", QVariant::fromValue(&cards) } }));
    if (!item) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        std::exit(1);
    }
    // Puts the item on screen but does not hand over ownership, so this function has to delete it.
    // The time stored in parts, when asked for, stops here: building without drawing.
    item->setParentItem(window.contentItem());
    if (parts)
        parts->push_back(timer.nsecsElapsed() / 1e6);
    nextFrame(window);
    const double ms = timer.nsecsElapsed() / 1e6;
    // Removal comes after the time is taken, and the extra frame lets the window drop the old
    // content, so the next measurement starts from an empty scene.
    delete item;
    nextFrame(window);
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    // QApplication rather than QGuiApplication, because QtCharts builds on the graphics view
    // classes of Qt Widgets. The style has to be chosen before any QML that imports Controls is
    // loaded.
    QApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // At least 3 runs: "2" becomes 3, and so does text that is no number, since atoi gives 0 for
    // it. Without an argument there are 15.
    const int runs = argc > 1 ? std::max(3, atoi(argv[1])) : 15;

    // Declaration order matters here. Locals are destroyed in reverse, so the engine and its pages
    // go first, then the connection, and the temporary folder is removed last, when the database
    // is no longer used. The connection and the user are set before any page is created.
    QTemporaryDir dir;
    DbConnection connection(dir.path());
    DbConnection::setInstance(&connection);
    ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_bench"));

    QQuickWindow window;
    window.resize(1280, 720);
    window.show();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));

    // 1. The streak page.
    {
        QQmlComponent component(&engine);
        component.setData(streakView, QUrl(QStringLiteral("qrc:/bench/Streak.qml")));
        auto *root = qobject_cast<QQuickItem *>(component.create());
        if (!root) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            return 1;
        }
        root->setParentItem(window.contentItem());
        // An alias to an item reads back as a pointer to it; the controller is then found by its
        // objectName among the page's children.
        auto *page = root->property("page").value<QQuickItem *>();
        auto *controller = page->findChild<StreakPageController *>(QStringLiteral("streakController"));
        // The table exists once the page has read it; then the days are stored and read again.
        while (controller->loading())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        if (!storeDays(dir.path(), 10000)) {
            std::fprintf(stderr, "the study days could not be stored\n");
            return 1;
        }
        // The page has already read the table without the new days, so it must reload. The time
        // runs until the frame after loading has ended, not just until the data is there.
        QElapsedTimer loadTimer;
        loadTimer.start();
        controller->reload();
        while (controller->loading())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        nextFrame(window);
        const double loadMs = loadTimer.nsecsElapsed() / 1e6;
        std::printf("streak: %d active days loaded and shown in %.1f ms\n", controller->calendar().totalActiveDays(),
                    loadMs);
        auto *floorLabel = root->property("floorLabel").value<QObject *>();
        std::vector<double> months;
        std::vector<double> floor;
        QElapsedTimer timer;
        // The first half steps back a month at a time and the second half steps forward again:
        // with 15 runs, i = 0 to 14 go back 15 months and i = 15 to 29 return to the starting
        // month. The floor is taken right after each step, so changes in the machine's load affect
        // both series alike.
        for (int i = 0; i < runs * 2; ++i) {
            timer.start();
            controller->changeMonth(i < runs ? -1 : 1);
            nextFrame(window);
            months.push_back(timer.nsecsElapsed() / 1e6);
            timer.start();
            floorLabel->setProperty("text", QString::number(i));
            nextFrame(window);
            floor.push_back(timer.nsecsElapsed() / 1e6);
        }
        // Medians keep a single slow frame from deciding the result; the slowest month change is
        // printed beside them. What counts against the goal is m - f, the cost beyond an ordinary
        // frame.
        const double m = bench::median(months);
        const double f = bench::median(floor);
        std::printf("streak month change: median %.1f ms, max %.1f ms; floor (one label) median %.1f ms; over the "
                    "floor %.1f ms "
                    "(goal within 16 ms); ratio %.2f\n",
                    m, *std::max_element(months.begin(), months.end()), f, m - f, f > 0 ? m / f : 0.0);
        // The page must be gone and a frame drawn without it before the cards are timed, or its
        // drawing would be part of their figures.
        delete root;
        nextFrame(window);
    }

    // 2. 40 topic cards.
    {
        PerformanceCardModel cards;
        std::vector<PerformanceCardModel::Card> rows;
        // Scores cover 0 to about 90 percent, so the bars differ in length. For i = 7 a card has
        // 17 attempts and 17 * 7 / 10 = 11 correct answers. The multiplication has to come first,
        // because (i % 10) / 10 alone is 0 in integer arithmetic. Attempts end at 49 and so stay
        // below the 60 questions.
        for (int i = 0; i < 40; ++i) {
            const QString title = QStringLiteral("Topic %1").arg(i + 1);
            rows.push_back({ i + 1, title, QStringLiteral("calculate"), title + QStringLiteral(" performance details"),
                             10 + i, (10 + i) * (i % 10) / 10, 60 });
        }
        cards.setCards(rows);
        // First visits are kept out of the medians, since they include one-time work such as
        // loading the QML types. The charts go first and also pay for what both views share, so
        // the two first figures are not a like-for-like comparison.
        const double firstCharts = showOnce(engine, window, chartGrid, cards);
        const double firstRectangles = showOnce(engine, window, rectangleGrid, cards);
        std::vector<double> charts;
        std::vector<double> rectangles;
        std::vector<double> chartsBuilt;
        // The two views alternate, so a slow spell of the machine falls on both. Build times are
        // collected for the charts only.
        for (int i = 0; i < runs; ++i) {
            charts.push_back(showOnce(engine, window, chartGrid, cards, &chartsBuilt));
            rectangles.push_back(showOnce(engine, window, rectangleGrid, cards));
        }
        const double c = bench::median(charts);
        const double r = bench::median(rectangles);
        std::printf(
            "40 topic cards, data to shown frame: QtCharts bars first %.1f ms, later median %.1f ms (built %.1f ms, "
            "goal under 100 ms); rectangles first %.1f ms, later median %.1f ms; ratio %.2f\n",
            firstCharts, c, bench::median(chartsBuilt), firstRectangles, r, r > 0 ? c / r : 0.0);
    }
    // The goals are printed, not enforced: a run that misses them still ends with 0. Exit code 1
    // means that a view could not be created or the study days could not be stored.
    return 0;
}
