// The package picker's controller with fake sources: slow sources past their limits, a server
// that answers nothing new, one choice at a time per card, and what a choice does.
#include "await_task.h"
#include "content_picker_sources.h"
#include "test_registry.h"

#include "content/picker/select_package_controller.h"
#include "model/packages/package.h"
#include "model/packages/package_setting.h"
#include "support/timers.h"

#include <qcoro/qcorotask.h>

#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// A package with only its id, names and exam contents filled in. An empty id list gives a package
// with no exam contents, which the choosing test uses for package 4.
std::shared_ptr<Package> pickerPackage(qint64 id, const QString &name, std::vector<qint64> examContentIds)
{
    auto package = std::make_shared<Package>();
    package->id = id;
    package->name = name;
    package->display_name = name + QStringLiteral(" Practice");
    for (qint64 examContentId : examContentIds) {
        ExamContent examContent;
        examContent.id = examContentId;
        examContent.exam_name = QStringLiteral("Exam %1").arg(examContentId);
        package->exam_contents.push_back(examContent);
    }
    return package;
}

// How many answers were asked of the sources, and how many have ended (given or failed).
struct SourceTally
{
    int asked = 0;
    int ended = 0;
};

// The source, counted in tally: asked when called, ended once it has answered or failed.
template <typename T>
std::function<QCoro::Task<T>()> tallied(std::function<QCoro::Task<T>()> source, std::shared_ptr<SourceTally> tally)
{
    // The outer lambda is no coroutine: it counts the call and returns the inner coroutine's task.
    // Source and tally go to the inner lambda as parameters because a coroutine keeps copies of
    // its parameters, while a lambda's captures live in the lambda object and would dangle if that
    // were gone before a slow source answered.
    return [source, tally]() -> QCoro::Task<T> {
        ++tally->asked;
        return [](std::function<QCoro::Task<T>()> inner, std::shared_ptr<SourceTally> count) -> QCoro::Task<T> {
            // The guard runs when the coroutine's body is left, by its answer or by an exception
            // from the source, so a failing source counts as ended too.
            const auto ended = qScopeGuard([&count] { ++count->ended; });
            co_return co_await inner();
        }(source, tally);
    };
}

// What a choice did, in order.
struct Calls
{
    // One entry for each fake that was called, compared as a whole list, so a missing, extra or
    // misplaced step fails the test.
    QStringList log;
    QString confirmTitle;
    QString confirmMessage;
    // Read at the moment the confirmation is asked, so a test sets it before the tap.
    bool confirmAnswer = true;
};

} // namespace

// Each test takes the quick fakes from sources(), replaces the ones it is about, and only then
// builds a picker from them. It drives the picker through reload(), retry() or tap(), and the QTRY
// macros turn the event loop so that the fakes' delayed answers can arrive.
class TestSelectPackageController : public QObject
{
    Q_OBJECT

    // Sources that answer at once: settings with active id 2, the stored list [1, 2], the server
    // [1, 2, 3]; limits short enough for a test.
    SelectPackageController::Sources sources(const std::shared_ptr<Calls> &calls,
                                             std::shared_ptr<Package> active = nullptr)
    {
        SelectPackageController::Sources s;
        s.activePackageId = answerAfter<std::optional<qint64>>(0ms, 2);
        s.storedPackages =
            answerAfter<PackageList>(0ms, { pickerPackage(1, "jamb", { 1, 5 }), pickerPackage(2, "waec", { 3 }) });
        // Id 9 occurs in no other list, so a shown 9 can only have come from the default
        // catalogue.
        s.defaultPackages = answerAfter<PackageList>(0ms, { pickerPackage(9, "default", { 1 }) });
        s.refreshPackages = answerAfter<PackageList>(
            0ms,
            { pickerPackage(1, "jamb", { 1, 5 }), pickerPackage(2, "waec", { 3 }), pickerPackage(3, "ncee", { 4 }) });
        // The active package itself is a separate source from its id: with the default null it
        // stays absent although activePackageId answers 2. A test of switching has to pass the
        // package in as well.
        s.activePackage = [active] { return active; };
        // The call is logged at once and the setting follows 50 ms later, which keeps a choice
        // under way long enough for a second tap to meet it. The id is handed over as a parameter
        // so that it lives in the coroutine across the wait.
        s.packageSetting = [calls](std::shared_ptr<Package> package) -> QCoro::Task<std::shared_ptr<PackageSetting>> {
            calls->log << QStringLiteral("setting %1").arg(package->id);
            return [](qint64 id) -> QCoro::Task<std::shared_ptr<PackageSetting>> {
                co_await sleepFor(50ms);
                co_return std::make_shared<PackageSetting>(id);
            }(package->id);
        };
        s.setPackage = [calls](std::shared_ptr<Package> package,
                               std::shared_ptr<PackageSetting> setting) -> QCoro::Task<void> {
            // A null setting is logged as -1, so a choice that lost its setting shows up as a
            // different line instead of crashing the test.
            calls->log << QStringLiteral("activate %1 with setting %2")
                              .arg(package->id)
                              .arg(setting ? setting->package_id : -1);
            return []() -> QCoro::Task<void> { co_return; }();
        };
        s.storePackage = [calls](std::shared_ptr<Package> package) {
            calls->log << QStringLiteral("store %1").arg(package->id);
        };
        s.deleteCourseList = [calls](qint64 examContentId) -> QCoro::Task<void> {
            calls->log << QStringLiteral("drop course list %1").arg(examContentId);
            return []() -> QCoro::Task<void> { co_return; }();
        };
        s.goToHomePage = [calls] { calls->log << QStringLiteral("home"); };
        s.openSetupPage = [calls](std::shared_ptr<Package> package, std::shared_ptr<PackageSetting> setting) {
            calls->log << QStringLiteral("set-up page %1 with setting %2")
                              .arg(package->id)
                              .arg(setting ? setting->package_id : -1);
        };
        // Only the button's label goes into the log; title and message are kept apart and compared
        // separately by the choosing test.
        s.confirm = [calls](QString title, QString message, QString confirmLabel) -> QCoro::Task<bool> {
            calls->confirmTitle = title;
            calls->confirmMessage = message;
            calls->log << QStringLiteral("confirm ") + confirmLabel;
            return [](bool answer) -> QCoro::Task<bool> { co_return answer; }(calls->confirmAnswer);
        };
        // Answers of 0 to 100 ms stay inside these limits, and the 600 ms ones in slowSources run
        // well past them.
        s.limits = SelectPackageController::Limits { 200ms, 200ms, 200ms };
        return s;
    }

    // The ids in row order, so comparing the list checks the order of the cards too.
    static QList<qint64> ids(const SelectPackageController &picker)
    {
        QList<qint64> list;
        for (const auto &package : picker.packages()->packages())
            list << package->id;
        return list;
    }

    static bool isCurrent(const SelectPackageController &picker, int row)
    {
        return picker.packages()->data(picker.packages()->index(row), PackageCardModel::IsCurrentRole).toBool();
    }

private slots:
    // The stored list first (with the active card), then the server's; the refresh ends.
    void loadsStoredThenServerList()
    {
        auto calls = std::make_shared<Calls>();
        SelectPackageController::Sources s = sources(calls);
        // The delay leaves a stretch in which only the stored list shows. With an answer at 0 ms
        // the list could go to 1, 2, 3 before the wait below ever saw 1, 2.
        s.refreshPackages = answerAfter<PackageList>(
            100ms,
            { pickerPackage(1, "jamb", { 1, 5 }), pickerPackage(2, "waec", { 3 }), pickerPackage(3, "ncee", { 4 }) });
        s.limits = SelectPackageController::Limits { 200ms, 200ms, 2000ms };
        SelectPackageController picker(s, nullptr);
        // Not loaded is a different state from loaded and empty, which emptyListOffersTryAgain
        // checks with no rows.
        QVERIFY(!picker.packages()->loaded());
        picker.reload();
        // Loading is on as soon as reload() returns, before the event loop has turned.
        QVERIFY(picker.loading());
        QTRY_COMPARE(ids(picker), (QList<qint64> { 1, 2 }));
        // The stored list shows while the server is asked.
        QVERIFY(picker.loading());
        QVERIFY(picker.packages()->loaded());
        QCOMPARE(picker.countText(), QStringLiteral("2 packages available"));
        QVERIFY(!isCurrent(picker, 0));
        // Row 1 holds package 2, the id the settings answered.
        QVERIFY(isCurrent(picker, 1));
        QTRY_VERIFY(!picker.loading());
        QCOMPARE(picker.errorText(), QString());
        QCOMPARE(ids(picker), (QList<qint64> { 1, 2, 3 }));
        QCOMPARE(picker.countText(), QStringLiteral("3 packages available"));
    }

    // Each slow source past its limit: its fall-back, and the late answer ignored.
    void slowSources_data()
    {
        QTest::addColumn<QString>("slow");
        QTest::addColumn<QList<qint64>>("shownIds");
        // No row equals -1, so with it the loop in slowSources expects every card not to be
        // current.
        QTest::addColumn<int>("currentRow"); // -1: none
        QTest::newRow("settings: no current card") << "settings" << QList<qint64> { 1, 2 } << -1;
        QTest::newRow("stored list: the default catalogue") << "stored" << QList<qint64> { 9 } << 0;
        QTest::newRow("server: the stored list stays") << "server" << QList<qint64> { 1, 2 } << 1;
        // This name matches no branch in slowSources: the empty server answer set there for all
        // rows is already the case.
        QTest::newRow("server answering empty: the stored list stays") << "empty server" << QList<qint64> { 1, 2 } << 1;
        QTest::newRow("server failing: the stored list stays") << "failing server" << QList<qint64> { 1, 2 } << 1;
    }

    void slowSources()
    {
        QFETCH(QString, slow);
        QFETCH(QList<qint64>, shownIds);
        QFETCH(int, currentRow);
        auto calls = std::make_shared<Calls>();
        SelectPackageController::Sources s = sources(calls);
        // An empty server answer leaves the earlier list in place. With the usual 1, 2, 3 the
        // server's list would cover up which fall-back was shown.
        s.refreshPackages = answerAfter<PackageList>(0ms, {});
        if (slow == "settings")
            s.activePackageId = answerAfter<std::optional<qint64>>(600ms, 2);
        // The active id becomes 9 so that the default catalogue's only card is the current one,
        // row 0. The late stored list holds package 1, which would be noticed if it replaced 9.
        if (slow == "stored") {
            s.storedPackages = answerAfter<PackageList>(600ms, { pickerPackage(1, "jamb", { 1 }) });
            s.activePackageId = answerAfter<std::optional<qint64>>(0ms, 9);
        }
        if (slow == "server")
            s.refreshPackages = answerAfter<PackageList>(600ms, { pickerPackage(7, "late", { 3 }) });
        if (slow == "failing server") {
            s.refreshPackages = []() -> QCoro::Task<PackageList> {
                // The exception is thrown inside the coroutine after a wait, so it reaches whoever
                // awaits the task and not the caller of the source.
                return []() -> QCoro::Task<PackageList> {
                    co_await sleepFor(10ms);
                    throw std::runtime_error("unreachable");
                }();
            };
        }
        // Wrapped after the replacements above; a source replaced later would not be counted.
        auto tally = std::make_shared<SourceTally>();
        s.activePackageId = tallied(s.activePackageId, tally);
        s.storedPackages = tallied(s.storedPackages, tally);
        s.defaultPackages = tallied(s.defaultPackages, tally);
        s.refreshPackages = tallied(s.refreshPackages, tally);
        SelectPackageController picker(s, nullptr);
        // The spy has to exist before reload(), which switches loading on before it returns.
        QSignalSpy refreshing(&picker, &SelectPackageController::loadingChanged);
        picker.reload();
        QTRY_COMPARE(refreshing.count(), 2); // on, then off: "Ready to choose"
        QVERIFY(!picker.loading());
        // A source that fails or is late is no failure of the load.
        QCOMPARE(picker.errorText(), QString());
        QCOMPARE(ids(picker), shownIds);
        for (int row = 0; row < shownIds.size(); ++row)
            QCOMPARE(isCurrent(picker, row), row == currentRow);
        // The late answers change nothing: every source asked has answered by now.
        QVERIFY(tally->asked > 0);
        // The 600 ms source ends long after the load did, so this waits for it before the list is
        // compared again. The check above that something was asked keeps 0 == 0 from passing here.
        QTRY_COMPARE(tally->ended, tally->asked);
        QCOMPARE(ids(picker), shownIds);
        // The rows were compared before the late id 2 arrived; this checks that it was not taken
        // up afterwards.
        if (slow == "settings")
            QVERIFY(!picker.activePackageId().has_value());
    }

    // Nothing stored and no default catalogue: the empty view, and "Try again" loads again.
    void emptyListOffersTryAgain()
    {
        auto calls = std::make_shared<Calls>();
        SelectPackageController::Sources s = sources(calls);
        // The default source still offers package 9, yet no rows are expected: a stored list that
        // answers in time is taken as it is, even when empty.
        s.storedPackages = answerAfter<PackageList>(0ms, {});
        // The 50 ms keep the load running while the second retry() below is made.
        s.refreshPackages = answerAfter<PackageList>(50ms, {});
        int loads = 0;
        // Counts loads by their question to the settings. The counter is captured by reference and
        // is declared before the picker, so it outlives it.
        s.activePackageId = [&loads]() -> QCoro::Task<std::optional<qint64>> {
            ++loads;
            return []() -> QCoro::Task<std::optional<qint64>> { co_return std::nullopt; }();
        };
        SelectPackageController picker(s, nullptr);
        picker.reload();
        QTRY_VERIFY(!picker.loading());
        QVERIFY(picker.packages()->loaded());
        QCOMPARE(picker.packages()->rowCount(), 0);
        QCOMPARE(picker.errorText(), QString());
        // "Try again" loads again; a second press while that load runs starts no other.
        picker.retry();
        QVERIFY(picker.loading());
        picker.retry();
        QTRY_VERIFY(!picker.loading());
        // One from reload() and one from the first retry(); the second retry() adds none.
        QCOMPARE(loads, 2);
        QVERIFY(picker.packages()->loaded());
    }

    // What a tap does, by what is active and which card.
    void choosing_data()
    {
        QTest::addColumn<bool>("somethingActive");
        QTest::addColumn<qint64>("tapped");
        QTest::addColumn<bool>("confirmAnswer");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("message");
        // Package 1 has exam contents 1 and 5, but only the course list of 1 is expected to be
        // dropped.
        QTest::newRow("nothing active, only exam contents 1 and 5: home at once")
            << false << qint64(1) << true
            << QStringList { "setting 1", "activate 1 with setting 1", "store 1", "drop course list 1", "home" } << "";
        QTest::newRow("nothing active, another exam content: its set-up page")
            << false << qint64(2) << true << QStringList { "setting 2", "set-up page 2 with setting 2" } << "";
        QTest::newRow("nothing active, no exam content: home, no course list dropped")
            << false << qint64(4) << true << QStringList { "setting 4", "activate 4 with setting 4", "store 4", "home" }
            << "";
        // The same package 1 that goes straight home when nothing is active gets its set-up page
        // here, once the switch is confirmed.
        QTest::newRow("a package active, another card: asked first")
            << true << qint64(1) << true
            << QStringList { "confirm Switch package", "setting 1", "set-up page 1 with setting 1" }
            << "Switch from WAEC to JAMB?";
        // A refusal ends the choice before the setting is even asked for.
        QTest::newRow("a package active, another card, cancelled")
            << true << qint64(1) << false << QStringList { "confirm Switch package" } << "Switch from WAEC to JAMB?";
        QTest::newRow("the current card: its set-up page without asking")
            << true << qint64(2) << true << QStringList { "setting 2", "set-up page 2 with setting 2" } << "";
    }

    void choosing()
    {
        QFETCH(bool, somethingActive);
        QFETCH(qint64, tapped);
        QFETCH(bool, confirmAnswer);
        QFETCH(QStringList, expected);
        QFETCH(QString, message);
        auto calls = std::make_shared<Calls>();
        calls->confirmAnswer = confirmAnswer;
        // The active package and the active id below are set together, both for package 2 or both
        // absent.
        const std::shared_ptr<Package> active = somethingActive ? pickerPackage(2, "waec", { 3 }) : nullptr;
        SelectPackageController::Sources s = sources(calls, active);
        s.activePackageId =
            answerAfter<std::optional<qint64>>(0ms, somethingActive ? std::optional<qint64>(2) : std::nullopt);
        s.storedPackages = answerAfter<PackageList>(
            0ms,
            { pickerPackage(1, "jamb", { 1, 5 }), pickerPackage(2, "waec", { 3 }), pickerPackage(4, "empty", {}) });
        // Package 4 is only in the stored list above. The usual server list of 1, 2, 3 would
        // replace it and leave no card 4 to tap.
        s.refreshPackages = answerAfter<PackageList>(0ms, {});
        SelectPackageController picker(s, nullptr);
        picker.reload();
        QTRY_VERIFY(!picker.loading());
        calls->log.clear();
        picker.tap(tapped);
        QTRY_COMPARE(calls->log, expected);
        // The card must be released after each outcome, a cancelled switch included, or it would
        // ignore later taps.
        QTRY_VERIFY(!picker.packages()->isSelecting(tapped));
        if (!message.isEmpty()) {
            QCOMPARE(calls->confirmTitle, QStringLiteral("Switch package?"));
            QCOMPARE(calls->confirmMessage, message);
        }
    }

    // A card that is carrying out a choice ignores more taps.
    void aCardIsChosenOnceAtATime()
    {
        auto calls = std::make_shared<Calls>();
        SelectPackageController::Sources s = sources(calls);
        // With nothing active the tap asks no confirmation, so the log holds only the two steps of
        // one choice.
        s.activePackageId = answerAfter<std::optional<qint64>>(0ms, std::nullopt);
        SelectPackageController picker(s, nullptr);
        picker.reload();
        QTRY_VERIFY(!picker.loading());
        calls->log.clear();
        picker.tap(2);
        QVERIFY(picker.packages()->isSelecting(2));
        QVERIFY(picker.packages()->data(picker.packages()->index(1), PackageCardModel::IsSelectingRole).toBool());
        picker.tap(2);
        // Calls the choice directly, without tap(), and waits for it to return: the card must be
        // refused here too, while the first choice is still waiting for its setting.
        awaitTask(picker.packageSelected(picker.packages()->package(2)));
        QTRY_VERIFY(!picker.packages()->isSelecting(2));
        // One pair of entries for three attempts.
        QCOMPARE(calls->log, (QStringList { "setting 2", "set-up page 2 with setting 2" }));
    }
};

// The test class is declared in this .cpp, so its moc output is included after it, where the class
// is complete.
BP_TEST_MAIN(TestSelectPackageController)
#include "test_select_package_controller.moc"
