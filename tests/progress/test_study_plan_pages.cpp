// The study-plan set-up page and the home page's plan card, loaded from their real QML over the
// real router and dialog host, with the settings kept in memory, fake content and fake review
// and topic reads for the plan generator. With BP_SCREENSHOT_DIR set (under Xvfb) the views are
// saved as pictures.
#include "screenshots.h"
#include "app_root.h"
#include "await_task.h"
#include "fake_file_reader.h"
#include "fake_time.h"
#include "progress_pages.h"
#include "qml_items.h"
#include "qml_view.h"
#include "installed_readers.h"
#include "test_registry.h"
#include "test_routes.h"
#include "wheel_input.h"

#include "core/dialogs/dialog_service.h"
#include "core/routes/route_generator.h"
#include "core/routes/router.h"
#include "core/state/app_state.h"
#include "core/theme/app_theme.h"
#include "model/json/json_fields.h"
#include "model/packages/package.h"
#include "model/page_args/select_practice_topic_arg.h"
#include "model/practice/question_attempt.h"
#include "progress/performance/performance_sources.h"
#include "progress/study_plan/study_plan_card_controller.h"
#include "progress/study_plan/study_plan_dashboard_state.h"
#include "progress/study_plan/study_plan_generator.h"
#include "progress/study_plan/study_plan_onboarding_controller.h"
#include "progress/study_plan/study_plan_reads.h"
#include "progress/study_plan/study_plan_settings_store.h"

#include <QDir>
#include <QPointer>
#include <QRegularExpression>
#include <algorithm>
#include <qcoro/qcorotimer.h>
#include <QSignalSpy>
#include <QTest>
#include <optional>

// A named namespace: the test class holds members of its types.
namespace studyplanpagestest {

// The settings in memory; a save fails while failing is set and waits while hold is set.
class MemoryPlanStore final : public StudyPlanSettingsStore
{
public:
    // Constructing the store installs it, so it must exist before a page or card asks for
    // settings.
    MemoryPlanStore() { setInstance(this); }
    ~MemoryPlanStore() override { setInstance(nullptr); }

    // Empty means that no plan was ever saved, which is the first-use case.
    std::optional<StudyPlanSettings> stored;
    bool failing = false;
    bool hold = false;
    int saves = 0;

    QCoro::Task<std::optional<StudyPlanSettings>> getSettings() override
    {
        co_return std::optional<StudyPlanSettings>(stored); // a copy: QCoro moves from a co_returned lvalue
    }
    // The count rises before the wait and the failure, so it tells how many saves were attempted,
    // not how many succeeded. A failed save leaves the stored plan as it was.
    QCoro::Task<void> saveSettings(StudyPlanSettings settings) override
    {
        ++saves;
        // Polling with a timer keeps the event loop running, so the page can show its saving state
        // meanwhile. The failing flag is looked at after the wait and may still be changed while a
        // save is held.
        while (hold)
            co_await QCoro::sleepFor(std::chrono::milliseconds(2));
        if (failing)
            throw DatabaseError(QStringLiteral("disk I/O error"));
        stored = std::move(settings);
    }
};

// Nothing due, no streak, no topic answered.
class QuietPlanReads final : public StudyPlanReads, public PerformanceSources
{
public:
    // One object serves both interfaces, so the plan generator's reads and the performance reads
    // agree on a learner with no history.
    QuietPlanReads()
    {
        StudyPlanReads::setInstance(this);
        PerformanceSources::setInstance(this);
    }
    ~QuietPlanReads() override
    {
        StudyPlanReads::setInstance(nullptr);
        PerformanceSources::setInstance(nullptr);
    }
    QCoro::Task<std::vector<QuestionAttempt>> dueQuestionAttempts() override
    {
        co_return std::vector<QuestionAttempt> {};
    }
    QCoro::Task<int> dueCount() override { co_return 0; }
    QCoro::Task<qint64> currentStreak() override { co_return 0; }
    // Zero attempts everywhere leaves the topics level. With the content set up in init(), the
    // generator then names Algebra, the first topic of the first course, as the weakest.
    QCoro::Task<qint64> attemptsByCourse(qint64) override { co_return 0; }
    QCoro::Task<qint64> correctAttemptsByCourse(qint64) override { co_return 0; }
    QCoro::Task<qint64> attemptsByCourseTopic(qint64, qint64) override { co_return 0; }
    QCoro::Task<qint64> correctAttemptsByCourseTopic(qint64, qint64) override { co_return 0; }
    // No cached analysis, so nothing from an earlier test can shape the plan.
    QCoro::Task<std::optional<IdMap<UserPerformance>>> cachedAnalysis() override { co_return std::nullopt; }
    QCoro::Task<void> cacheAnalysis(IdMap<UserPerformance>) override { co_return; }
    QCoro::Task<SubjectChoices> userSubjects() override { co_return SubjectChoices {}; }
};

// Without a title the course keeps its default title field. The English course in init() passes an
// empty title instead, which the form must show as the course's code.
Course planCourse(qint64 examContentId, qint64 id, const char *code, std::optional<const char *> title,
                  std::vector<Topic> topics)
{
    Course made(id, QString::fromLatin1(code));
    made.exam_content_id = examContentId;
    if (title)
        made.course_title = QString::fromLatin1(*title);
    made.topics = std::move(topics);
    return made;
}

ExamContent examContent(qint64 id, const char *name)
{
    ExamContent made;
    made.id = id;
    made.exam_name = QString::fromLatin1(name);
    return made;
}

// A plan whose values differ from the first-use defaults, so a prefilled form cannot be mistaken
// for a fresh one: score 250 against 280, 45 minutes against 60, days 2 and 4 against 1 to 6.
StudyPlanSettings storedPlan(qint64 examContentId)
{
    StudyPlanSettings settings;
    settings.examContentId = examContentId;
    settings.targetExam = QStringLiteral("UTME");
    settings.examDate = QDateTime(QDate(2026, 1, 10), QTime(0, 0)); // before the clock's today
    settings.targetScore = 250;
    settings.dailyMinutes = 45;
    // Chemistry goes in before Mathematics on purpose: the form must keep the stored order 3, 1
    // rather than sort by id.
    settings.selectedSubjects.insert(3, QStringLiteral("Chemistry"));
    settings.selectedSubjects.insert(1, QStringLiteral("Mathematics"));
    settings.studyDays = { 2, 4 };
    settings.weakSubjectIds = { 3 };
    settings.practiceStyle = StudyPracticeStyle::flashcards;
    settings.updatedAt = QDateTime(QDate(2026, 1, 1), QTime(8, 0));
    return settings;
}

} // namespace studyplanpagestest

using namespace studyplanpagestest;

class TestStudyPlanPages : public QObject
{
    Q_OBJECT

    // Routes whose pages are not under test here show the placeholder page.
    std::optional<TestRoutes> _standIns;

    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<FakeContent> content;
    // The package source reads this member at each call, so resetting it in the middle of a test
    // takes the active package away.
    std::shared_ptr<Package> package;
    std::optional<InstalledActivePackage> packageSource;
    std::unique_ptr<MemoryPlanStore> store;
    std::unique_ptr<QuietPlanReads> planReads;
    std::unique_ptr<QmlView> appRoot;
    std::unique_ptr<AppState> appState;
    std::unique_ptr<QmlView> cardView;
    // Raised at the start of each plan read by the card, so a test can tell one reload from none
    // or two.
    int planLoads = 0;

    // Returns null for a hidden item as well as a missing one, so a negated call checks that the
    // item cannot be seen.
    QQuickItem *item(const QString &name) const
    {
        return itemNamed(appRoot->window().contentItem(), name, ItemVisibility::VisibleOnly);
    }
    // The card lives in a window of its own, so its items are not found from the app root.
    QQuickItem *cardItem(const QString &name) const
    {
        return itemNamed(cardView->root(), name, ItemVisibility::VisibleOnly);
    }
    void click(QQuickItem *target)
    {
        QVERIFY(target);
        QVERIFY(clickItem(target));
    }
    // Scrolls the form until the item is in view, then clicks it.
    void press(const QString &name)
    {
        QQuickItem *target = item(name);
        QVERIFY2(target, qPrintable(name));
        // Chips change width as their check mark comes and goes; their rows are laid out again
        // at the next frame, so the scroll waits for the item's place.
        QVERIFY2(waitSettled(target), qPrintable(name));
        // Walks up to the nearest Flickable and centres the item in it. An item with no Flickable
        // above it is clicked where it stands.
        for (QQuickItem *up = target->parentItem(); up; up = up->parentItem()) {
            if (!up->inherits("QQuickFlickable"))
                continue;
            QQuickItem *contentItem = up->property("contentItem").value<QQuickItem *>();
            // Measured in the content's coordinates, so the result does not depend on how far the
            // form is scrolled already.
            const double y = target->mapToItem(contentItem, QPointF(0, target->height() / 2)).y();
            // The furthest the form may scroll, or 0 when everything fits. With content 1200 high
            // in a view of 720 this is 480: an item at 1000 would need 1000 - 360 = 640 and is
            // held at 480, while one at 200 would need -160 and is held at 0.
            const double most = std::max(0.0, up->property("contentHeight").toDouble() - up->height());
            up->setProperty("contentY", std::clamp(y - up->height() / 2, 0.0, most));
            break;
        }
        click(target);
    }
    // Looked up afresh at each call, since the page and its controller change with the route. The
    // result is null while the current page has no such controller, so waits must test it first.
    StudyPlanOnboardingController *setup() const
    {
        QQuickItem *page = Router::instance().currentItem();
        return page ? page->property("controller").value<StudyPlanOnboardingController *>() : nullptr;
    }
    // Opens the set-up page and waits for its form.
    bool openSetup()
    {
        Router::instance().push(QStringLiteral("/study-plan-onboarding"));
        // A page that ends on an error never meets this condition, so the call returns false once
        // the wait times out.
        if (!QTest::qWaitFor([this] { return setup() && !setup()->loading() && setup()->errorText().isEmpty(); }))
            return false;
        // The form laid out: its last item in place.
        QQuickItem *save = item(QStringLiteral("saveStudyPlanButton"));
        return save && waitSettled(save);
    }
    // Setting the property alone is not an edit by the user, so the field's edited signal is
    // raised by hand to pass the text on.
    void type(const QString &field, const QString &text)
    {
        QQuickItem *box = item(field);
        QVERIFY(box);
        box->setProperty("text", text);
        QMetaObject::invokeMethod(box, "edited", Q_ARG(QString, text));
    }
    // A missing item gives a marker instead of an empty string, so a test expecting empty text
    // cannot pass because the item is not there.
    QString text(const QString &name) const
    {
        QQuickItem *found = item(name);
        return found ? found->property("text").toString() : QStringLiteral("<hidden>");
    }
    // Both ends of the range are included. A chip that is hidden or absent counts as not selected,
    // so the range may be wider than the chips on show.
    QList<int> selectedChips(const QString &prefix, int from, int to) const
    {
        QList<int> selected;
        for (int i = from; i <= to; ++i) {
            QQuickItem *chip = item(prefix + QString::number(i));
            if (chip && chip->property("selected").toBool())
                selected << i;
        }
        return selected;
    }
    void shoot(QmlView &view, const QString &name) { QVERIFY(screenshots::save(view, name + QStringLiteral(".png"))); }

    // Today's plan as the home page builds it.
    QCoro::Task<StudyPlanDashboardState> planSummary()
    {
        // Counted before the first wait, so a read shows in the count as soon as it begins.
        ++planLoads;
        std::optional<StudyPlanSettings> settings = co_await StudyPlanSettingsStore::instance().getSettings();
        StudyPlanDashboardState state = co_await StudyPlanGenerator().build(std::move(settings));
        co_return state;
    }

    // The defaults must be set before the QML is loaded, because the card's controller is created
    // by the QML and has no other way here to get its plan source. The width is a parameter so
    // that the narrow layout can be tested.
    void openCard(int width = 1280)
    {
        StudyPlanCardController::Sources sources;
        sources.studyPlan = [this] { return planSummary(); };
        StudyPlanCardController::setDefaultSources(std::move(sources));
        cardView = std::make_unique<QmlView>();
        cardView->window().resize(width, 720);
        QVERIFY2(cardView->load(QStringLiteral("qrc:/BrightPath/Progress/study_plan/StudyPlanDashboardCard.qml"),
                                { { "appState", QVariant::fromValue(appState.get()) } }),
                 qPrintable(cardView->errors()));
        auto *card = cardView->find<StudyPlanCardController>(QStringLiteral("studyPlanCardController"));
        QVERIFY(card);
        QTRY_COMPARE(planLoads, 1); // read once the card is complete
    }

private slots:
    // Installed once for the whole class; the start route needs no real home page, as the card is
    // loaded in a separate view.
    void initTestCase() { _standIns.emplace(QStringList { QStringLiteral("/") }); }
    void init()
    {
        Theme::instance().setMode(Theme::Light);
        // The dates expected below follow from this day: the default exam date is 90 days on, 12
        // June, and the picker runs from today to 13 March 2028, 730 days on.
        clock = std::make_unique<FakeClock>(); // Saturday 14 March 2026, 09:30
        content = std::make_unique<FakeContent>();
        // Five subjects, one more than the form selects by default, so a test can see that the
        // fifth is left out.
        content->courses[7] = {
            planCourse(7, 1, "MTH", "Mathematics", { Topic(11, 1, "Algebra"), Topic(12, 1, "Geometry") }),
            planCourse(7, 2, "PHY", "Physics", { Topic(21, 2, "Motion") }),
            planCourse(7, 3, "CHM", "Chemistry", { Topic(31, 3, "Acids") }),
            planCourse(7, 4, "ENG", "", { Topic(41, 4, "Comprehension") }),
            planCourse(7, 5, "BIO", "Biology", { Topic(51, 5, "Cells") }),
        };
        // These ids do not overlap with those of the first exam, so a selection left over from it
        // cannot pass for one of the new exam.
        content->courses[8] = {
            planCourse(8, 6, "GOV", "Government", {}), planCourse(8, 7, "ECO", "Economics", {}),
            planCourse(8, 8, "LIT", "Literature", {}), planCourse(8, 9, "GEO", "Geography", {}),
            planCourse(8, 10, "CRS", "CRS", {}),
        };
        package = std::make_shared<Package>();
        package->exam_contents = { examContent(7, "UTME"), examContent(8, "WASSCE") };
        // Returns the member as it is at the time of the call, not a copy taken here.
        packageSource.emplace([this] { return package; });
        appState = std::make_unique<AppState>();
        appState->package = package;
        store = std::make_unique<MemoryPlanStore>();
        // The store, the reads and the content are all in place before the app root is loaded, so
        // no page can start without them.
        planReads = std::make_unique<QuietPlanReads>();
        planLoads = 0;
        appRoot = std::make_unique<QmlView>();
        appRoot->window().resize(1280, 720);
        QVERIFY2(loadAppRoot(*appRoot, QString()), qPrintable(appRoot->errors()));
        // Page changes then take effect without an animation to wait for.
        withoutPageTransitions(*appRoot);
        // The start page lies beneath the set-up page, so closing the set-up brings this route
        // back and gives the tests something to wait for.
        Router::instance().push(QStringLiteral("/"));
    }
    void cleanup()
    {
        // The views go first, since their controllers use the state, store and reads released
        // after them. The default source is cleared as well, because it captures this object and
        // the next test's members will be new.
        cardView.reset();
        StudyPlanCardController::setDefaultSources({});
        appRoot.reset();
        planReads.reset();
        store.reset();
        appState.reset();
        packageSource.reset();
        package.reset();
        content.reset();
        clock.reset();
    }

    void firstUseDefaults()
    {
        QVERIFY(openSetup());
        QCOMPARE(item(QStringLiteral("targetScoreField"))->property("text").toString(), QStringLiteral("280"));
        QCOMPARE(item(QStringLiteral("dailyMinutesField"))->property("text").toString(), QStringLiteral("60"));
        // 14 March plus 90 days: 17 days to the end of March, 30 in April, 31 in May and 12 in
        // June.
        QCOMPARE(text(QStringLiteral("examDateText")), QStringLiteral("2026-06-12"));
        QCOMPARE(item(QStringLiteral("targetExamField"))->property("displayText").toString(), QStringLiteral("UTME"));
        // The first four of the five subjects in the content's order.
        QCOMPARE(selectedChips(QStringLiteral("subjectChip_"), 1, 5), (QList<int> { 1, 2, 3, 4 }));
        QCOMPARE(text(QStringLiteral("subjectChip_4")), QStringLiteral("ENG")); // no title: its code
        QCOMPARE(selectedChips(QStringLiteral("dayChip_"), 1, 7), (QList<int> { 1, 2, 3, 4, 5, 6 }));
        QCOMPARE(selectedChips(QStringLiteral("styleChip_"), 0, 4), QList<int> { 4 });
        QCOMPARE(text(QStringLiteral("styleChip_4")), QStringLiteral("Mixed"));
        QCOMPARE(selectedChips(QStringLiteral("weakChip_"), 1, 5), QList<int> {});
        shoot(*appRoot, QStringLiteral("plan_setup_form"));
        press(QStringLiteral("saveStudyPlanButton"));
        QTRY_COMPARE(store->saves, 1);
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/"));
        const StudyPlanSettings saved = *store->stored;
        // The whole text is compared, so the order of the fields and the date format are fixed as
        // well. The default exam date carries the clock's 09:30, while a date taken from the
        // picker is stored at midnight.
        QCOMPARE(
            saved.toJson().dump(),
            std::string(
                R"({"examContentId":7,"targetExam":"UTME","examDate":"2026-06-12T09:30:00.000","targetScore":280,)"
                R"("selectedSubjects":{"1":"Mathematics","2":"Physics","3":"Chemistry","4":"ENG"},"studyDays":[1,2,3,4,5,6],)"
                R"("dailyMinutes":60,"weakSubjectIds":[],"practiceStyle":"mixed","updatedAt":"2026-03-14T09:30:00.000"})"));
    }

    void numberFields_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("not a number") << "abc" << false;
        QTest::newRow("negative") << "-5" << false;
        // Spaces around a number are ignored, and 300 differs from both defaults, so finding it
        // stored shows that the typed value was used.
        QTest::newRow("spaces around 300") << " 300 " << true;
    }
    void numberFields()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        // Both fields go through the same steps in one test, so each pass must start from a clean
        // store.
        for (const QString &field :
             QStringList { QStringLiteral("targetScoreField"), QStringLiteral("dailyMinutesField") }) {
            // Without this the second pass would open on the plan saved by the first, instead of
            // on the defaults.
            store->stored.reset();
            store->saves = 0;
            QVERIFY(openSetup());
            type(field, typed);
            press(QStringLiteral("saveStudyPlanButton"));
            if (!accepted) {
                // The form is checked before it is saved: once it has said why, no save started.
                QTRY_COMPARE(item(field)->property("errorText").toString(), QStringLiteral("Enter a valid number"));
                QVERIFY(!setup()->saving());
                QCOMPARE(store->saves, 0);
                QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/study-plan-onboarding"));
                if (field == QStringLiteral("targetScoreField"))
                    shoot(*appRoot, QStringLiteral("plan_setup_error"));
                // A valid value clears the message.
                type(field, QStringLiteral("12"));
                // Checked without waiting: the message goes with the edit itself, before another
                // save is tried.
                QCOMPARE(item(field)->property("errorText").toString(), QString());
                // A refused form stays open and must be closed here, while an accepted one closes
                // itself. Both ways then meet at the start route below.
                Router::instance().pop();
            } else {
                QTRY_VERIFY(store->stored.has_value());
                // The field that was not typed into keeps a valid default, so the save depends on
                // the tested field alone.
                QCOMPARE(field == QStringLiteral("targetScoreField") ? store->stored->targetScore
                                                                     : store->stored->dailyMinutes,
                         300);
            }
            QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/"));
        }
    }

    // The exam date keeps its half of the row while the score beside it says what is wrong.
    void theExamDateKeepsItsWidthBesideTheScoreError()
    {
        QVERIFY(openSetup());
        QQuickItem *date = item(QStringLiteral("examDateField"));
        QQuickItem *score = item(QStringLiteral("targetScoreField"));
        QVERIFY(date && score && waitSettled(date));
        // Taken before the error appears. The two fields share the row equally, give or take less
        // than a pixel.
        const qreal width = date->width();
        QVERIFY(qAbs(width - score->width()) < 1);
        type(QStringLiteral("targetScoreField"), QStringLiteral("abc"));
        press(QStringLiteral("saveStudyPlanButton"));
        QTRY_COMPARE(score->property("errorText").toString(), QStringLiteral("Enter a valid number"));
        // The message can change the layout, so both fields must be at rest before the width is
        // compared again.
        QVERIFY(waitSettled(score) && waitSettled(date));
        QCOMPARE(date->width(), width);
        shoot(*appRoot, QStringLiteral("plan_setup_score_error"));
    }

    // The wheel scrolls the form over its fields and beside its column.
    void theWheelScrollsTheForm_data()
    {
        // The empty value selects a point outside the fields, so the same test covers the margin
        // of the form.
        QTest::addColumn<QString>("field"); // under the pointer, or "" for the window's left edge
        QTest::newRow("over the score's text") << "targetScoreField";
        QTest::newRow("over the daily minutes' text") << "dailyMinutesField";
        QTest::newRow("beside the column") << "";
    }
    void theWheelScrollsTheForm()
    {
        QFETCH(QString, field);
        // Turns a binding loop reported while the form is laid out or scrolled into a failure of
        // this test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Binding loop")));
        QVERIFY(openSetup());
        QQuickItem *save = item(QStringLiteral("saveStudyPlanButton"));
        // The scrolling item is found by walking up from the save button, as in press().
        QQuickItem *form = save->parentItem();
        while (form && !form->inherits("QQuickFlickable"))
            form = form->parentItem();
        QVERIFY(form);
        // A form that fitted the window could not scroll, and the check on the wheel would then
        // mean nothing.
        QVERIFY(form->property("contentHeight").toReal() > form->height() + 100);
        QCOMPARE(form->property("contentY").toReal(), 0.0);
        if (field.isEmpty())
            turnWheel(&appRoot->window(), QPointF(12, 400), -2);
        else
            QVERIFY(turnWheelOver(itemNamed(item(field), QStringLiteral("fieldInput")), -2));
        // A small threshold rather than an exact distance, since it matters that the form moved,
        // not how far.
        QTRY_VERIFY(form->property("contentY").toReal() > 20);
    }

    void deselectingAWeakSubject()
    {
        QVERIFY(openSetup());
        // Subjects 1 to 4 are selected by default, so all four have a weak chip to press.
        press(QStringLiteral("weakChip_2"));
        press(QStringLiteral("weakChip_4"));
        QCOMPARE(setup()->weakIds(), (QList<qint64> { 2, 4 }));
        // Taking a subject out also takes it out of the weak ones: 2 and 4 become 4, and the chip
        // for 2 disappears.
        press(QStringLiteral("subjectChip_2"));
        QCOMPARE(setup()->weakIds(), QList<qint64> { 4 });
        QTRY_VERIFY(!item(QStringLiteral("weakChip_2")));
        // With the last subjects gone the weak list empties too, and a hint takes the place of its
        // chips.
        for (const char *chip : { "subjectChip_1", "subjectChip_3", "subjectChip_4" })
            press(QString::fromLatin1(chip));
        QTRY_COMPARE(text(QStringLiteral("weakSubjectsEmpty")), QStringLiteral("Select subjects first."));
        QVERIFY(setup()->weakIds().isEmpty());
        press(QStringLiteral("saveStudyPlanButton"));
        QTRY_COMPARE(text(QStringLiteral("studyPlanFormMessage")),
                     QStringLiteral("Select at least one subject to build your plan."));
        // One subject is needed again, as the missing subject is reported before the missing day.
        // Days 1 to 6 are then switched off; day 7 was never on.
        press(QStringLiteral("subjectChip_5"));
        for (int day = 1; day <= 6; ++day)
            press(QStringLiteral("dayChip_%1").arg(day));
        press(QStringLiteral("saveStudyPlanButton"));
        QTRY_COMPARE(text(QStringLiteral("studyPlanFormMessage")), QStringLiteral("Select at least one study day."));
        // Neither refused attempt reached the store.
        QCOMPARE(store->saves, 0);
    }

    void daysAreStoredInWeekOrder()
    {
        QVERIFY(openSetup());
        // Clears the six default days, so the stored days come from the presses that follow.
        for (int day = 1; day <= 6; ++day)
            press(QStringLiteral("dayChip_%1").arg(day));
        // Pressed as 5, 1, 3 and expected as 1, 3, 5: days are sorted.
        for (const int day : { 5, 1, 3 })
            press(QStringLiteral("dayChip_%1").arg(day));
        // Weak subjects, unlike days, keep the order in which they were pressed, so 3 then 1 is
        // stored as 3, 1.
        press(QStringLiteral("weakChip_3"));
        press(QStringLiteral("weakChip_1"));
        press(QStringLiteral("styleChip_2"));
        press(QStringLiteral("saveStudyPlanButton"));
        QTRY_VERIFY(store->stored.has_value());
        QCOMPARE(store->stored->studyDays, (std::vector<int> { 1, 3, 5 }));
        QCOMPARE(store->stored->weakSubjectIds, (std::vector<qint64> { 3, 1 }));
        QCOMPARE(store->stored->practiceStyle, StudyPracticeStyle::topicStudy);
    }

    void changingTheExamKeepsDaysAndStyle()
    {
        QVERIFY(openSetup());
        // Each choice here differs from its default, so a form that was reset by the change of
        // exam would be noticed.
        press(QStringLiteral("dayChip_7"));
        press(QStringLiteral("styleChip_1"));
        press(QStringLiteral("weakChip_1"));
        type(QStringLiteral("targetScoreField"), QStringLiteral("300"));
        // Called on the controller directly, without going through the drop-down list. The
        // subjects of the new exam are then loaded, hence the wait.
        setup()->changeExamContent(8);
        QTRY_VERIFY(!setup()->loading() && setup()->errorText().isEmpty());
        QCOMPARE(item(QStringLiteral("targetExamField"))->property("displayText").toString(), QStringLiteral("WASSCE"));
        // The new exam gets its own default of the first four subjects, 6 to 9 out of 6 to 10.
        QCOMPARE(selectedChips(QStringLiteral("subjectChip_"), 6, 10), (QList<int> { 6, 7, 8, 9 }));
        // The weak subject belonged to the old exam and cannot be carried over.
        QVERIFY(setup()->weakIds().isEmpty());
        QCOMPARE(selectedChips(QStringLiteral("dayChip_"), 1, 7), (QList<int> { 1, 2, 3, 4, 5, 6, 7 }));
        QCOMPARE(selectedChips(QStringLiteral("styleChip_"), 0, 4), QList<int> { 1 });
        QCOMPARE(setup()->targetScoreText(), QStringLiteral("300"));
        press(QStringLiteral("saveStudyPlanButton"));
        QTRY_VERIFY(store->stored.has_value());
        // The id and the name of the exam must change together in what is stored.
        QCOMPARE(store->stored->examContentId, 8);
        QCOMPARE(store->stored->targetExam, QStringLiteral("WASSCE"));
    }

    void storedPlanIsPrefilled()
    {
        store->stored = storedPlan(7);
        QVERIFY(openSetup());
        QCOMPARE(setup()->targetScoreText(), QStringLiteral("250"));
        QCOMPARE(setup()->dailyMinutesText(), QStringLiteral("45"));
        QCOMPARE(selectedChips(QStringLiteral("subjectChip_"), 1, 5), (QList<int> { 1, 3 }));
        // The chips are read in the order of their ids, giving 1, 3; the controller holds the
        // order in which the plan was stored, 3, 1.
        QCOMPARE(setup()->chosenIds(), (QList<qint64> { 3, 1 }));
        QCOMPARE(selectedChips(QStringLiteral("weakChip_"), 1, 5), QList<int> { 3 });
        QCOMPARE(selectedChips(QStringLiteral("dayChip_"), 1, 7), (QList<int> { 2, 4 }));
        QCOMPARE(selectedChips(QStringLiteral("styleChip_"), 0, 4), QList<int> { 3 });
        // A date that has passed is shown as it was stored; it is the picker that will not go back
        // before today.
        QCOMPARE(text(QStringLiteral("examDateText")), QStringLiteral("2026-01-10"));
    }

    // A stored plan whose exam content the package lacks opens on the package's first exam
    // content with its other choices kept.
    void storedPlanOfAMissingExamContent()
    {
        store->stored = storedPlan(99);
        QVERIFY(openSetup());
        QCOMPARE(setup()->examContentId(), 7);
        // The stored subjects 3 and 1 also exist in exam content 7, yet they are not taken over:
        // their exam is gone, so the default four are selected.
        QCOMPARE(setup()->chosenIds(), (QList<qint64> { 1, 2, 3, 4 }));
        QVERIFY(setup()->weakIds().isEmpty());
        QCOMPARE(setup()->targetScoreText(), QStringLiteral("250"));
        QCOMPARE(selectedChips(QStringLiteral("dayChip_"), 1, 7), (QList<int> { 2, 4 }));
        QCOMPARE(selectedChips(QStringLiteral("styleChip_"), 0, 4), QList<int> { 3 });
    }

    void pickerBounds()
    {
        store->stored = storedPlan(7); // its exam date has passed
        QVERIFY(openSetup());
        press(QStringLiteral("examDateField"));
        QTRY_VERIFY(item(QStringLiteral("datePickerGrid")));
        QObject *dialog = findDeep(appRoot->window().contentItem(), QStringLiteral("datePickerDialog"));
        QVERIFY(dialog);
        // The range starts today, not at the stored date of 10 January, and ends 730 days later.
        // The 29th of February in 2028 makes that the 13th of March and not the 14th.
        QCOMPARE(dialog->property("firstDay").toString(), QStringLiteral("2026-03-14"));
        QCOMPARE(dialog->property("lastDay").toString(), QStringLiteral("2028-03-13"));
        // The stored date lies before the range, so the picker opens on the first day it allows.
        QCOMPARE(text(QStringLiteral("datePickerSelected")), QStringLiteral("Mar 14, 2026"));
        // March holds the first allowed day, so there is no earlier month to go to.
        QVERIFY(!item(QStringLiteral("datePickerPrevious"))->isEnabled());
        QVERIFY(!item(QStringLiteral("datePickerDay13"))->property("selectable").toBool());
        shoot(*appRoot, QStringLiteral("plan_setup_date_picker"));
        // Keys: a day, a week, a month; never before the first day; Enter takes the day.
        QTest::keyClick(&appRoot->window(), Qt::Key_Left);
        // The key would lead to 13 March, outside the range, so the selection stays.
        QCOMPARE(text(QStringLiteral("datePickerSelected")), QStringLiteral("Mar 14, 2026"));
        QTest::keyClick(&appRoot->window(), Qt::Key_Right);
        QCOMPARE(text(QStringLiteral("datePickerSelected")), QStringLiteral("Mar 15, 2026"));
        QTest::keyClick(&appRoot->window(), Qt::Key_Down);
        QCOMPARE(text(QStringLiteral("datePickerSelected")), QStringLiteral("Mar 22, 2026"));
        // A month's step keeps the day of the month, 22 March to 22 April, and the month shown
        // follows the selection.
        QTest::keyClick(&appRoot->window(), Qt::Key_PageDown);
        QCOMPARE(text(QStringLiteral("datePickerSelected")), QStringLiteral("Apr 22, 2026"));
        QCOMPARE(text(QStringLiteral("datePickerMonth")), QStringLiteral("April 2026"));
        QTest::keyClick(&appRoot->window(), Qt::Key_Return);
        QTRY_COMPARE(text(QStringLiteral("examDateText")), QStringLiteral("2026-04-22"));
        // A picked date is midnight at its start, without the time of day that the default date
        // carries.
        QCOMPARE(setup()->examDate(), QDateTime(QDate(2026, 4, 22), QTime(0, 0)));
        // Clicks: the next month's 20th.
        press(QStringLiteral("examDateField"));
        QTRY_VERIFY(item(QStringLiteral("datePickerGrid")));
        // Opened again, the picker starts from the date just taken and not from today.
        QCOMPARE(text(QStringLiteral("datePickerSelected")), QStringLiteral("Apr 22, 2026"));
        // This moves the shown month to May, so the 20 pressed next is 20 May. The field changes
        // once OK is pressed.
        press(QStringLiteral("datePickerNext"));
        press(QStringLiteral("datePickerDay20"));
        press(QStringLiteral("datePickerOk"));
        QTRY_COMPARE(text(QStringLiteral("examDateText")), QStringLiteral("2026-05-20"));
        // Cancelling changes nothing.
        press(QStringLiteral("examDateField"));
        QTRY_VERIFY(item(QStringLiteral("datePickerGrid")));
        press(QStringLiteral("datePickerCancel"));
        QTRY_VERIFY(!DialogService::instance().isDialogOpen());
        QCOMPARE(text(QStringLiteral("examDateText")), QStringLiteral("2026-05-20"));
    }

    void failingSave()
    {
        // The save is held as well, so that the saving state lasts long enough to be seen.
        store->failing = true;
        store->hold = true;
        QVERIFY(openSetup());
        press(QStringLiteral("saveStudyPlanButton"));
        QTRY_VERIFY(setup()->saving());
        QVERIFY(item(QStringLiteral("saveStudyPlanButton"))->property("isLoading").toBool());
        // Lets the waiting save go on to its error, as failing is still set.
        store->hold = false;
        QTRY_VERIFY(!setup()->saving());
        QCOMPARE(text(QStringLiteral("studyPlanFormMessage")),
                 QStringLiteral("Unable to save your study plan. Please try again."));
        // The page stays open after a failed save, so the learner's choices are not lost.
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/study-plan-onboarding"));
        // A second try that works closes the page.
        store->failing = false;
        press(QStringLiteral("saveStudyPlanButton"));
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/"));
        QVERIFY(store->stored.has_value());
    }

    void loadFailureAndTryAgain()
    {
        // Makes loading the subjects of exam content 7 fail, which is the exam the form opens on.
        content->failing[7] = true;
        Router::instance().push(QStringLiteral("/study-plan-onboarding"));
        QTRY_VERIFY(setup() && !setup()->loading() && !setup()->errorText().isEmpty());
        QTRY_VERIFY(item(QStringLiteral("studyPlanError")));
        QCOMPARE(item(QStringLiteral("studyPlanError"))->property("title").toString(),
                 QStringLiteral("Unable to load study plan"));
        QCOMPARE(item(QStringLiteral("studyPlanError"))->property("message").toString(),
                 QStringLiteral("Unable to load subjects for this exam."));
        content->failing[7] = false;
        // The error view keeps its action as a JavaScript function, called here directly. It loads
        // again in the same page, without a new route.
        QJSValue action = item(QStringLiteral("studyPlanError"))->property("action").value<QJSValue>();
        action.call();
        QTRY_VERIFY(!setup()->loading() && setup()->errorText().isEmpty());
        // Without an active package the page says the same.
        package.reset();
        // The page is opened anew, so that its load starts with no active package.
        Router::instance().pop();
        Router::instance().push(QStringLiteral("/study-plan-onboarding"));
        QTRY_VERIFY(setup() && !setup()->loading() && !setup()->errorText().isEmpty());
    }

    // The home card: an invitation, then today's tasks once a plan is saved from it.
    void createPlanFromTheCard()
    {
        openCard();
        QTRY_VERIFY(cardItem(QStringLiteral("createPlanButton")));
        QVERIFY(!cardItem(QStringLiteral("continuePlanButton")));
        // One read so far, the one at the card's completion. Later checks count from here.
        const int loadsBefore = planLoads;
        shoot(*cardView, QStringLiteral("plan_card_invite"));
        // Leaving the set-up without saving changes nothing.
        click(cardItem(QStringLiteral("createPlanButton")));
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/study-plan-onboarding"));
        QTRY_VERIFY(!setup()->loading() && setup()->errorText().isEmpty());
        // Once the set-up page is gone, nothing of it can ask for the plan any more.
        const QPointer<QQuickItem> leftPage = Router::instance().currentItem();
        Router::instance().pop();
        QTRY_VERIFY(!leftPage);
        QCOMPARE(planLoads, loadsBefore);
        QVERIFY(cardItem(QStringLiteral("createPlanButton")));
        // Saving shows today's tasks without a restart.
        click(cardItem(QStringLiteral("createPlanButton")));
        QTRY_VERIFY(!setup()->loading() && setup()->errorText().isEmpty());
        press(QStringLiteral("saveStudyPlanButton"));
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/"));
        QTRY_VERIFY(cardItem(QStringLiteral("continuePlanButton")));
        // One read for the save and no more; leaving the set-up earlier added none.
        QCOMPARE(planLoads, loadsBefore + 1);
        QTRY_VERIFY(!cardItem(QStringLiteral("createPlanButton")));
        QCOMPARE(cardItem(QStringLiteral("dueReviewsLabel"))->property("text").toString(),
                 QStringLiteral("Due Reviews: 0"));
        // No topic has been answered, so the first topic of the first selected subject is named.
        QCOMPARE(cardItem(QStringLiteral("weakestTopicLabel"))->property("text").toString(),
                 QStringLiteral("Weakest Topic: Algebra"));
        // The task names the subject by its code MTH, not by its title Mathematics.
        QCOMPARE(
            itemNamed(cardItem(QStringLiteral("taskRow_0")), QStringLiteral("taskTitle"))->property("text").toString(),
            QStringLiteral("Practice 20 MTH questions"));
        QCOMPARE(itemNamed(cardItem(QStringLiteral("taskRow_0")), QStringLiteral("taskDetails"))
                     ->property("text")
                     .toString(),
                 QStringLiteral("Focus on Algebra. 20 min"));
        shoot(*cardView, QStringLiteral("plan_card_tasks"));
        // "Continue" opens topic practice of the first task.
        click(cardItem(QStringLiteral("continuePlanButton")));
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/prepare-topic-practice-page"));
        const std::optional<SelectPracticeTopicArg> arg = topArgument<SelectPracticeTopicArg>();
        QVERIFY(arg);
        // The argument carries the first task's exam, course and topic; the keys show that
        // Algebra, id 11, is the one topic chosen.
        QCOMPARE(arg->examContentId, 7);
        QCOMPARE(arg->course.id, 1);
        QCOMPARE(arg->topics.keys(), std::vector<qint64> { 11 });
    }

    void cardButtonsSideBySideFrom360_data()
    {
        // The two widths lie on either side of the limit: at 359 the buttons are stacked in one
        // column, at 360 they share a row.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("359") << 359 << 1;
        QTest::newRow("360") << 360 << 2;
    }
    void cardButtonsSideBySideFrom360()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        // With a stored plan the card shows its plan buttons instead of the invitation.
        store->stored = storedPlan(7);
        openCard(width);
        QTRY_VERIFY(cardItem(QStringLiteral("planButtons")));
        QCOMPARE(cardItem(QStringLiteral("planButtons"))->property("columns").toInt(), columns);
    }

    void continueTask_data()
    {
        QTest::addColumn<qint64>("subject");
        QTest::addColumn<qint64>("topic");
        QTest::addColumn<QString>("route");
        // A 0 stands for an absent id. Practice opens when both ids are found in the content;
        // otherwise the learner is sent to choose a course.
        QTest::newRow("subject and topic") << qint64(2) << qint64(21) << "/prepare-topic-practice-page";
        QTest::newRow("subject without topic") << qint64(2) << qint64(0) << "/select-exam-course-page";
        QTest::newRow("neither (rest day)") << qint64(0) << qint64(0) << "/select-exam-course-page";
        QTest::newRow("topic not in the content") << qint64(2) << qint64(99) << "/select-exam-course-page";
        // Topic 21 exists, but under subject 2, so it does not help when the subject itself is
        // unknown.
        QTest::newRow("subject not in the content") << qint64(42) << qint64(21) << "/select-exam-course-page";
    }
    void continueTask()
    {
        QFETCH(qint64, subject);
        QFETCH(qint64, topic);
        QFETCH(QString, route);
        StudyPlanTask task;
        task.title = QStringLiteral("Task");
        task.examContentId = 7;
        // The task's ids stay unset for 0, so the card sees a missing value and not an id of zero.
        if (subject)
            task.subjectId = subject;
        if (topic)
            task.topicId = topic;
        // Made without QML and never completed, so no plan is read; continuing a task needs just
        // the task and the installed content.
        StudyPlanCardController card;
        card.continueTask(task);
        QTRY_COMPARE(Router::instance().currentRouteName(), route);
        if (route == QStringLiteral("/select-exam-course-page")) {
            // The fallback page still receives the exam content, so the learner chooses among the
            // courses of the task's own exam.
            QCOMPARE(Router::instance().currentItem()->property("routeArgument"), QVariant(7));
        } else {
            const std::optional<SelectPracticeTopicArg> arg = topArgument<SelectPracticeTopicArg>();
            QVERIFY(arg);
            QCOMPARE(arg->course.id, subject);
            // The one topic passed on is the task's own, not all those of the course.
            QCOMPARE(arg->topics.keys(), std::vector<qint64> { topic });
        }
    }
};

BP_TEST_MAIN(TestStudyPlanPages)
#include "test_study_plan_pages.moc"
