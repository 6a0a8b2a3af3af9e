// The exam-content chooser: when it asks, what its rows say, what a choice and "Close" do, and
// the real dialog driven through the dialog host. With BP_SCREENSHOT_DIR set (under Xvfb) the
// dialog is saved as a picture, light and dark.
#include "screenshots.h"
#include "await_task.h"
#include "qml_items.h"
#include "dialog_host_view.h"
#include "content/chooser/exam_content_chooser.h"
#include "core/dialogs/dialog_service.h"
#include "core/theme/app_theme.h"
#include "model/packages/package.h"
#include "storage/boxes/box_store.h"
#include "storage/prefs/pref_service.h"
#include "model/packages/package_stores.h"
#include "storage/storage_install.h"
#include "test_registry.h"

#include <QQuickItem>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Keeps the ids in the order given, which the tests rely on as the package's own order. Id 3
// becomes "Exam 3" with "Full name 3" and no courses.
std::shared_ptr<Package> chooserPackage(qint64 id, std::vector<qint64> examContentIds)
{
    auto package = std::make_shared<Package>();
    package->id = id;
    for (qint64 examContentId : examContentIds) {
        ExamContent examContent;
        examContent.id = examContentId;
        examContent.exam_name = QStringLiteral("Exam %1").arg(examContentId);
        examContent.fullname = QStringLiteral("Full name %1").arg(examContentId);
        package->exam_contents.push_back(examContent);
    }
    return package;
}

// Reads the ids back from the dialog's "rows" property in display order. Without that property the
// list is empty.
QList<qint64> rowIds(const QVariantMap &properties)
{
    QList<qint64> ids;
    for (const QVariant &row : properties.value(QStringLiteral("rows")).toList())
        ids << row.toMap().value(QStringLiteral("examContentId")).toLongLong();
    return ids;
}

} // namespace

// Tests the chooser mostly with a fake dialog: a test sets _active and _answer, runs choose(), and
// compares the ids the action received with the rows recorded in _shown. The stored order goes
// through real preferences in a temporary directory, which init() makes anew for each test and
// data row. The last test leaves the dialog source unset and taps a row in the real dialog.
class TestExamContentChooser : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _dir;
    // The global instance pointers refer to this object and to _prefs, so cleanup() clears those
    // pointers before it destroys the two.
    std::unique_ptr<BoxStore> _store;
    std::unique_ptr<PrefService> _prefs;
    // The sources read this when they are called, so a test may set it after init() has installed
    // them.
    std::shared_ptr<Package> _active;
    // What the fake dialog was shown with, and what it answers.
    std::optional<QVariantMap> _shown;
    // An invalid value stands for a dismissed dialog, and init() sets it so.
    QVariant _answer;

    void installFakes()
    {
        ExamContentChooser::Sources sources;
        sources.activePackage = [this] { return _active; };
        sources.showDialog = [this](QVariantMap properties) -> QCoro::Task<QVariant> {
            _shown = properties;
            // The answer is passed as a parameter, which the coroutine keeps in its own frame. A
            // capture would live in the temporary lambda, which is gone once this statement ends.
            return [](QVariant answer) -> QCoro::Task<QVariant> { co_return answer; }(_answer);
        };
        ExamContentChooser::setDefaultSources(std::move(sources));
    }

    // The order of the package's exam contents as stored, the last chosen first.
    QList<qint64> savedOrder(const Package &package)
    {
        // Copied into a QList so that it can be compared with the lists in the data rows.
        const std::vector<qint64> order = _prefs->getExamContentOrderSync(package);
        return QList<qint64>(order.begin(), order.end());
    }

    // Runs the chooser; the exam content ids the action received.
    QList<qint64> choose(const QString &subtitle = QString())
    {
        // The action holds a reference to this local, which is valid because awaitTask returns
        // after the task has ended. An empty result means the action was not called, and two
        // entries would mean it was called twice.
        QList<qint64> received;
        awaitTask(ExamContentChooser::choose(
            [&received](const ExamContent &examContent) { received << examContent.id; }, subtitle));
        return received;
    }

private slots:
    void init()
    {
        // A fresh directory keeps an order stored by one data row out of the next.
        _dir = std::make_unique<QTemporaryDir>();
        _store = std::make_unique<BoxStore>();
        _store->init(_dir->path());
        BoxStore::setInstance(_store.get());
        _prefs = std::make_unique<PrefService>();
        PrefService::setInstance(_prefs.get());
        installStorage();
        // Waits for the box here, since savedOrder() later reads through a call that returns a
        // plain vector and not a task.
        awaitTask(_prefs->getBox());
        // The same test object serves all the rows, so values left by the previous one are
        // cleared.
        _active.reset();
        _shown.reset();
        _answer = QVariant();
        installFakes();
    }

    void cleanup()
    {
        // A test that failed halfway can leave dialogs open in the shared service, which would
        // spoil the open count in the next one.
        while (DialogService::instance().isDialogOpen())
            DialogService::instance().closeTop();
        // The installed sources capture this object and must not outlive the test.
        ExamContentChooser::setDefaultSources({});
        PackageStores::setInstance(nullptr);
        PrefService::setInstance(nullptr);
        BoxStore::setInstance(nullptr);
        // Destroyed in the reverse of the order in which init() made them.
        _prefs.reset();
        _store.reset();
    }

    // When it asks: never without a real choice.
    void whenItAsks_data()
    {
        QTest::addColumn<bool>("hasPackage");
        QTest::addColumn<QList<qint64>>("examContents");
        QTest::addColumn<QList<qint64>>("storedOrder"); // chosen in this order before, last first
        // What the action receives when the fake dialog, if it is shown, is dismissed.
        QTest::addColumn<QList<qint64>>("calledWith");
        QTest::addColumn<QList<qint64>>("dialogRows"); // empty: no dialog
        QTest::newRow("no package") << false << QList<qint64> {} << QList<qint64> {} << QList<qint64> {}
                                    << QList<qint64> {};
        QTest::newRow("no exam content") << true << QList<qint64> {} << QList<qint64> {} << QList<qint64> {}
                                         << QList<qint64> {};
        QTest::newRow("one exam content")
            << true << QList<qint64> { 3 } << QList<qint64> {} << QList<qint64> { 3 } << QList<qint64> {};
        // With 1 and 5 together nothing is asked and the package's first exam content is used: 1
        // here, and 5 in the next row, where the order is turned round.
        QTest::newRow("1 and 5") << true << QList<qint64> { 1, 5 } << QList<qint64> {} << QList<qint64> { 1 }
                                 << QList<qint64> {};
        QTest::newRow("5 and 1") << true << QList<qint64> { 5, 1 } << QList<qint64> {} << QList<qint64> { 5 }
                                 << QList<qint64> {};
        // Two exam contents other than that pair do bring up the dialog. It is dismissed, so the
        // action gets nothing.
        QTest::newRow("1 and 3") << true << QList<qint64> { 1, 3 } << QList<qint64> {} << QList<qint64> {}
                                 << QList<qint64> { 1, 3 };
        // Marking 13 and then 12 puts each at the front in turn, giving 12, 13; the unmarked 10
        // and 11 follow in package order.
        QTest::newRow("four, with a stored order")
            << true << QList<qint64> { 10, 11, 12, 13 } << QList<qint64> { 13, 12 } << QList<qint64> {}
            << QList<qint64> { 12, 13, 10, 11 };
    }

    void whenItAsks()
    {
        QFETCH(bool, hasPackage);
        QFETCH(QList<qint64>, examContents);
        QFETCH(QList<qint64>, storedOrder);
        QFETCH(QList<qint64>, calledWith);
        QFETCH(QList<qint64>, dialogRows);
        // Without a package _active stays null, as init() left it.
        if (hasPackage)
            _active = chooserPackage(40, std::vector<qint64>(examContents.begin(), examContents.end()));
        // Each mark is awaited, so the marks are applied in the listed order. This needs a
        // package, which the one row with a stored order has.
        for (qint64 id : storedOrder)
            awaitTask(_prefs->markExamContentAsSelected(*_active, id));
        QCOMPARE(choose(), calledWith);
        // An empty list of expected rows means that no dialog may have been shown.
        QCOMPARE(_shown.has_value(), !dialogRows.isEmpty());
        if (_shown) {
            QCOMPARE(rowIds(*_shown), dialogRows);
            QCOMPARE(_shown->value(QStringLiteral("title")).toString(), QStringLiteral("Select Exam Content"));
        }
    }

    // A choice moves the exam content to the front of the order the next dialog shows and calls
    // the action once with it; "Close" and a dismissal call nothing and keep the order.
    void choosingAndClosing_data()
    {
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<QList<qint64>>("calledWith");
        QTest::addColumn<QList<qint64>>("nextRows");
        // The id comes back as a double, the way QML hands over numbers, and must reach the action
        // as 12. It moves to the front while 10, 11 and 13 keep their places.
        QTest::newRow("a row") << QVariant(12.0) << QList<qint64> { 12 } << QList<qint64> { 12, 10, 11, 13 };
        // As a number false would be 0, yet it must count as no choice and not as an id.
        QTest::newRow("Close") << QVariant(false) << QList<qint64> {} << QList<qint64> { 10, 11, 12, 13 };
        QTest::newRow("dismissed") << QVariant() << QList<qint64> {} << QList<qint64> { 10, 11, 12, 13 };
    }

    void choosingAndClosing()
    {
        QFETCH(QVariant, answer);
        QFETCH(QList<qint64>, calledWith);
        QFETCH(QList<qint64>, nextRows);
        _active = chooserPackage(40, { 10, 11, 12, 13 });
        _answer = answer;
        QCOMPARE(choose(QStringLiteral("Flash Card Exercise")), calledWith);
        QCOMPARE(_shown->value(QStringLiteral("subtitle")).toString(), QStringLiteral("Flash Card Exercise"));
        // Nothing is stored yet, so the first dialog lists the package's own order.
        QCOMPARE(rowIds(*_shown), QList<qint64>({ 10, 11, 12, 13 }));
        // The order is written without waiting: the next dialog's order once it is stored.
        QTRY_COMPARE(savedOrder(*_active), nextRows);
        // The second run is dismissed, so it shows the stored order without changing it; its
        // properties replace those of the first run in _shown.
        _answer = QVariant();
        QCOMPARE(choose(), QList<qint64> {});
        QCOMPARE(rowIds(*_shown), nextRows);
    }

    void rows_data()
    {
        QTest::addColumn<QString>("examName");
        QTest::addColumn<QString>("fullName"); // "-": none
        QTest::addColumn<int>("subjects");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("detail");
        // The badge is the first letter in upper case, "U" for "utme", and a full name takes
        // precedence over the number of subjects.
        QTest::newRow("full name") << "utme"
                                   << "Unified Tertiary Matriculation Examination" << 9 << "U"
                                   << "Unified Tertiary Matriculation Examination";
        QTest::newRow("no full name, 9 subjects") << "SSCE"
                                                  << "-" << 9 << "S"
                                                  << "9 subjects";
        // Leading spaces are skipped for the badge, so "  ncee" gives "N", and a full name of
        // spaces counts as none, so the detail falls back to the subjects.
        QTest::newRow("blank full name") << "  ncee"
                                         << "   " << 1 << "N"
                                         << "1 subjects";
        // With no letter to take, the badge is "?"; the detail still comes from the full name.
        QTest::newRow("blank exam name") << "   "
                                         << "Something" << 0 << "?"
                                         << "Something";
    }

    void rows()
    {
        QFETCH(QString, examName);
        QFETCH(QString, fullName);
        QFETCH(int, subjects);
        ExamContent examContent;
        examContent.id = 3;
        examContent.exam_name = examName;
        // For "-" the optional stays unset, which is a different case from a name made of spaces.
        if (fullName != "-")
            examContent.fullname = fullName;
        // The expected detail depends on the number of courses alone, so default-made ones will
        // do.
        examContent.courses.resize(size_t(subjects));
        const ExamContentChooser::Row row = ExamContentChooser::rowOf(examContent);
        QTEST(row.badge, "badge");
        QTEST(row.detail, "detail");
        // The name itself is passed on unchanged, including the spaces that the badge skips.
        QCOMPARE(row.examName, examName);
    }

    // The real dialog: title, subtitle and rows; a tap on a row chooses it.
    void dialogChoosesARow_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void dialogChoosesARow()
    {
        QFETCH(bool, dark);
        // Replaces the sources from init(). With showDialog left unset, the choice goes through
        // the real dialog service.
        ExamContentChooser::Sources sources;
        sources.activePackage = [this] { return _active; };
        ExamContentChooser::setDefaultSources(std::move(sources));
        _active = chooserPackage(40, { 1, 3, 4 });
        // Index 2 is exam content 4. Without a full name and with nine courses its row must say "9
        // subjects", while the other two rows show full names.
        _active->exam_contents[2].fullname.reset();
        _active->exam_contents[2].courses.resize(9);
        Theme::instance().setModeName(dark ? "dark" : "light");
        DialogHostView view;
        view.window().resize(1280, 720);
        QVERIFY2(view.loadHost(), qPrintable(view.errors()));
        // show() returns before the choice is made, and its action refers to this list, so the
        // list must live until the tap has been handled.
        QList<qint64> received;
        ExamContentChooser::show([&received](const ExamContent &examContent) { received << examContent.id; },
                                 QStringLiteral("Performance Analysis"));
        QTRY_COMPARE(DialogService::instance().openCount(), 1);
        QQuickItem *overlay = view.window().contentItem();
        // Waits until the row exists, because the lookups below use their results without checking
        // for null.
        QTRY_VERIFY(itemNamed(overlay, "examContentRow_4"));
        QCOMPARE(itemNamed(overlay, "dialogSubtitle")->property("text").toString(),
                 QStringLiteral("Performance Analysis"));
        // The detail is looked up inside its row, since the rows use the same object names for
        // their parts.
        QCOMPARE(itemNamed(itemNamed(overlay, "examContentRow_4"), "examContentDetail")->property("text").toString(),
                 QStringLiteral("9 subjects"));
        // Saved before the tap, which closes the dialog.
        QVERIFY(screenshots::save(view, QStringLiteral("chooser_%1.png").arg(dark ? "dark" : "light")));
        QQuickItem *area = itemNamed(itemNamed(overlay, "examContentRow_3"), "examContentRowArea");
        QVERIFY(area);
        QVERIFY(clickItem(area));
        // The action runs some time after the click, so this waits for it; by then the dialog must
        // already be closed, which the next check reads at once.
        QTRY_COMPARE(received, QList<qint64> { 3 });
        QCOMPARE(DialogService::instance().openCount(), 0);
        // The theme is shared by the whole program, so the dark row must not leave it dark.
        Theme::instance().setModeName("light");
    }
};

BP_TEST_MAIN(TestExamContentChooser)
#include "test_exam_content_chooser.moc"
