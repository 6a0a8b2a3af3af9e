/*
 * Checks how notifications and push messages are interpreted, with no notification shown. One
 * table feeds payload strings to LocalNotifications::resolvePayload() and compares the route and
 * dates it yields; another feeds message data and an edition's country to
 * HandleRemoteMessage::canDisplay(). The last test covers the way from message data to a payload
 * string, in the JSON form that the first table reads.
 */
#include "core/platform/handle_remote_message.h"
#include "core/platform/local_notifications.h"
#include "test_registry.h"

#include <QTest>

class TestPlatformServices : public QObject
{
    Q_OBJECT

private slots:
    void notificationPayloadRoute_data()
    {
        QTest::addColumn<bool>("hasPayload");
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        const QString notifications = QStringLiteral("/notifications-page");
        QTest::newRow("progress report, start only") << true << R"({"type":"progress_report","start":"2026-03-01"})"
                                                     << "/progress-report" << QDate(2026, 3, 1) << QDate();
        // The end value carries a time of day, and just its date is expected.
        QTest::newRow("progress report, both dates")
            << true << R"({"type":"progress_report","start":"2026-03-01","end":"2026-03-08T00:00:00"})"
            << "/progress-report" << QDate(2026, 3, 1) << QDate(2026, 3, 8);
        // Dates that can't be read, be it a word or a number, come out unset but don't change the
        // route.
        QTest::newRow("progress report, unreadable dates")
            << true << R"({"type":"progress_report","start":"soon","end":12})"
            << "/progress-report" << QDate() << QDate();
        QTest::newRow("another type") << true << R"({"type":"announcement","start":"2026-03-01"})" << notifications
                                      << QDate() << QDate();
        QTest::newRow("plain text") << true << "Your report is ready" << notifications << QDate() << QDate();
        // Valid JSON, yet an array has no "type" key, so it's handled like plain text.
        QTest::newRow("JSON that is not an object")
            << true << R"(["progress_report"])" << notifications << QDate() << QDate();
        QTest::newRow("no payload") << false << "" << notifications << QDate() << QDate();
    }

    void notificationPayloadRoute()
    {
        QFETCH(bool, hasPayload);
        QFETCH(QString, payload);
        QFETCH(QString, route);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        // A missing payload goes in as nullopt, which is not the same as an empty string.
        const NotificationTarget target =
            LocalNotifications::resolvePayload(hasPayload ? std::optional(payload) : std::nullopt);
        QCOMPARE(target.route, route);
        // An unset date becomes a null QDate, which is how the table writes "no date".
        QCOMPARE(target.start.value_or(QDate()), start);
        QCOMPARE(target.end.value_or(QDate()), end);
    }

    void pushMessageDisplayRule_data()
    {
        QTest::addColumn<QStringList>("data"); // key, value, key, value ...
        QTest::addColumn<QString>("editionCountry");
        QTest::addColumn<bool>("shown");
        // A message without a country counts as meant for Nigeria, so the Kenyan edition in the
        // next row hides it.
        QTest::newRow("no country, Nigerian edition") << QStringList {} << "Nigeria" << true;
        QTest::newRow("no country, Kenyan edition") << QStringList {} << "Kenya" << false;
        QTest::newRow("country in another case") << QStringList { "country", "NIGERIA" } << "Nigeria" << true;
        QTest::newRow("other country") << QStringList { "country", "Ghana" } << "Nigeria" << false;
        // The text "undefined" counts as no vendor at all.
        QTest::newRow("vendor undefined") << QStringList { "vendor", "undefined" } << "Nigeria" << true;
        // The countries agree here, so it is the vendor alone that hides the message.
        QTest::newRow("addressed to a vendor")
            << QStringList { "vendor", "velora", "country", "Kenya" } << "Kenya" << false;
    }

    void pushMessageDisplayRule()
    {
        QFETCH(QStringList, data);
        QFETCH(QString, editionCountry);
        QFETCH(bool, shown);
        RemoteMessage message;
        // Takes two entries per round: four entries give the pairs at 0 and 2. The i + 1 bound
        // keeps a key without a value from reading past the end.
        for (qsizetype i = 0; i + 1 < data.size(); i += 2)
            message.data.emplace_back(data[i], data[i + 1]);
        QCOMPARE(HandleRemoteMessage::canDisplay(message, editionCountry), shown);
    }

    void payloadKeepsTheDataKeysInOrder()
    {
        RemoteMessage message;
        message.data = { { "type", "progress_report" }, { "start", "2026-03-01" }, { "message_title", "Report" } };
        // The exact text is compared, so order and the lack of spaces count. A QJsonObject would
        // sort the keys and put message_title first.
        QCOMPARE(HandleRemoteMessage::payloadOf(message),
                 QStringLiteral(R"({"type":"progress_report","start":"2026-03-01","message_title":"Report"})"));
    }
};

BP_TEST_GUILESS_MAIN(TestPlatformServices)
#include "test_platform_services.moc"
