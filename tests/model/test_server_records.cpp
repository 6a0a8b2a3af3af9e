/*
 * Reads server records from JSON, checks their values, errors and written form, and derives an
 * event's status from the time. Two helpers supply an event and the frame of a page, and the tests
 * change one part of them at a time. A reader that meets a wrong or missing member throws
 * JsonTypeError, whose key is compared with the expected one; in the tables for events and text
 * pages an empty key means that reading must succeed. Pages are tried with text, numbers and forum
 * threads as their items.
 */
#include "log_capture.h"
#include "model/json/json_fields.h"
#include "model/server/event.h"
#include "model/server/paginated_data.h"
#include "model/server/post.h"
#include "model/server/res.h"
#include "model/server/thread.h"
#include "support/async.h"
#include "test_registry.h"

#include <QTest>

namespace {

// In local time, like a start text without an offset, so the cases that compare the two hold in
// whatever zone the test runs.
const QDateTime kStart(QDate(2024, 3, 10), QTime(10, 0, 0));

// Leaves out show_result and created_at, so it also shows what reading does with absent members.
Json eventJson()
{
    return parseJson(QByteArray(R"({"id": 8, "code": "ABC", "title": "Mock", "status": "active",
        "num_of_subjects": 2, "starts_at": "2024-03-10T10:00:00", "duration": 60, "exam_content_id": 1,
        "event_courses": [{"id": 1, "course_session_id": 9, "num_of_questions": 20, "topics": ["4", "5"],
                           "course_session": {"id": 9, "course_id": 3, "session": "2019",
                                              "course": {"id": 3, "course_code": "ENG"}}}]})"));
}

// The members must begin with a comma, since they are put right behind "to", and the closing brace
// comes after them. A member given here may repeat one of the fixed ones: the later value is the
// one read, which the rows for "from" and "next_page_url" rely on.
Json page(const char *members)
{
    return parseJson(QByteArray(R"({"data": ["a", 5], "first_page_url": "f", "last_page_url": "l", "path": "p",
        "next_page_url": null, "prev_page_url": null, "from": 1, "to": 2)")
                     + members + "}");
}

}

class TestServerRecords : public QObject
{
    Q_OBJECT

private slots:

    void readsAndWritesEvent()
    {
        const Event event = Event::fromJson(eventJson());
        QCOMPARE(event.duration, std::chrono::minutes(60));
        // The JSON has no show_result; an absent flag is read as false.
        QCOMPARE(event.show_result, false);
        QCOMPARE(event.event_courses.size(), std::size_t(1));
        const EventCourse &paper = event.event_courses.front();
        QCOMPARE(paper.course_session.course->course_code, QStringLiteral("ENG"));
        QCOMPARE(jsonText(*paper.topics), QByteArray(R"(["4","5"])"));

        const Json written = event.toJson();
        // The order of the keys is compared as well as their names: created_at comes first and
        // exam_content_id last, unlike in the text that was read.
        QStringList keys;
        for (auto it = written.begin(); it != written.end(); ++it)
            keys << QString::fromStdString(it.key());
        QCOMPARE(keys.join(QLatin1Char(',')),
                 QStringLiteral("created_at,id,code,title,status,num_of_subjects,starts_at,duration,show_result,"
                                "event_courses,exam_content_id"));
        // The course's link back to its event is written as null, so event and course do not nest
        // in each other.
        QVERIFY(written["event_courses"][0]["event"].is_null());
        QCOMPARE(jsonText(Event::fromJson(written).toJson()), jsonText(written));
    }

    void eventReadingRules_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("error");

        // Flags are read strictly, so the number 1 does not count as true. A duration may be a
        // real number, but not a text.
        QTest::newRow("show_result as 1") << QByteArray("show_result") << QByteArray("1") << "show_result";
        QTest::newRow("show_result true") << QByteArray("show_result") << QByteArray("true") << "";
        QTest::newRow("duration as text") << QByteArray("duration") << QByteArray("\"60\"") << "duration";
        QTest::newRow("duration real truncated") << QByteArray("duration") << QByteArray("60.7") << "";
        QTest::newRow("no courses") << QByteArray("event_courses") << QByteArray("null") << "event_courses";
        // The error names the missing member of the course itself, not the event_courses list
        // around it.
        QTest::newRow("course without paper")
            << QByteArray("event_courses") << QByteArray(R"([{"id": 1, "course_session_id": 9}])") << "course_session";
        QTest::newRow("starts_at absent") << QByteArray("starts_at") << QByteArray("null") << "";
    }

    void eventReadingRules()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        QFETCH(QString, error);
        Json json = eventJson();
        json[key.toStdString()] = parseJson(value);
        try {
            Event::fromJson(json);
            // Reached only when nothing was thrown. For a row that expects an error this fails and
            // shows the key that should have been reported.
            QCOMPARE(QString(), error);
        } catch (const JsonTypeError &e) {
            QCOMPARE(e.key(), error);
        }
    }

    void statusByTime_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("startsAt");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("expected");

        const QString local = QStringLiteral("2024-03-10T10:00:00");
        const auto s = [](qint64 seconds) { return kStart.addSecs(seconds); };
        // The event runs from 10:00:00 for 60 minutes, and both ends belong to it: 0 s and 3600 s
        // after the start are active, 1 ms before the start is pending and 3601 s after it is
        // ended.
        QTest::newRow("61 s before") << "active" << local << s(-61) << "EventStatus.pending";
        QTest::newRow("30 s before") << "active" << local << s(-30) << "EventStatus.pending";
        QTest::newRow("1 ms before") << "active" << local << kStart.addMSecs(-1) << "EventStatus.pending";
        QTest::newRow("at the start") << "active" << local << s(0) << "EventStatus.active";
        QTest::newRow("at the end exactly") << "active" << local << s(3600) << "EventStatus.active";
        QTest::newRow("1 s after the end") << "active" << local << s(3601) << "EventStatus.ended";
        QTest::newRow("61 min after") << "active" << local << s(3660) << "EventStatus.ended";
        // The server's word goes before the clock: by time alone this would be pending.
        QTest::newRow("ended by the server before the start") << "ended" << local << s(-600) << "EventStatus.ended";
        // Without a start there is no window to compare with, so the event is active more than 27
        // hours after kStart, even though its stored status is pending.
        QTest::newRow("no start") << "pending"
                                  << "" << s(99999) << "EventStatus.active";
        QTest::newRow("blank separator and micros") << "active"
                                                    << "2024-03-10 10:00:00.000000" << s(10) << "EventStatus.active";
        // 10:00 at +01:00 is 09:00 UTC, and the time now is one second before that.
        QTest::newRow("offset start, UTC now")
            << "active"
            << "2024-03-10T10:00:00+01:00" << QDateTime(QDate(2024, 3, 10), QTime(8, 59, 59), Qt::UTC)
            << "EventStatus.pending";
        // 11:00 at +01:00 is 10:00 UTC, exactly 60 minutes after the 09:00 UTC start, so this is
        // the inclusive end again.
        QTest::newRow("Z start, offset now")
            << "active"
            << "2024-03-10T09:00:00.000000Z" << QDateTime(QDate(2024, 3, 10), QTime(11, 0, 0), Qt::OffsetFromUTC, 3600)
            << "EventStatus.active";
    }

    void statusByTime()
    {
        QFETCH(QString, status);
        QFETCH(QString, startsAt);
        QFETCH(QDateTime, now);
        Event event = Event::fromJson(eventJson());
        event.status = status;
        // The table holds plain text, so an empty start stands for no start at all.
        event.starts_at = startsAt.isEmpty() ? std::nullopt : std::optional<QString>(startsAt);
        QTEST(toString(event.getStatusByTime(now)), "expected");
    }

    void unreadableStartIsPendingAndLogged()
    {
        const LogCapture log;
        const QStringList &logged = log.messages();
        Event event = Event::fromJson(eventJson());
        // Text that is no date must neither throw nor open the event: it gives pending and leaves
        // one log message that quotes the text.
        event.starts_at = QStringLiteral("next Monday");
        QCOMPARE(toString(event.getStatusByTime(kStart)), QStringLiteral("EventStatus.pending"));
        QCOMPARE(logged.size(), 1);
        QVERIFY(logged.front().contains(QStringLiteral("next Monday")));
        QCOMPARE(toString(EventStatus::active), QStringLiteral("EventStatus.active"));
    }

    void pagesOfText_data()
    {
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<QString>("error");

        QTest::newRow("complete") << QByteArray(R"(, "total": 2, "per_page": 15, "current_page": 1, "last_page": 1)")
                                  << "";
        QTest::newRow("total missing") << QByteArray(R"(, "per_page": 15, "current_page": 1, "last_page": 1)")
                                       << "total";
        // Page numbers must be integers in the JSON itself: even 15.0 is refused, although an
        // event's duration may be real.
        QTest::newRow("real per_page") << QByteArray(
            R"(, "total": 2, "per_page": 15.0, "current_page": 1, "last_page": 1)")
                                       << "per_page";
        QTest::newRow("text last_page") << QByteArray(
            R"(, "total": 2, "per_page": 15, "current_page": 1, "last_page": "1")")
                                        << "last_page";
        QTest::newRow("real from") << QByteArray(
            R"(, "total": 2, "per_page": 15, "current_page": 1, "last_page": 1, "from": 1.5)")
                                   << "from";
        QTest::newRow("numeric next url")
            << QByteArray(R"(, "total": 2, "per_page": 15, "current_page": 1, "last_page": 1, "next_page_url": 2)")
            << "next_page_url";
    }

    void pagesOfText()
    {
        QFETCH(QByteArray, members);
        QFETCH(QString, error);
        try {
            const auto result = PaginatedData<QString>::fromJson(page(members.constData()));
            QCOMPARE(QString(), error);
            // The second item was the number 5; a page of text turns it into "5" instead of
            // refusing it.
            QCOMPARE(result.data, (std::vector<QString> { QStringLiteral("a"), QStringLiteral("5") }));
        } catch (const JsonTypeError &e) {
            QCOMPARE(e.key(), error);
        }
    }

    void pageFromConvertedItems()
    {
        const Json json = page(R"(, "total": 2, "per_page": 15, "current_page": 1, "last_page": 1)");
        // The items are given ready-made and take the place of the JSON's own data, which here
        // holds "a" and 5.
        const auto converted = PaginatedData<qint64>::fromMap(json, { 4, 5 });
        QCOMPARE(converted.data, (std::vector<qint64> { 4, 5 }));
    }

    void forumPages_data()
    {
        QTest::addColumn<QByteArray>("items");
        QTest::addColumn<QString>("result");

        const QByteArray post = R"({"id": 2, "thread_id": 1, "content": "c", "created_at": "t1", "updated_at": "t2"})";
        // Counts that are absent become 0, while an absent author stays unset and shows as none in
        // the summary.
        QTest::newRow("threads with defaults")
            << QByteArray(R"([{"id": 1, "title": "T", "content": "C", "created_at": "t1", "updated_at": "t2",
                               "posts": [)")
                + post + "]}]"
            << "thread 1 posts_count=0 favourites=0 posts=1 user=none";
        QTest::newRow("thread with author")
            << QByteArray(R"([{"id": 1, "title": "T", "content": "C", "created_at": "t1", "updated_at": "t2",
                               "posts_count": 4, "userable": {"username": "ada", "name": "Ada", "phone": "1"}}])")
            << "thread 1 posts_count=4 favourites=0 posts=none user=ada";
        QTest::newRow("thread without created_at")
            << QByteArray(R"([{"id": 1, "title": "T", "content": "C", "updated_at": "t2"}])") << "error:created_at";
        // An item of the wrong type has no member to name, so the error gives its place in the
        // list.
        QTest::newRow("item not an object") << QByteArray(R"([1])") << "error:data[0]";
        // The thread has its created_at, so the error comes from the post inside it. The key alone
        // does not tell which level it was.
        QTest::newRow("post without created_at in a thread")
            << QByteArray(R"([{"id": 1, "title": "T", "content": "C", "created_at": "t1", "updated_at": "t2",
                               "posts": [{"id": 2, "thread_id": 1, "content": "c", "updated_at": "t2"}]}])")
            << "error:created_at";
    }

    void forumPages()
    {
        QFETCH(QByteArray, items);
        Json json = page(R"(, "total": 1, "per_page": 15, "current_page": 1, "last_page": 1)");
        json["data"] = parseJson(items);
        // Success and error both end up in one text, so a single column can hold the expectation
        // for either.
        QString result;
        try {
            const auto threads = PaginatedData<Thread>::fromJson(json);
            const Thread &t = threads.data.front();
            result = QStringLiteral("thread %1 posts_count=%2 favourites=%3 posts=%4 user=%5")
                         .arg(t.id)
                         .arg(t.posts_count)
                         .arg(t.favourites_count)
                         .arg(t.posts ? QString::number(t.posts->size()) : QStringLiteral("none"))
                         .arg(t.userable ? t.userable->username : QStringLiteral("none"));
        } catch (const JsonTypeError &e) {
            result = QStringLiteral("error:") + e.key();
        }
        QTEST(result, "result");
    }

    void postWritesItsOwnKeyOrder()
    {
        // likes_count comes as 3.0 and is read as the integer 3. Members that are absent here,
        // such as parent_id, are still written as keys.
        const Post post = Post::fromJson(parseJson(QByteArray(
            R"({"id": 2, "thread_id": 1, "content": "c", "created_at": "t1", "updated_at": "t2", "likes_count": 3.0})")));
        QStringList keys;
        const Json written = post.toJson();
        for (auto it = written.begin(); it != written.end(); ++it)
            keys << QString::fromStdString(it.key());
        QCOMPARE(keys.join(QLatin1Char(',')),
                 QStringLiteral("id,thread_id,userable_id,userable_type,content,likes_count,dislikes_count,parent_id,"
                                "created_at,updated_at,userable"));
        QCOMPARE(post.likes_count, qint64(3));
        QCOMPARE(jsonText(Post::fromJson(written).toJson()), jsonText(written));
    }

    void outcomes()
    {
        // With no argument, a failure brings its own message.
        const Res<> failed = Res<>::fail();
        QVERIFY(!failed.isSuccess);
        QCOMPARE(failed.message, QStringLiteral("No response found, please try again"));
        const Res<> done = Res<>::success(QStringLiteral("Question bookmarked successfully"));
        QVERIFY(done.isSuccess);
        const Res<> given { false, QStringLiteral("x"), std::nullopt };
        QCOMPARE(given.message, QStringLiteral("x"));
        QVERIFY(!given.data);
    }
};

BP_TEST_GUILESS_MAIN(TestServerRecords)
#include "test_server_records.moc"
