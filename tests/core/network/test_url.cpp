/*
 * Checks that request addresses are built correctly from two configured base servers. The servers
 * are put into environment variables once, and the base and builder cases depend on them, while
 * the placeholder cases work on bare templates. Both larger groups are table driven: a function
 * ending in _data adds rows, and Qt Test then runs the function of the same name once per row,
 * handing over the values by column name.
 */
#include "core/init/app_settings.h"
#include "core/network/url.h"
#include "test_registry.h"

#include <QTest>

class TestUrl : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this slot before the other slots and their data functions, so the Url calls
    // inside builders_data already see these servers.
    void initTestCase()
    {
        qputenv("BP_MAIN_SERVER", "https://main.brightpath.example/");
        qputenv("BP_CONTENT_SERVER", "https://content.brightpath.example/");
        AppSettings::resetServerOverrides();
    }

    void basesEndInASlash()
    {
        QCOMPARE(Url::mainBaseUrl(), QStringLiteral("https://main.brightpath.example/"));
        QCOMPARE(Url::contentBaseUrl(), QStringLiteral("https://content.brightpath.example/"));
        QCOMPARE(Url::apiBaseUrl(), QStringLiteral("https://main.brightpath.example/api/"));
    }

    void fillsPlaceholders_data()
    {
        QTest::addColumn<QString>("templateText");
        QTest::addColumn<QVariantList>("names");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("filled");
        QTest::newRow("every occurrence") << "forum/api/threads/{thread}/posts/{thread}" << QVariantList { "thread" }
                                          << QVariantList { qint64(42) } << "forum/api/threads/42/posts/42";
        // A placeholder with no matching name stays as written, and the number 0 is filled in as
        // "0" rather than treated as absent.
        QTest::newRow("unknown placeholder stays") << "api/announcements/{lastId}/{other}" << QVariantList { "lastId" }
                                                   << QVariantList { 0 } << "api/announcements/0/{other}";
        // Slashes and spaces in a value are percent-encoded while dots stay, so "x/../y z" remains
        // a single path segment.
        QTest::newRow("text is encoded") << "a/{event}/b" << QVariantList { "event" } << QVariantList { "x/../y z" }
                                         << "a/x%2F..%2Fy%20z/b";
        QTest::newRow("several names") << "{a}-{b}" << QVariantList { "a", "b" } << QVariantList { 1, "two" }
                                       << "1-two";
    }

    void fillsPlaceholders()
    {
        QFETCH(QString, templateText);
        QFETCH(QVariantList, names);
        QFETCH(QVariantList, values);
        QFETCH(QString, filled);
        std::vector<std::pair<QString, QVariant>> entries;
        // The two lists are joined by index, so a row needs at least as many values as names.
        for (qsizetype i = 0; i < names.size(); ++i)
            entries.emplace_back(names.at(i).toString(), values.at(i));
        QCOMPARE(Url::url(templateText, entries), filled);
    }

    void builders_data()
    {
        QTest::addColumn<QString>("built");
        QTest::addColumn<QString>("expected");
        QTest::newRow("register") << Url::registerUser() << "https://main.brightpath.example/api/offline-app/register";
        QTest::newRow("centre") << Url::centerDetails()
                                << "https://main.brightpath.example/api/offline-app/center-details";
        // This builder yields a template that still holds {event}, so the row passes it through
        // Url::url, which puts in 9.
        QTest::newRow("leaderboard") << Url::url(Url::challengeLeaderBoard(), { { "event", 9 } })
                                     << "https://main.brightpath.example/api/offline-app/challenge/leader-board/9";
        QTest::newRow("exam launch") << Url::examLaunch(QStringLiteral("ab_C-9"))
                                     << "https://main.brightpath.example/api/exams/ab_C-9/launch";
        // Left raw, "?" would start the query and "#" the fragment, cutting "/launch" off the
        // path.
        QTest::newRow("exam launch encoded") << Url::examLaunch(QStringLiteral("a/b?c#d"))
                                             << "https://main.brightpath.example/api/exams/a%2Fb%3Fc%23d/launch";
        QTest::newRow("download") << Url::downloadCourse(17)
                                  << "https://content.brightpath.example/api/contents/courses/17/download";
        QTest::newRow("topic questions") << Url::listTopicQuestions(3)
                                         << "https://content.brightpath.example/api/topics/3/topic-questions";
        QTest::newRow("comment") << Url::storeQuestionComment(88)
                                 << "https://content.brightpath.example/api/questions/88/comments/store";
        // In this row and the next, "brochure/" comes before "api/" on the content server.
        QTest::newRow("department") << Url::departmentDetails(5)
                                    << "https://content.brightpath.example/brochure/api/departments/5/show";
        QTest::newRow("institutes") << Url::institutesOffering(5, QStringLiteral("Colleges of Education"))
                                    << "https://content.brightpath.example/brochure/api/departments/5/"
                                       "tertiary-institution-departments/Colleges%20of%20Education";
        QTest::newRow("packages") << Url::packages() << "https://content.brightpath.example/api/contents/packages";
    }

    void builders()
    {
        QFETCH(QString, built);
        QFETCH(QString, expected);
        QCOMPARE(built, expected);
    }
};

// The class is defined in a .cpp file, so its moc output has to be included after the definition.
BP_TEST_MAIN(TestUrl)
#include "test_url.moc"
