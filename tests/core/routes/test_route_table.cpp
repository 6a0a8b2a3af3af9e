/*
 * Checks how a route name and an optional argument become either a page with the value it
 * receives, or the error page with an exact message. Most cases are rows of one data table:
 * generateRoute_data() fills it and generateRoute() runs once for each row. The other slots look
 * at the order of the route table, an absent name, the view URL a route resolves to, and the type
 * names used in messages. Record arguments come as smart pointers, as a plain value or as QObjects
 * that carry their type name in a property. The route table is shared by the whole program, and a
 * TestRoutes object changes it for as long as it lives.
 */
#include "core/routes/route_generator.h"
#include "test_registry.h"
#include "test_routes.h"

#include <QObject>
#include <QSharedPointer>
#include <QTest>

#include <memory>

namespace {

// Stand-ins for argument records, tagged the ways a caller may pass them.
struct ExamPageDto
{
    // The value plays no part in the checks: variants holding smart pointers are equal when they
    // point at the same record.
    int id = 1;
};
struct SpeedChallengeResult
{
    // The comparison below is needed by the row that passes this struct by value: QVariant finds
    // two values of a custom type equal only through the type's own operator, so without it that
    // row would fail.
    int score = 0;
    bool operator==(const SpeedChallengeResult &) const = default;
};

// Plays any record or controller class that is a QObject. The tag becomes the name in messages, so
// an object tagged "User" is reported as "received User" and not by its C++ class.
class TaggedObject : public QObject
{
    Q_OBJECT
public:
    // No such property is declared, so this creates a dynamic one on the object.
    explicit TaggedObject(const QString &tag) { setProperty("routeTypeName", tag); }
};

}

// The macro specialises a Qt template and therefore stands at global scope, outside the unnamed
// namespace that holds the structs.
Q_DECLARE_METATYPE(std::shared_ptr<ExamPageDto>)
Q_DECLARE_METATYPE(QSharedPointer<ExamPageDto>)
Q_DECLARE_METATYPE(SpeedChallengeResult)

class TestRouteTable : public QObject
{
    Q_OBJECT

private slots:
    // Fixed positions are sampled across the table, so a route inserted, removed or moved ahead of
    // one of them shifts its index and fails here. Update the count and the positions together.
    void tableHoldsEveryRouteOnceInOrder()
    {
        const auto &routes = RouteGenerator::routes();
        // Comes before the indexed reads: a failed QCOMPARE leaves the function, so routes[79] is
        // not reached on a shorter table.
        QCOMPARE(routes.size(), 84);
        QCOMPARE(routes.first().name, QStringLiteral("/home"));
        QCOMPARE(routes[1].name, QStringLiteral("/"));
        // Some names have no leading slash, and they are stored exactly that way.
        QCOMPARE(routes[33].name, QStringLiteral("list-challenge-events"));
        QCOMPARE(routes[35].page, QStringLiteral("ChallengeLeaderboardPage"));
        QCOMPARE(routes[62].name, QStringLiteral("/streak"));
        QCOMPARE(routes[63].name, QStringLiteral("/exam-deep-link"));
        QCOMPARE(routes[79].page, QStringLiteral("GuidanceCareerDepartments"));
        QCOMPARE(routes.last().page, QStringLiteral("StartupErrorView"));
        // A set drops duplicates, so 84 names out of 84 routes means that no name occurs twice.
        QSet<QString> names;
        for (const auto &route : routes)
            names.insert(route.name);
        QCOMPARE(names.size(), 84);
    }

    // Each row streams its values in column order, and their types must match the column types.
    // That is why numbers are wrapped in QVariant, while a plain "" is accepted for a QString
    // column.
    void generateRoute_data()
    {
        // Static because the rows store bare QObject pointers and are run after this function has
        // returned; ordinary locals would be gone by then.
        static TaggedObject examDto(QStringLiteral("ExamPageDto"));
        static TaggedObject user(QStringLiteral("User"));
        static TaggedObject speedController(QStringLiteral("SpeedChallengeController"));
        static TaggedObject coursePerformance(QStringLiteral("CoursePerformanceDto"));
        static TaggedObject guidanceState(QStringLiteral("GuidanceState"));

        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("argument");
        QTest::addColumn<QString>("page");    // empty: the error page
        QTest::addColumn<QString>("message"); // the error message
        QTest::addColumn<QVariant>("passed"); // what the page receives

        // An invalid variant stands for "no argument" on the way in and for "nothing passed" on
        // the way out.
        const QVariant none;
        // none
        QTest::newRow("none, no argument") << "/" << none << "SplashScreenPage"
                                           << "" << none;
        // This variant is valid and holds a null pointer, yet it has to count as absent, and the
        // page gets an invalid variant instead of the null.
        QTest::newRow("none, JS null") << "/streak" << QVariant::fromValue(nullptr) << "StreakPage"
                                       << "" << none;
        QTest::newRow("none, given an int")
            << "/" << QVariant(5) << ""
            << "Invalid arguments for /. Expected no arguments but received int." << none;
        // The variant's static type is QObject *, so the name User can come only from the object's
        // tag.
        QTest::newRow("none, given a record")
            << "/about-page" << QVariant::fromValue<QObject *>(&user) << ""
            << "Invalid arguments for /about-page. Expected no arguments but received User." << none;
        // required
        const auto dto = QVariant::fromValue(std::make_shared<ExamPageDto>());
        // The same variant is sent and expected. Shared pointers compare by address, so the page
        // must receive this very record, not a copy of it.
        QTest::newRow("required, shared record") << "/exam-page" << dto << "ExamPage"
                                                 << "" << dto;
        const auto taggedDto = QVariant::fromValue<QObject *>(&examDto);
        QTest::newRow("required, tagged object") << "/exam-page" << taggedDto << "ExamPage"
                                                 << "" << taggedDto;
        QTest::newRow("required, missing")
            << "/exam-page" << none << ""
            << "Invalid arguments for /exam-page. Expected ExamPageDto but received null." << none;
        // Being a QObject is not enough: the tag has to match the type that the route expects.
        QTest::newRow("required, wrong record")
            << "/exam-page" << QVariant::fromValue<QObject *>(&user) << ""
            << "Invalid arguments for /exam-page. Expected ExamPageDto but received User." << none;
        QTest::newRow("required int") << "/select-exam-course-page" << QVariant(3) << "SelectExamCoursePage"
                                      << "" << QVariant(3);
        // Text is not parsed, even when it holds a number.
        QTest::newRow("required int, given text")
            << "/select-exam-course-page" << QVariant(QStringLiteral("3")) << ""
            << "Invalid arguments for /select-exam-course-page. Expected int but received String." << none;
        QTest::newRow("required int, given real")
            << "/select-theory-exam-course-page" << QVariant(3.5) << ""
            << "Invalid arguments for /select-theory-exam-course-page. Expected int but received double." << none;
        // A record passed by value, with no pointer around it; its name comes from the metatype.
        const auto result = QVariant::fromValue(SpeedChallengeResult {});
        QTest::newRow("required, plain value type")
            << "/speed-challenge-review" << result << "SpeedChallengeReviewScreen"
            << "" << result;
        const auto controller = QVariant::fromValue<QObject *>(&speedController);
        QTest::newRow("required controller") << "/speed-challenge-play" << controller << "SpeedChallengePlayScreen"
                                             << "" << controller;
        // optional
        QTest::newRow("optional, absent") << "/home" << none << "HomePage"
                                          << "" << none;
        QTest::newRow("optional, int") << "/home" << QVariant(1) << "HomePage"
                                       << "" << QVariant(1);
        // For an optional argument the expected type is followed by "or null" in the message.
        QTest::newRow("optional, text") << "/home" << QVariant(QStringLiteral("1")) << ""
                                        << "Invalid arguments for /home. Expected int or null but received String."
                                        << none;
        QTest::newRow("optional record") << "/user-details-page" << QVariant::fromValue<QObject *>(&user)
                                         << "UserDetailsPage"
                                         << "" << QVariant::fromValue<QObject *>(&user);
        // An empty map is still a value. It does not count as absent, so it fails the type check.
        QTest::newRow("optional, map")
            << "/progress-report" << QVariant(QVariantMap {}) << ""
            << "Invalid arguments for /progress-report. Expected ProgressReportPageArgs or null but received Map."
            << none;
        // numbers as QML hands them over: always a double
        QTest::newRow("optional int, whole double") << "/home" << QVariant(2.0) << "HomePage"
                                                    << "" << QVariant(2);
        // 3.0 has no fraction and fits an int, so it is accepted where an int is required and
        // arrives as 3.
        QTest::newRow("required int, whole double")
            << "/select-exam-course-page" << QVariant(3.0) << "SelectExamCoursePage"
            << "" << QVariant(3);
        QTest::newRow("required int, negative zero")
            << "/select-exam-course-page" << QVariant(-0.0) << "SelectExamCoursePage"
            << "" << QVariant(0);
        // The lowest int is still inside the range. The expected value is written as a subtraction
        // because 2147483648 does not fit an int, so the plain literal with a minus sign would
        // have a wider type.
        QTest::newRow("required int, lowest int")
            << "/select-exam-course-page" << QVariant(-2147483648.0) << "SelectExamCoursePage"
            << "" << QVariant(-2147483647 - 1);
        QTest::newRow("optional int, half")
            << "/home" << QVariant(2.5) << ""
            << "Invalid arguments for /home. Expected int or null but received double." << none;
        // One more than the highest int, 2147483647: a whole number, but out of range, so it stays
        // a double and is refused.
        QTest::newRow("required int, above the int range")
            << "/select-exam-course-page" << QVariant(2147483648.0) << ""
            << "Invalid arguments for /select-exam-course-page. Expected int but received double." << none;
        // Infinity and NaN have no int value and casting them is undefined in C++, so they must be
        // ruled out before any conversion.
        QTest::newRow("required int, infinity")
            << "/select-exam-course-page" << QVariant(qInf()) << ""
            << "Invalid arguments for /select-exam-course-page. Expected int but received double." << none;
        QTest::newRow("required int, not a number")
            << "/select-exam-course-page" << QVariant(qQNaN()) << ""
            << "Invalid arguments for /select-exam-course-page. Expected int but received double." << none;
        // Reported as int although a double was given: whole doubles are turned into ints before
        // the argument is judged, also for routes that take none.
        QTest::newRow("none, whole double")
            << "/" << QVariant(1.0) << ""
            << "Invalid arguments for /. Expected no arguments but received int." << none;
        // an empty record pointer is no argument
        const auto emptyDto = QVariant::fromValue(std::shared_ptr<ExamPageDto>());
        // The variant itself is valid; it is the pointer inside that has to be looked at.
        QTest::newRow("required, empty shared record")
            << "/exam-page" << emptyDto << ""
            << "Invalid arguments for /exam-page. Expected ExamPageDto but received null." << none;
        // The empty pointer is of another record type than the route expects. It still passes,
        // since an absent value has no type to check.
        QTest::newRow("optional, empty shared record") << "/progress-report" << emptyDto << "ProgressReportPage"
                                                       << "" << none;
        QTest::newRow("none, empty shared record") << "/streak" << emptyDto << "StreakPage"
                                                   << "" << none;
        QTest::newRow("required, empty QSharedPointer")
            << "/exam-page" << QVariant::fromValue(QSharedPointer<ExamPageDto>()) << ""
            << "Invalid arguments for /exam-page. Expected ExamPageDto but received null." << none;
        const auto sharedDto = QVariant::fromValue(QSharedPointer<ExamPageDto>::create());
        QTest::newRow("required, QSharedPointer record") << "/exam-page" << sharedDto << "ExamPage"
                                                         << "" << sharedDto;
        // pages that used to be pushed by their file
        QTest::newRow("exam link, reference") << "/exam-deep-link" << QVariant(QStringLiteral("R1")) << "ExamLaunchPage"
                                              << "" << QVariant(QStringLiteral("R1"));
        QTest::newRow("exam link, no reference")
            << "/exam-deep-link" << none << ""
            << "Invalid arguments for /exam-deep-link. Expected String but received null." << none;
        // A map is a proper argument for this route, unlike for /progress-report, and it reaches
        // the page unchanged.
        const QVariant tally(QVariantMap {
            { QStringLiteral("attempts"), 9 }, { QStringLiteral("correct"), 8 }, { QStringLiteral("questions"), 10 } });
        QTest::newRow("subject readiness, tally") << "/readiness-by-subject-page" << tally << "ReadinessBySubject"
                                                  << "" << tally;
        QTest::newRow("overall readiness, whole double")
            << "/overall-readiness-page" << QVariant(7.0) << "OverallReadiness"
            << "" << QVariant(7);
        QTest::newRow("tutorial centres, no title") << "/tutorial-centers-page" << none << "TutorialCentersPage"
                                                    << "" << none;
        // An empty list also counts as a given argument.
        QTest::newRow("exam contents, list")
            << "/list-exam-content-page" << QVariant(QVariantList {}) << "ListExamContentPage"
            << "" << QVariant(QVariantList {});
        const auto guidance = QVariant::fromValue<QObject *>(&guidanceState);
        QTest::newRow("guidance step, state")
            << "/guidance-department-info-page" << guidance << "GuidanceDepartmentInfo"
            << "" << guidance;
        QTest::newRow("guidance step, no state")
            << "/guidance-career-page" << none << ""
            << "Invalid arguments for /guidance-career-page. Expected GuidanceState but received null." << none;
        QTest::newRow("guidance entry, none") << "/select-guidance-options-page" << none << "SelectGuidanceOptions"
                                              << "" << none;
        // The route accepts the record but the page gets nothing, so this row succeeds with an
        // invalid expected value. Compare /about-page, which refuses the same object.
        QTest::newRow("feedback drops its user")
            << "/feedback-page" << QVariant::fromValue<QObject *>(&user) << "FeedbackPage"
            << "" << none;
        // names
        QTest::newRow("no leading slash") << "list-challenge-events" << none << "ListChallengeEvents"
                                          << "" << none;
        // The message repeats the name as it was given, without adding a slash.
        QTest::newRow("no slash, required")
            << "select-challenge-courses" << none << ""
            << "Invalid arguments for select-challenge-courses. Expected Event but received null." << none;
        const auto performance = QVariant::fromValue<QObject *>(&coursePerformance);
        QTest::newRow("no slash, record") << "course-performance-page" << performance << "CoursePerformancePage"
                                          << "" << performance;
        // Names match exactly: a slash is neither added nor removed, and case counts.
        QTest::newRow("slash added") << "/list-challenge-events" << none << ""
                                     << "Unknown route: /list-challenge-events" << none;
        // The argument does not matter when the name is unknown; the message does not mention it.
        QTest::newRow("unknown") << "/nowhere" << QVariant(1) << ""
                                 << "Unknown route: /nowhere" << none;
        QTest::newRow("case differs") << "/Games" << none << ""
                                      << "Unknown route: /Games" << none;
    }

    // An empty page column selects the error branch, where the argument must also have been
    // dropped. Otherwise the page name and the value handed on are compared.
    void generateRoute()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, argument);
        QFETCH(QString, page);
        QFETCH(QString, message);
        QFETCH(QVariant, passed);

        const GeneratedRoute route = RouteGenerator::generateRoute(name, argument);
        // The requested name is kept in both outcomes, so an error page can still be traced to its
        // route.
        QCOMPARE(route.name, name);
        if (page.isEmpty()) {
            QVERIFY(route.isError);
            QCOMPARE(route.message, message);
            QCOMPARE(route.url, RouteGenerator::errorPageUrl());
            // The full text wraps the short message. For /nowhere it has the heading, an empty
            // line, "Route: /nowhere" and then "Unknown route: /nowhere".
            QCOMPARE(route.errorText(),
                     QStringLiteral("Error displaying page.\n\nRoute: ") + name + QStringLiteral("\n") + message);
            QVERIFY(!route.argument.isValid());
        } else {
            // Prints the generator's own message if a route that should open was refused.
            QVERIFY2(!route.isError, qPrintable(route.message));
            QCOMPARE(route.page, page);
            QCOMPARE(route.argument, passed);
        }
    }

    // An absent name is not the same as an empty one: it is written out as "null" in both lines of
    // the text.
    void anAbsentNameIsReportedAsNull()
    {
        const auto route = RouteGenerator::generateRoute(std::nullopt);
        QVERIFY(route.isError);
        QCOMPARE(route.errorText(), QStringLiteral("Error displaying page.\n\nRoute: null\nUnknown route: null"));
    }

    void aRouteShowsTheFileItsTableNames()
    {
        // This program holds the core layer's views alone: a page of another layer shows the
        // placeholder.
        QCOMPARE(RouteGenerator::generateRoute(QStringLiteral("/speed-challenge-intro")).url,
                 RouteGenerator::placeholderUrl());
        QCOMPARE(RouteGenerator::generateRoute(QStringLiteral("/")).url, RouteGenerator::placeholderUrl());
        // The one route here whose view belongs to the core layer, so it resolves to a real file.
        QCOMPARE(RouteGenerator::generateRoute(QStringLiteral("/user-switcher-page")).url,
                 QUrl(QStringLiteral("qrc:/BrightPath/Core/profiles/UserSwitcherPage.qml")));
        {
            // The inner braces limit the lifetime of this object: its view replaces the
            // placeholder until the block ends, and the last check relies on its removal.
            const TestRoutes routes({},
                                    { TestRoutes::viewOf(QStringLiteral("/speed-challenge-intro"),
                                                         "BrightPath.TestPages", "NextPage.qml") });
            // The dots of the module name become slashes in the resource path, followed by the
            // file name.
            const QUrl shown(QStringLiteral("qrc:/BrightPath/TestPages/NextPage.qml"));
            // Only the URL is compared; no page is loaded, so the file need not exist.
            QCOMPARE(RouteGenerator::generateRoute(QStringLiteral("/speed-challenge-intro")).url, shown);
            // A misfitting argument never reaches the page.
            QCOMPARE(RouteGenerator::generateRoute(QStringLiteral("/speed-challenge-intro"), 1).url,
                     RouteGenerator::errorPageUrl());
        }
        // The table in force before comes back.
        QCOMPARE(RouteGenerator::generateRoute(QStringLiteral("/speed-challenge-intro")).url,
                 RouteGenerator::placeholderUrl());
    }

    // These names end up in the "received ..." part of messages. Lists are called "List" rather
    // than by their Qt type, in line with "String" and "Map" above.
    void typeNamesComeFromTheMetaType()
    {
        QCOMPARE(RouteArgumentType::nameOf(QVariant::fromValue(SpeedChallengeResult {})),
                 QStringLiteral("SpeedChallengeResult"));
        // A null object has no tag or class to ask, so it must be caught before either is read.
        QCOMPARE(RouteArgumentType::nameOf(QVariant::fromValue<QObject *>(nullptr)), QStringLiteral("null"));
        QCOMPARE(RouteArgumentType::nameOf(QVariant(true)), QStringLiteral("bool"));
        QCOMPARE(RouteArgumentType::nameOf(QVariant(QVariantList {})), QStringLiteral("List"));
        // Without a routeTypeName property the class name is used.
        QObject plain;
        QCOMPARE(RouteArgumentType::nameOf(QVariant::fromValue(&plain)), QStringLiteral("QObject"));
    }
};

// The moc output is included after the classes because they are defined in this source file and
// not in a header.
BP_TEST_GUILESS_MAIN(TestRouteTable)
#include "test_route_table.moc"
