/*
 * Decodes JSON envelopes into BaseResponse for several types of data and compares a one-line text
 * of the result, or expects a JsonTypeError. A table row cannot hold a C++ type, so it names a
 * kind, and decodeAs() turns that name into the template argument. handleList(), which takes a
 * bare array with no envelope around it, has a test of its own.
 */
#include "core/network/base_response.h"
#include "model/json/json_fields.h"
#include "test_registry.h"

#include <QTest>

namespace {

// A small record of the kind the envelope decodes through its reader.
struct Item
{
    qint64 id = 0;
    QString name;

    // The id must be there and be a number, while a missing name becomes an empty text: {"id":6}
    // decodes, {"id":"3"} throws.
    static Item fromJson(const Json &json)
    {
        const JsonReader reader(json, QStringLiteral("Item"));
        return Item { reader.required<qint64>("id"), reader.value<QString>("name", QString()) };
    }
};

// Decodes the envelope for the named kind and renders its data for comparison.
QString decodeAs(const QString &kind, const Json &json)
{
    // Generic, because each kind gives another response type. dataText is called only when there
    // is data, so it need not deal with an absent value.
    auto render = [](const auto &response, auto dataText) {
        // The three texts go into one arg() call, which fills %2 to %4 in a single pass; in
        // separate calls a "%3" inside the message would be taken for a place to fill.
        QString out = QStringLiteral("success=%1 message=%2 result=%3 time=%4 data=")
                          .arg(response.success)
                          .arg(response.message, response.result.value_or(QStringLiteral("<none>")),
                               response.time.value_or(QStringLiteral("<none>")));
        return out + (response.data ? dataText(*response.data) : QStringLiteral("<none>"));
    };
    if (kind == QLatin1String("text"))
        return render(BaseResponse<QString>::fromJson(json), [](const QString &v) { return v; });
    if (kind == QLatin1String("object"))
        return render(BaseResponse<JsonObject>::fromJson(json),
                      [](const JsonObject &v) { return QString::fromUtf8(jsonText(v.value)); });
    if (kind == QLatin1String("record"))
        return render(BaseResponse<Item>::fromJson(json),
                      [](const Item &v) { return QStringLiteral("%1:%2").arg(v.id).arg(v.name); });
    if (kind == QLatin1String("list"))
        return render(BaseResponse<std::vector<Item>>::fromJson(json), [](const std::vector<Item> &v) {
            QStringList parts;
            for (const Item &item : v)
                parts << QString::number(item.id);
            return QStringLiteral("[%1]").arg(parts.join(QLatin1Char(',')));
        });
    if (kind == QLatin1String("any"))
        return render(BaseResponse<Json>::fromJson(json), [](const Json &v) { return QString::fromUtf8(jsonText(v)); });
    if (kind == QLatin1String("integer"))
        return render(BaseResponse<qint64>::fromJson(json), [](qint64 v) { return QString::number(v); });
    // No row expects this text, and no exception comes with it, so a misspelt kind fails its row
    // either way.
    return QStringLiteral("unknown kind");
}

}

class TestBaseResponse : public QObject
{
    Q_OBJECT

private slots:
    void decodes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("decoded"); // empty: the decoding fails

        // What an envelope without any usable field gives: success false, message empty, and the
        // three optional fields absent.
        const QString none = QStringLiteral("success=0 message= result=<none> time=<none> data=<none>");
        QTest::newRow("empty object") << "any" << QByteArray("{}") << none;
        // A null counts as a missing field, even for data that would otherwise need an id.
        QTest::newRow("nulls are defaults")
            << "record" << QByteArray(R"({"success":null,"message":null,"result":null,"time":null,"data":null})")
            << none;
        QTest::newRow("all fields")
            << "text"
            << QByteArray(R"({"success":true,"message":"ok","result":"r","time":"2026-03-14 09:30:00","data":"hello"})")
            << "success=1 message=ok result=r time=2026-03-14 09:30:00 data=hello";
        // A number is accepted where text is wanted and becomes "12"; the reverse, the text "42"
        // for an integer, throws further down.
        QTest::newRow("text of a number") << "text" << QByteArray(R"({"success":true,"data":12})")
                                          << "success=1 message= result=<none> time=<none> data=12";
        // The keys keep the order they came in: b stays before a.
        QTest::newRow("object copied") << "object" << QByteArray(R"({"success":true,"data":{"b":1,"a":2}})")
                                       << R"(success=1 message= result=<none> time=<none> data={"b":1,"a":2})";
        QTest::newRow("object given an array") << "object" << QByteArray(R"({"success":true,"data":[1]})") << QString();
        QTest::newRow("record") << "record" << QByteArray(R"({"success":true,"data":{"id":3,"name":"Lagos"}})")
                                << "success=1 message= result=<none> time=<none> data=3:Lagos";
        // The key is right but its value is the text "3", which is not converted to a number.
        QTest::newRow("record with a wrong key")
            << "record" << QByteArray(R"({"success":true,"data":{"id":"3"}})") << QString();
        QTest::newRow("record given an array") << "record" << QByteArray(R"({"success":true,"data":[]})") << QString();
        QTest::newRow("list") << "list" << QByteArray(R"({"success":true,"data":[{"id":1},{"id":2}]})")
                              << "success=1 message= result=<none> time=<none> data=[1,2]";
        QTest::newRow("empty list") << "list" << QByteArray(R"({"success":true,"data":[]})")
                                    << "success=1 message= result=<none> time=<none> data=[]";
        // Null stands for an absent value in the envelope's own fields, but not inside a list: one
        // null element makes the whole decoding fail.
        QTest::newRow("list with a null element")
            << "list" << QByteArray(R"({"success":true,"data":[{"id":1},null]})") << QString();
        QTest::newRow("list given an object")
            << "list" << QByteArray(R"({"success":true,"data":{"id":1}})") << QString();
        QTest::newRow("any value passes") << "any" << QByteArray(R"({"success":true,"data":[1,"x"]})")
                                          << R"(success=1 message= result=<none> time=<none> data=[1,"x"])";
        // Data is decoded whether or not success is given: here success keeps its default, false,
        // beside data 42.
        QTest::newRow("integer") << "integer" << QByteArray(R"({"data":42})")
                                 << "success=0 message= result=<none> time=<none> data=42";
        QTest::newRow("integer given text") << "integer" << QByteArray(R"({"data":"42"})") << QString();
        // The kind "any" takes whatever data comes, so this row and the three after it fail on the
        // envelope's own fields: each must have its own type, and nothing is converted.
        QTest::newRow("success as text") << "any" << QByteArray(R"({"success":"true"})") << QString();
        QTest::newRow("message as number") << "any" << QByteArray(R"({"message":5})") << QString();
        QTest::newRow("time as number") << "any" << QByteArray(R"({"time":1700000000})") << QString();
        QTest::newRow("result as object") << "any" << QByteArray(R"({"result":{}})") << QString();
        // The envelope itself must be an object; an array is refused even when it holds a valid
        // one.
        QTest::newRow("not an object") << "any" << QByteArray(R"([{"success":true}])") << QString();
    }

    void decodes()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, json);
        QFETCH(QString, decoded);
        // Empty can stand for failure because a decoded envelope's text begins with "success=" and
        // so is never empty.
        if (decoded.isEmpty()) {
            // Only a JsonTypeError passes; decoding without an exception, or with one of an
            // unrelated type, fails the row.
            QVERIFY_THROWS_EXCEPTION(JsonTypeError, decodeAs(kind, parseJson(json)));
            return;
        }
        QCOMPARE(decodeAs(kind, parseJson(json)), decoded);
    }

    void handleListDecodesEveryElement()
    {
        // The second element has no name, which the reader of Item allows.
        const auto items = BaseResponse<Item>::handleList(parseJson(QByteArray(R"([{"id":5,"name":"a"},{"id":6}])")));
        QCOMPARE(items.size(), std::size_t(2));
        QCOMPARE(items[0].name, QStringLiteral("a"));
        QCOMPARE(items[1].id, 6);
        // An empty array gives an empty list, whereas a null element or an object in place of the
        // array throws.
        QVERIFY(BaseResponse<Item>::handleList(Json::array()).empty());
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, BaseResponse<Item>::handleList(parseJson(QByteArray("[null]"))));
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, BaseResponse<Item>::handleList(Json::object()));
    }
};

BP_TEST_MAIN(TestBaseResponse)
#include "test_base_response.moc"
