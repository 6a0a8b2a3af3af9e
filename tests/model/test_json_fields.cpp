/*
 * JSON text is parsed with parseJson, single keys are read back through JsonReader, and values are
 * written with JsonWriter, and the results are compared as text. The reading tests mostly go
 * through outcome(), which turns a JsonTypeError into "error:<key>", so one string column can hold
 * either a value or the key that failed. Text refused as a whole raises JsonFormatError or
 * JsonTooLargeError instead, and separate tests check the limits on depth and on the number of
 * values, at the boundary and past it. The parsed Json is held in a named variable for as long as
 * its reader is used.
 */
#include "model/json/json_fields.h"
#include "nested_json.h"
#include "test_registry.h"

#include <QTest>

#include <cmath>
#include <limits>

namespace {

// A small record in the shape of the real ones: required, optional and defaulted keys, a nested
// list and an id map.
struct Item
{
    qint64 id = 0;
    // Empty stands for both a missing key and an explicit null. toJson() writes null in either
    // case, so the difference does not survive a round trip.
    std::optional<QString> label;

    // Either read may throw JsonTypeError, and nothing is caught here. The reader is given no name
    // for its place in a larger document, so a bad id inside a list is reported as plain "id".
    static Item fromJson(const Json &json)
    {
        JsonReader r(json);
        Item item;
        item.id = r.required<qint64>("id");
        item.label = r.optional<QString>("label");
        return item;
    }
    // The key order, id before label, is part of the exact text that the writer test compares.
    Json toJson() const { return JsonWriter().put("id", id).put("label", label).take(); }
};

// Outcome of reading one key: the value as text, or "error:<key>" naming the key of the failure.
template <typename Read>
QString outcome(Read read)
{
    // Only JsonTypeError becomes text. Any other exception leaves the function, so a format error
    // cannot pass for a wrong key.
    try {
        return read();
    } catch (const JsonTypeError &error) {
        return QStringLiteral("error:") + error.key();
    }
}

// Decimal text keeps all 19 digits of the 64-bit limits, which a detour through double would
// round.
QString text(qint64 n)
{
    return QString::number(n);
}

}

// Qt Test runs the private slots as tests, and a slot ending in _data fills the table for the slot
// of the same name without that ending. The two names must therefore change together.
class TestJsonFields : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives two expectations for the same key: "truncating" for required<qint64>, which
    // accepts reals, and "strict" for requiredStrictInt, which accepts integers only.
    void integers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("truncating");
        QTest::addColumn<QString>("strict");

        const QString e = QStringLiteral("error:n");
        QTest::newRow("integer") << QByteArray(R"({"n": 7})") << "7"
                                 << "7";
        QTest::newRow("real truncated") << QByteArray(R"({"n": 7.9})") << "7" << e;
        // Truncation goes toward zero, so -7.9 gives -7 where rounding down would give -8.
        QTest::newRow("negative real toward zero") << QByteArray(R"({"n": -7.9})") << "-7" << e;
        // The decimal point alone makes this a real, so the strict read refuses it even though
        // nothing would be lost.
        QTest::newRow("whole real") << QByteArray(R"({"n": 12.0})") << "12" << e;
        QTest::newRow("number as text") << QByteArray(R"({"n": "7"})") << e << e;
        QTest::newRow("flag") << QByteArray(R"({"n": true})") << e << e;
        QTest::newRow("list") << QByteArray(R"({"n": [7]})") << e << e;
        QTest::newRow("null") << QByteArray(R"({"n": null})") << e << e;
        QTest::newRow("missing") << QByteArray(R"({"m": 7})") << e << e;
        // Both 64-bit limits have to stay integers all the way. As a double, this one would round
        // up to 9223372036854775808, which is out of range.
        QTest::newRow("largest") << QByteArray(R"({"n": 9223372036854775807})") << "9223372036854775807"
                                 << "9223372036854775807";
        QTest::newRow("smallest") << QByteArray(R"({"n": -9223372036854775808})") << "-9223372036854775808"
                                  << "-9223372036854775808";
        // This is 2^63, one past the largest value. It has to be an error and not wrap round to a
        // negative number.
        QTest::newRow("past largest") << QByteArray(R"({"n": 9223372036854775808})") << e << e;
        // Converting a double outside the 64-bit range is undefined in C++, so the range has to be
        // checked before the cast. 1e19 lies above the limit of about 9.22e18.
        QTest::newRow("real past range") << QByteArray(R"({"n": 1e19})") << e << e;
        QTest::newRow("real far past range") << QByteArray(R"({"n": -1e300})") << e << e;
        // The value is a multiple of 1024, the spacing of doubles at this size, so it is held
        // exactly and the expected digits can be written out in full.
        QTest::newRow("real just inside") << QByteArray(R"({"n": -9.2e18})") << "-9200000000000000000" << e;
    }

    void integers()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, truncating);
        QFETCH(QString, strict);
        const Json object = parseJson(json);
        // Both reads use one reader, so the first must leave the key in place for the second.
        const JsonReader r(object);
        QCOMPARE(outcome([&] { return text(r.required<qint64>("n")); }), truncating);
        QCOMPARE(outcome([&] { return text(r.requiredStrictInt("n")); }), strict);
    }

    void nonFiniteRealsAreTypeErrors()
    {
        // JSON text has no spelling for NaN or infinity, so these values are put into the object
        // directly instead of being parsed.
        for (const double bad : { std::nan(""), std::numeric_limits<double>::infinity() }) {
            const Json object = { { "n", bad } };
            const JsonReader r(object);
            QCOMPARE(outcome([&] { return text(r.required<qint64>("n")); }), QStringLiteral("error:n"));
            // A double could hold both values, yet they are refused here too, so a caller who gets
            // a double from required() need not test for NaN.
            QCOMPARE(outcome([&] { return QString::number(r.required<double>("n")); }), QStringLiteral("error:n"));
        }
    }

    void optionalKeys_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("optionalText");
        QTest::addColumn<QString>("defaultedInt");
        QTest::addColumn<QString>("defaultedFlag");

        QTest::newRow("absent") << QByteArray(R"({})") << "none"
                                << "0"
                                << "false";
        // An explicit null counts as absent: the optional stays empty and the defaults apply.
        QTest::newRow("null") << QByteArray(R"({"t": null, "i": null, "f": null})") << "none"
                              << "0"
                              << "false";
        // A value read with a default truncates like a required one, so 5.5 gives 5.
        QTest::newRow("present") << QByteArray(R"({"t": "x", "i": 5.5, "f": true})") << "x"
                                 << "5"
                                 << "true";
        // An empty text is a value of its own and must not fall back to "none".
        QTest::newRow("empty text kept") << QByteArray(R"({"t": ""})") << ""
                                         << "0"
                                         << "false";
        // Defaults cover absence and null only. A value of the wrong kind is still an error under
        // its own key, and neither "5" nor 1 is converted to a number or a flag.
        QTest::newRow("wrong kinds") << QByteArray(R"({"t": 1, "i": "5", "f": 1})") << "error:t"
                                     << "error:i"
                                     << "error:f";
        QTest::newRow("unknown keys ignored") << QByteArray(R"({"zzz": [1, {}], "t": "y"})") << "y"
                                              << "0"
                                              << "false";
    }

    void optionalKeys()
    {
        QFETCH(QByteArray, json);
        const Json object = parseJson(json);
        const JsonReader r(object);
        QTEST(outcome([&] { return r.optional<QString>("t").value_or(QStringLiteral("none")); }), "optionalText");
        QTEST(outcome([&] { return text(r.value<qint64>("i", 0)); }), "defaultedInt");
        QTEST(outcome([&] { return r.value<bool>("f", false) ? QStringLiteral("true") : QStringLiteral("false"); }),
              "defaultedFlag");
    }

    void listsOfRecords_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("result");

        // A missing list and a null one both give an empty optional, shown as "no list". The empty
        // list below is present and joins to an empty text, so the two cases stay apart.
        QTest::newRow("absent is no list") << QByteArray(R"({})") << "no list";
        QTest::newRow("null is no list") << QByteArray(R"({"items": null})") << "no list";
        QTest::newRow("empty list") << QByteArray(R"({"items": []})") << "";
        QTest::newRow("two items") << QByteArray(R"({"items": [{"id": 1}, {"id": 2.5, "label": "b"}]})") << "1,2";
        // A wrong element is named by its list and its index counted from 0, so the second one is
        // items[1].
        QTest::newRow("element not an object") << QByteArray(R"({"items": [{"id": 1}, 2]})") << "error:items[1]";
        QTest::newRow("null element") << QByteArray(R"({"items": [null]})") << "error:items[0]";
        // Here the element is an object and Item::fromJson itself fails, so the error carries the
        // inner key without the list's name or index.
        QTest::newRow("bad key inside element") << QByteArray(R"({"items": [{"id": "1"}]})") << "error:id";
        QTest::newRow("object instead of list") << QByteArray(R"({"items": {"id": 1}})") << "error:items";
    }

    void listsOfRecords()
    {
        QFETCH(QByteArray, json);
        const Json object = parseJson(json);
        const JsonReader r(object);
        // The return type is deduced, so both returns have to give a QString.
        QTEST(outcome([&] {
                  const auto items = r.optional<std::vector<Item>>("items");
                  if (!items)
                      return QStringLiteral("no list");
                  QStringList ids;
                  for (const Item &item : *items)
                      ids << text(item.id);
                  return ids.join(QLatin1Char(','));
              }),
              "result");
    }

    void idMaps_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("result");

        // The entries come out as 30, 5, 12, in the order of the text. Sorting by id would give 5,
        // 12, 30.
        QTest::newRow("insertion order kept")
            << QByteArray(R"({"m": {"30": {"id": 3}, "5": {"id": 1}, "12": {"id": 2}}})") << "30=3,5=1,12=2";
        // Keys are turned into numbers, so "007" becomes 7 and its leading zeros are gone from the
        // map.
        QTest::newRow("negative and leading zero")
            << QByteArray(R"({"m": {"-4": {"id": 1}, "007": {"id": 2}}})") << "-4=1,7=2";
        // The whole key has to be a number. Reading just the leading 12 would let a damaged key
        // pass for a valid id.
        QTest::newRow("trailing letters") << QByteArray(R"({"m": {"12abc": {"id": 1}}})") << "error:m.12abc";
        QTest::newRow("overflowing key") << QByteArray(R"({"m": {"99999999999999999999": {"id": 1}}})")
                                         << "error:m.99999999999999999999";
        // The failing key is appended to "m." as it stands, so an empty key leaves just the dot.
        QTest::newRow("empty key") << QByteArray(R"({"m": {"": {"id": 1}}})") << "error:m.";
        QTest::newRow("sign only") << QByteArray(R"({"m": {"-": {"id": 1}}})") << "error:m.-";
        // A leading space and a plus sign are refused, though many number parsers accept them.
        QTest::newRow("spaces") << QByteArray(R"({"m": {" 1": {"id": 1}}})") << "error:m. 1";
        QTest::newRow("plus sign") << QByteArray(R"({"m": {"+1": {"id": 1}}})") << "error:m.+1";
        QTest::newRow("null value") << QByteArray(R"({"m": {"1": null}})") << "error:m.1";
        // An empty list does not pass for an empty map.
        QTest::newRow("list instead of map") << QByteArray(R"({"m": []})") << "error:m";
    }

    void idMaps()
    {
        QFETCH(QByteArray, json);
        const Json object = parseJson(json);
        const JsonReader r(object);
        QTEST(outcome([&] {
                  QStringList entries;
                  for (const auto &[id, item] : r.required<IdMap<Item>>("m"))
                      entries << text(id) + QLatin1Char('=') + text(item.id);
                  return entries.join(QLatin1Char(','));
              }),
              "result");
    }

    void idMapPutKeepsPositionAndEraseReindexes()
    {
        IdMap<qint64> map;
        map.insert(9, 1);
        map.insert(2, 2);
        map.insert(5, 3);
        // Inserting an id that is already there replaces its value and keeps its first position: 9
        // stays in front and now holds 4.
        map.insert(9, 4);
        QCOMPARE(map.keys(), (std::vector<qint64> { 9, 2, 5 }));
        QCOMPARE(*map.find(9), qint64(4));
        QVERIFY(map.erase(2));
        QVERIFY(!map.erase(2));
        // Erasing 2 moved 5 from the third place to the second. A lookup by the old position would
        // miss it or find the wrong entry.
        QCOMPARE(*map.find(5), qint64(3));
        // Indexing with a new id appends an entry, so 7 comes last.
        map[7] = 8;
        QCOMPARE(map.keys(), (std::vector<qint64> { 9, 5, 7 }));
        QCOMPARE(jsonText(jsonfields::writeValue(map)), QByteArray(R"({"9":4,"5":3,"7":8})"));
    }

    void writerKeepsOrderAndWritesEmptyAsNull()
    {
        IdMap<Item> map;
        map.insert(4, Item { 4, std::nullopt });
        const std::optional<QString> none;
        // The keys are deliberately out of alphabetical order, so a writer that sorted them would
        // fail. Empty optionals keep their key and become null, and 90 seconds are written as a
        // count of microseconds, 90000000.
        const Json written = JsonWriter()
                                 .put("z", qint64(1))
                                 .put("a", none)
                                 .put("m", QStringLiteral("é\"x"))
                                 .put("t", std::optional<std::chrono::microseconds>(std::chrono::seconds(90)))
                                 .put("items", std::vector<Item> { Item { 1, QStringLiteral("one") } })
                                 .put("no_items", std::optional<std::vector<Item>>())
                                 .put("map", map)
                                 .put("real", 2.5)
                                 .put("flag", false)
                                 .take();
        // Comparing the text also fixes the order, the absence of spaces, and that é is written as
        // it is while the quote is escaped.
        QCOMPARE(jsonText(written),
                 QByteArray("{\"z\":1,\"a\":null,\"m\":\"é\\\"x\",\"t\":90000000,"
                            "\"items\":[{\"id\":1,\"label\":\"one\"}],\"no_items\":null,"
                            "\"map\":{\"4\":{\"id\":4,\"label\":null}},\"real\":2.5,\"flag\":false}"));

        // Reading back what was written gives the same values.
        const Json back = parseJson(jsonText(written));
        const JsonReader r(back);
        QCOMPARE(r.required<QString>("m"), QStringLiteral("é\"x"));
        QCOMPARE(r.optional<std::chrono::microseconds>("t"), std::optional<std::chrono::microseconds>(90000000));
        // The pointer from find() is used within this expression and not kept, since nothing here
        // holds on to the map it points into.
        QCOMPARE(r.required<IdMap<Item>>("map").find(4)->label, std::optional<QString>());
        QCOMPARE(r.required<double>("real"), 2.5);
    }

    // Whatever the library refuses, the caller sees the format error: a number out of range too.
    void libraryFailuresAreFormatErrors_data()
    {
        QTest::addColumn<QByteArray>("text");
        // The number is well-formed JSON but exceeds the largest double, about 1.8e308, so the
        // failure comes from converting it and not from the syntax.
        QTest::newRow("number past the largest real") << QByteArray(R"({"n": 1e999})");
        QTest::newRow("negative number past the range") << QByteArray("[-1e999]");
        QTest::newRow("out-of-range number deep in a list") << QByteArray(R"([{"a": [1, 2, 3e400]}])");
        QTest::newRow("out-of-range number alone") << QByteArray("1e999");
        QTest::newRow("cut off") << QByteArray(R"({"id": )");
    }

    void libraryFailuresAreFormatErrors()
    {
        QFETCH(QByteArray, text);
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, parseJson(text));
        // parseJson takes bytes or a QString, and both forms must give the same error.
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, parseJson(QString::fromUtf8(text)));
    }

    // Text nested past 64 levels is refused before anything is built; brackets inside a text are
    // no nesting.
    void nestingIsLimited_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("taken");
        QTest::newRow("16 levels") << nestedJson(16) << true;
        // 64 levels are still taken and 65 are not, with lists and objects counting alike.
        QTest::newRow("64 levels of lists and objects") << nestedJson(64, true) << true;
        QTest::newRow("65 levels") << nestedJson(65) << false;
        QTest::newRow("65 levels of lists and objects") << nestedJson(65, true) << false;
        // Small text can be very deep. Code that recurses once per level could run out of stack
        // here, so the refusal has to come first.
        QTest::newRow("100 000 levels in 200 000 bytes") << nestedJson(100000, false, "") << false;
        QTest::newRow("brackets in a text") << QByteArray("[\"" + QByteArray(1000, '[') + "\"]") << true;
        // The escaped quote does not end the text. If it did, the 1000 braces after it would be
        // counted as nesting.
        QTest::newRow("brackets after an escaped quote")
            << QByteArray("[\"\\\"" + QByteArray(1000, '{') + "\"]") << true;
        // The text holds one escaped backslash, and the quote after it closes the text. The outer
        // list and the 64 levels that follow make 65. Taking that quote for an escaped one would
        // hide them inside the text.
        QTest::newRow("65 levels after an escaped backslash")
            << QByteArray("[\"\\\\\"," + nestedJson(64) + "]") << false;
    }

    void nestingIsLimited()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, taken);
        if (taken) {
            // Getting the same bytes back shows that the whole text was built, and requires the
            // input to be free of optional spaces.
            QCOMPARE(jsonText(parseJson(text)), text);
            QCOMPARE(jsonText(parseJson(QString::fromUtf8(text))), text);
            return;
        }
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, parseJson(text));
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, parseJson(QString::fromUtf8(text)));
    }

    // Text holding more values than any the program reads is refused before anything is built,
    // with an error of its own; commas inside a text are no values.
    void valuesAreLimited_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qint64>("values"); // 0: refused
        const auto zeros = [](qint64 values) {
            // A list and values - 1 numbers in it.
            QByteArray text = "[0";
            // For values = 4 the loop runs twice and gives [0,0,0]: three numbers and the list
            // itself.
            for (qint64 i = 2; i < values; ++i)
                text += ",0";
            return text + ']';
        };
        const qint64 limit = jsonValueLimit();
        QTest::newRow("as many values as taken") << zeros(limit) << limit;
        QTest::newRow("one value more") << zeros(limit + 1) << qint64(0);
        // Only the list and its one text count, whatever the number of commas inside.
        QTest::newRow("commas in a text") << QByteArray("[\"" + QByteArray(2 * limit, ',') + "\"]") << qint64(2);
        QTest::newRow("empty lists past the limit")
            << QByteArray("[" + QByteArray("[],").repeated(limit / 2) + "[]]") << qint64(0);
        const QByteArray wide = wideAndDeepJson(4 << 20, 60);
        // The helper has to come within 200 bytes of 4 MiB, or the row would not test the size it
        // names. A depth of 60 stays below the nesting limit, so the refusal is due to the number
        // of values.
        QVERIFY(wide.size() > (4 << 20) - 200 && wide.size() <= 4 << 20);
        QTest::newRow("4 MiB of lists 60 deep") << wide << qint64(0);
    }
    void valuesAreLimited()
    {
        QFETCH(QByteArray, text);
        QFETCH(qint64, values);
        if (values > 0) {
            QCOMPARE(jsonValueCount(parseJson(text), jsonValueLimit()), values);
            return;
        }
        // Gives an empty text when nothing was thrown. That never equals the expected message, so
        // accepting the text fails the test.
        const auto refusal = [](const auto &parse) {
            try {
                parse();
            } catch (const JsonTooLargeError &error) {
                return error.message();
            }
            return QString();
        };
        const QString expected = QStringLiteral("JSON text holding more than %1 values").arg(jsonValueLimit());
        QCOMPARE(refusal([&text] { parseJson(text); }), expected);
        QCOMPARE(refusal([&text] { parseJson(QString::fromUtf8(text)); }), expected);
    }

    // A value's count covers every value it holds at every level, and stops past the bound.
    void valuesAreCounted()
    {
        // The six are the outer object, the list, 1, the inner object, null and "x,y". Keys are
        // not counted.
        QCOMPARE(jsonValueCount(parseJson(QByteArray(R"({"a": [1, {"b": null}], "c": "x,y"})")), 100), qint64(6));
        QCOMPARE(jsonValueCount(parseJson(nestedJson(64)), 100), qint64(65));
        // Past the bound the count stops at bound + 1, so 11 means "more than 10" and not the true
        // count of 65.
        QCOMPARE(jsonValueCount(parseJson(nestedJson(64)), 10), qint64(11));
    }

    void notAnObjectOrMalformedText()
    {
        QCOMPARE(outcome([] {
                     // The constructor itself throws for a value that is not an object. No key is
                     // involved yet, so the error carries the name passed to the reader.
                     const Json list = Json::array();
                     JsonReader r(list, QStringLiteral("Course"));
                     return QString();
                 }),
                 QStringLiteral("error:Course"));
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, parseJson(QByteArray("{\"id\": ")));
        QVERIFY_THROWS_EXCEPTION(JsonFormatError, parseJson(QStringLiteral("")));
    }
};

BP_TEST_GUILESS_MAIN(TestJsonFields)
#include "test_json_fields.moc"
