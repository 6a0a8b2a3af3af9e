/*
 * Checks the box store from outside: values are written through a Box, the store is closed,
 * destroyed or killed, and a second opening must read the same data back. Most tests build a store
 * with makeStore, open boxes through the blocking open helper and wait on single writes with
 * awaitTask; the framing tests skip the boxes and feed raw bytes to BoxReader::decode. Two tests
 * start this same executable again with an environment variable set, and main then runs a child
 * mode instead of the tests. Thread counts cover the whole process, so the tests that count box
 * threads first require that none is left over.
 */
#include "await_task.h"
#include "storage/boxes/box_store.h"
#include "thread_names.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <qcoro/qcorotask.h>

#include <cstdio>

// The value a box holds, of kind T (a default T when it holds another kind). Taken by value, as
// as<T>() is not offered on a temporary.
template <typename T>
T heldAs(const BoxValue &value)
{
    // A kind mismatch comes back as T(), which looks the same as a stored default. Compare the
    // result with a non-default value, as the tests here do, or a box holding the wrong kind would
    // pass for 0 or an empty text.
    const T *held = value.as<T>();
    return held ? *held : T();
}

// as<T>() is offered on a value that outlives the pointer it gives, and refused (at compile time)
// on a temporary, whose pointer would dangle at the end of the statement.
template <typename V>
concept OffersAs = requires(V &&value)
{
    // Forwarding restores the value category named by V: BoxValue & makes the call on an lvalue,
    // plain BoxValue on an rvalue. Without it the named parameter would be an lvalue in both cases
    // and the refusals below could not be seen.
    std::forward<V>(value).template as<qint64>();
};
static_assert(OffersAs<BoxValue &>, "a named value");
static_assert(OffersAs<const BoxValue &>, "a named constant value");
static_assert(!OffersAs<BoxValue>, "a temporary");
// Needs its own check, because a constant temporary can bind to a const & overload even when the
// plain && one is ruled out.
static_assert(!OffersAs<const BoxValue>, "a constant temporary");

namespace {

// A small record of the test's own, framed like the application's records.
struct Sample : BoxObject
{
    qint64 id = 0;
    QString name;
    // Left unset, it must read back as unset; the record row of valuesRoundTrip checks this.
    std::optional<QString> note;
};

}

template <>
struct BoxTypeId<Sample>
{
    // Written as the second byte of a framed record: 200 is the c8 in the hex rows of
    // recordFraming and in the damaged record further down. Change them together.
    static constexpr quint8 value = 200;
};

namespace {

class SampleAdapter final : public BoxRecordAdapter<Sample>
{
    void writeRecord(BoxWriter &w, const Sample &s) const override
    {
        // The numbers are the field ids stored in the bytes, and readRecord looks fields up by
        // them. Renumbering one here without the other makes required fields go missing or arrive
        // with the wrong kind.
        w.fields({ { 0, s.id }, { 1, s.name }, { 2, s.note } });
    }
    Sample readRecord(BoxReader &r) const override
    {
        const RecordFields f = r.fields(QStringLiteral("Sample"));
        Sample s;
        // A required field that is absent, holds nothing or holds another kind must make the
        // decoding fail with BoxFormatError; recordFraming has a row for each of the three. The
        // optional note may be left out, as in the "required only" row.
        s.id = f.required<qint64>(0);
        s.name = f.required<QString>(1);
        s.note = f.optional<QString>(2);
        return s;
    }
};

// Builds a store that can read and write Sample. The adapter is registered before any box is
// opened, because a record whose type number has no adapter does not decode (the "unregistered
// type" row). The caller owns the store, and letting it go ends its box threads.
std::unique_ptr<BoxStore> makeStore(const QString &folder)
{
    auto store = std::make_unique<BoxStore>();
    store->init(folder);
    store->registerAdapter(std::make_unique<SampleAdapter>());
    return store;
}

// Waits until the opening has finished, so tests can be written as plain steps. A failed opening
// leaves here as its exception, which the checks for BoxFormatError, DatabaseError and StateError
// rely on.
std::shared_ptr<Box> open(BoxStore &store, const QString &name)
{
    return awaitTask(store.openBox(name));
}

QByteArray hex(const char *text)
{
    // fromHex skips characters that are not hex digits, so the spaces in the test rows merely set
    // parts of a frame apart.
    return QByteArray::fromHex(text);
}

// Child mode of the crash test: writes a long burst and reports each write once it is durable.
QCoro::Task<> writeBurst(BoxStore &store)
{
    auto box = co_await store.openBox(QStringLiteral("burst"));
    for (qint64 i = 0; i < 100000; ++i) {
        auto pending = box->put(i, QStringLiteral("value %1").arg(i));
        // Writes 0, 3, 6 and so on are started but not reported, so they mix with the awaited ones
        // in the box. The parent can make no claim about them after the kill; it checks the
        // reported keys, such as 1, 2, 4 and 5.
        if (i % 3 == 0) // some writes are never awaited
            continue;
        co_await pending;
        // Must come after the co_await: the printed key is the promise that this write survives
        // the kill. Printing earlier would report writes that may still be lost.
        std::printf("%lld\n", static_cast<long long>(i));
        // Standard output is a pipe here and so buffered in blocks. Without the flush the parent
        // would wait for its 300 lines much longer, and the kill would drop lines still in the
        // buffer.
        std::fflush(stdout);
    }
}

}

// The slots share one temporary folder that lives as long as the test object. Each test therefore
// uses a subfolder name of its own, and data rows that write files add their row to the name, so
// no test meets files left by another.
class TestBoxStore : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void valuesRoundTrip_data()
    {
        QTest::addColumn<int>("which");
        // The position in this list is the index into the values table of valuesRoundTrip. A new
        // kind needs an entry at the same place in both and a higher loop bound; the checks for
        // rows 5 and 8 also count on the present order.
        const char *names[] = { "nothing", "flags", "integers", "real", "text", "date", "list", "map", "record" };
        for (int i = 0; i < 9; ++i)
            QTest::newRow(names[i]) << i;
    }

    void valuesRoundTrip()
    {
        QFETCH(int, which);
        auto store = makeStore(dir.filePath(QString::number(which)));
        // The 250 milliseconds make the later comparison fail if the stored form drops fractions
        // of a second.
        const QDateTime when(QDate(2026, 3, 14), QTime(9, 30, 15, 250));
        auto sample = std::make_shared<Sample>();
        sample->id = -7;
        sample->name = QStringLiteral("Ọmọ ẹgbẹ́");
        // One inner list per row, stored under the keys 0, 1, 2 and so on. The entries sit at
        // edges: both ends of the 64-bit range, a real without a fraction (12.0 must not return as
        // an integer), an empty text (which must not return as nothing), an empty nested list, and
        // a map mixing integer and text keys.
        const std::vector<BoxValue> values[] = {
            { BoxValue() },
            { true, false },
            { qint64(0), qint64(-1), std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min() },
            { 12.0, -0.05 },
            { QStringLiteral(""), QStringLiteral("naïve ∑ text") },
            { when },
            { BoxValue(BoxValue::List { 1, QStringLiteral("a"), BoxValue(BoxValue::List {}) }) },
            { BoxValue(BoxValue::Map { { qint64(3), QStringLiteral("three") }, { QStringLiteral("4"), true } }) },
            { BoxValue::ofRecord(sample) },
        };
        {
            auto box = open(*store, QStringLiteral("values"));
            for (std::size_t i = 0; i < values[which].size(); ++i)
                awaitTask(box->put(qint64(i), values[which][i]));
            // An open box can hand back the very object that was put into it, as
            // recordSavesItselfInPlace shows. Closing first makes the second opening read the
            // values from the file.
            awaitTask(store->closeBox(QStringLiteral("values")));
        }
        auto box = open(*store, QStringLiteral("values"));
        QCOMPARE(box->size(), values[which].size());
        for (std::size_t i = 0; i < values[which].size(); ++i) {
            const BoxValue read = box->get(qint64(i));
            const BoxValue &written = values[which][i];
            QCOMPARE(read.kind(), written.kind());
            // Encoding both sides compares nested values as well.
            QCOMPARE(encodeBoxValue(store->types(), read), encodeBoxValue(store->types(), written));
        }
        // Two equal encodings would not show a loss that encoding itself causes, because both
        // sides would lose the same part. The date, and the record's name in row 8, are therefore
        // also compared with the originals.
        if (which == 5)
            QCOMPARE(heldAs<QDateTime>(box->get(qint64(0))), when);
        if (which == 8) {
            const auto read = box->getRecord<Sample>(qint64(0));
            QCOMPARE(read->name, sample->name);
            QVERIFY(!read->note);
        }
    }

    void recordFraming_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("readable");
        // tag 9, type 200, 2 fields: 0 -> integer 5, 1 -> text "ab"
        QTest::newRow("required only") << hex("09c8020003050000000000000001050200000061 62") << true;
        // an extra field 7 the record does not know is skipped
        QTest::newRow("unknown field") << hex("09c803000305000000000000000105020000006162 0702") << true;
        // The count says one field and only field 0 follows, so the required text in field 1 is
        // absent.
        QTest::newRow("missing required") << hex("09c801000305000000000000 00") << false;
        // Field 1 is there but holds tag 0, nothing, which must not satisfy a required field.
        QTest::newRow("required is nothing") << hex("09c80200030500000000000000 0100") << false;
        // Field 1 holds the integer 1 (tag 3) where readRecord asks for a text.
        QTest::newRow("required of another kind") << hex("09c8020003050000000000000001 03 0100000000000000") << false;
        // The count says three fields, but the bytes end after the second.
        QTest::newRow("count promises more") << hex("09c8030003050000000000000001050200000061 62") << false;
        // The text announces 9 bytes and 2 follow, so the reader has to check the length against
        // what is left.
        QTest::newRow("truncated text") << hex("09c802000305000000000000000105090000006162") << false;
        // c9 is 201, one above the number Sample is registered under.
        QTest::newRow("unregistered type") << hex("09c90100 00") << false;
        QTest::newRow("unknown tag") << hex("2a") << false;
        // The first byte is a complete value, nothing; the second is left over. A decoding has to
        // use up its input.
        QTest::newRow("trailing bytes") << hex("0000") << false;
        // A list announcing 4294967295 elements with no bytes behind it. The count has to be
        // refused as a format error, not trusted for an allocation of that size.
        QTest::newRow("huge list count") << hex("07ffffffff") << false;
    }

    void recordFraming()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, readable);
        // No box is opened here. The store merely supplies the registered types, so the rows can
        // share one folder.
        auto store = makeStore(dir.filePath(QStringLiteral("framing")));
        if (!readable) {
            QVERIFY_THROWS_EXCEPTION(BoxFormatError, BoxReader::decode(store->types(), bytes));
            return;
        }
        const auto sample = BoxReader::decode(store->types(), bytes).record<Sample>();
        QVERIFY(sample);
        QCOMPARE(sample->id, 5);
        QCOMPARE(sample->name, QStringLiteral("ab"));
    }

    void deeplyNestedDataFailsCleanly()
    {
        auto store = makeStore(dir.filePath(QStringLiteral("deep")));
        QByteArray bytes;
        // Each round adds the head of a list with one element, so every list sits inside the one
        // before, 100000 levels deep. A reader that recursed without a limit could exhaust the
        // stack and crash before it met the end of the bytes; a BoxFormatError is expected
        // instead.
        for (int i = 0; i < 100000; ++i)
            bytes += hex("0701000000");
        QVERIFY_THROWS_EXCEPTION(BoxFormatError, BoxReader::decode(store->types(), bytes));
    }

    void keysInOrderAndPersisted()
    {
        const QString folder = dir.filePath(QStringLiteral("order"));
        {
            // The box is not closed by hand: leaving the block drops the box handle and then the
            // store, and the awaited writes must be found by the new store below.
            auto store = makeStore(folder);
            auto box = open(*store, QStringLiteral("keys"));
            awaitTask(box->put(QStringLiteral("b"), 1));
            awaitTask(box->put(qint64(30), 2));
            awaitTask(box->put(qint64(-4), 3));
            awaitTask(box->put(QStringLiteral("12"), 4)); // a text key is not the integer 12
            awaitTask(box->put(qint64(12), 5));
            awaitTask(box->put(QStringLiteral("a"), 6));
        }
        auto store = makeStore(folder);
        auto box = open(*store, QStringLiteral("keys"));
        // Integer keys come first in numeric order, then text keys in text order, whatever the
        // order of writing. The integer 12 and the text "12" remain two entries.
        const std::vector<BoxKey> expected { qint64(-4),           qint64(12),          qint64(30),
                                             QStringLiteral("12"), QStringLiteral("a"), QStringLiteral("b") };
        QVERIFY(box->keys() == expected);
        QCOMPARE(heldAs<qint64>(box->get(QStringLiteral("12"))), 4);
        QCOMPARE(heldAs<qint64>(box->get(qint64(12))), 5);
        std::vector<qint64> values;
        for (const BoxValue &value : box->values())
            values.push_back(*value.as<qint64>());
        // The numbers tell when each entry was put, so in key order they read 3 (-4), 5 (12), 2
        // (30), 4 ("12"), 6 ("a") and 1 ("b").
        QVERIFY((values == std::vector<qint64> { 3, 5, 2, 4, 6, 1 }));
    }

    void writesVisibleAtOnceAndLaterDuplicateWins()
    {
        const QString folder = dir.filePath(QStringLiteral("dup"));
        {
            auto store = makeStore(folder);
            auto box = open(*store, QStringLiteral("dup"));
            // The future is kept and not awaited yet, so the reads that follow show that a put or
            // remove takes effect in the box before it is done on disk. Key 1 occurs twice in the
            // batch, and the later "second" has to win both here and after reopening.
            QFuture<void> written = box->putAll({ { qint64(1), QStringLiteral("first") },
                                                  { qint64(2), QStringLiteral("other") },
                                                  { qint64(1), QStringLiteral("second") } });
            QCOMPARE(heldAs<QString>(box->get(qint64(1))), QStringLiteral("second"));
            QFuture<void> removed = box->remove(qint64(2));
            QVERIFY(!box->contains(qint64(2)));
            awaitTask(written);
            awaitTask(removed);
        }
        auto store = makeStore(folder);
        auto box = open(*store, QStringLiteral("dup"));
        // Key 2 was removed while its write may still have been pending. One entry left proves
        // that the two reached the file in the order they were called.
        QCOMPARE(box->size(), std::size_t(1));
        QCOMPARE(heldAs<QString>(box->get(qint64(1))), QStringLiteral("second"));
    }

    void overlappingOpensShareTheBox()
    {
        auto store = makeStore(dir.filePath(QStringLiteral("overlap")));
        auto first = store->openBox(QStringLiteral("shared"));
        // Called before the first opening has been awaited, so it meets a box that is still being
        // opened. Both callers must receive the same Box object, since two boxes on one file would
        // each hold their own view of it.
        auto second = store->openBox(QStringLiteral("shared"));
        const auto a = awaitTask(std::move(first));
        const auto b = awaitTask(std::move(second));
        QCOMPARE(a.get(), b.get());
        QVERIFY(store->isBoxOpen(QStringLiteral("shared")));
    }

    void recordSavesItselfInPlace()
    {
        const QString folder = dir.filePath(QStringLiteral("inplace"));
        {
            auto store = makeStore(folder);
            auto box = open(*store, QStringLiteral("records"));
            auto sample = std::make_shared<Sample>();
            sample->name = QStringLiteral("before");
            QVERIFY(!sample->isInBox());
            awaitTask(box->put(QStringLiteral("one"), BoxValue::ofRecord(sample)));
            const auto held = box->getRecord<Sample>(QStringLiteral("one"));
            // The box keeps the object it was given, not a decoded copy, so a change through held
            // is a change to sample.
            QCOMPARE(held.get(), sample.get());
            held->name = QStringLiteral("after");
            // Changing a field alone does not write it; save() stores the record again under the
            // key it already has.
            awaitTask(held->save());

            // A copy takes the field values but not the tie to the box. If it kept the tie, saving
            // the copy would overwrite the entry of the original.
            Sample copy = *held;
            QVERIFY(!copy.isInBox());
            QVERIFY_THROWS_EXCEPTION(StateError, copy.save());
        }
        auto store = makeStore(folder);
        auto box = open(*store, QStringLiteral("records"));
        const auto read = box->getRecord<Sample>(QStringLiteral("one"));
        QCOMPARE(read->name, QStringLiteral("after"));
        // Records read from the file are tied to their box too, not just those that were put into
        // it.
        QVERIFY(read->isInBox());
    }

    void deleteFromDisk()
    {
        auto store = makeStore(dir.filePath(QStringLiteral("delete")));
        auto box = open(*store, QStringLiteral("gone"));
        awaitTask(box->put(qint64(1), 1));
        awaitTask(store->deleteBoxFromDisk(QStringLiteral("gone")));
        QVERIFY(!store->isBoxOpen(QStringLiteral("gone")));
        // The handle held by the test outlives the deletion. It must report itself closed and
        // refuse writes rather than bring the file back.
        QVERIFY(!box->isOpen());
        QVERIFY_THROWS_EXCEPTION(StateError, box->put(qint64(2), 2));
        QVERIFY(!QFile::exists(store->pathOf(QStringLiteral("gone"))));
        // The name can be used again after the deletion and starts with an empty box.
        auto reopened = open(*store, QStringLiteral("gone"));
        QCOMPARE(reopened->size(), std::size_t(0));
    }

    void undecodableFilesGiveTypedError_data()
    {
        QTest::addColumn<int>("damage");
        QTest::newRow("garbage bytes") << 0;
        QTest::newRow("another program's database") << 1;
        QTest::newRow("value that does not decode") << 2;
        QTest::newRow("record missing a required field") << 3;
    }

    void undecodableFilesGiveTypedError()
    {
        QFETCH(int, damage);
        auto store = makeStore(dir.filePath(QStringLiteral("damaged%1").arg(damage)));
        const QString path = store->pathOf(QStringLiteral("bad"));
        if (damage == 0) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // No folder is created for this write, so it relies on the store's folder being there
            // already.
            file.write(QByteArray(5000, '\x5a'));
        } else {
            if (damage >= 2) {
                // Opening and closing once creates a proper box file with its entries table, which
                // the INSERT below needs. Row 1 skips this, so its database has no such table.
                open(*store, QStringLiteral("bad"));
                awaitTask(store->closeBox(QStringLiteral("bad")));
            }
            {
                // db and query live in a block of their own because removeDatabase must run when
                // nothing uses the connection any longer; otherwise Qt warns and the connection's
                // queries stop working.
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("damage"));
                db.setDatabaseName(path);
                QVERIFY(db.open());
                QSqlQuery query(db);
                if (damage == 1) {
                    QVERIFY(query.exec(QStringLiteral("CREATE TABLE other (a, b)")));
                } else {
                    query.prepare(QStringLiteral("INSERT INTO entries(key, value) VALUES(?, ?)"));
                    query.bindValue(0, QStringLiteral("k"));
                    // Row 2 stores a text whose four-byte length is cut off after one byte. Row 3
                    // stores a well-framed Sample with field 0 alone, so it fails later, when the
                    // adapter asks for the name.
                    query.bindValue(1, damage == 2 ? hex("0501") : hex("09c8010003 0500000000000000"));
                    QVERIFY(query.exec());
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("damage"));
        }
        QVERIFY_THROWS_EXCEPTION(BoxFormatError, open(*store, QStringLiteral("bad")));
        // A failed opening must not leave the name registered as open.
        QVERIFY(!store->isBoxOpen(QStringLiteral("bad")));
    }

    void unopenableFolderIsNotAFormatError()
    {
        BoxStore store;
        store.init(dir.filePath(QStringLiteral("plain")));
        QVERIFY(QDir().mkpath(store.pathOf(QStringLiteral("dir")))); // a folder where the file should be
        // The path exists but cannot be opened as a database. That says nothing about the
        // contents, so the error has to differ from the one for damaged files.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, open(store, QStringLiteral("dir")));
    }

    // The quit closes the store: an open box, one still being opened (its open read, nothing yet
    // resumed by the event loop) and one being closed (the same) end their threads at once, the
    // opening fails, and no box opens afterwards. What was written before stays, also the writes
    // no one waited for before the close.
    void theQuitEndsEveryBoxThread()
    {
        // The counts below are for the whole process, so a thread left by another test would spoil
        // them.
        QVERIFY2(threadsNamedReach("box", 0), "a box thread of an earlier test still runs");
        const QString folder = dir.filePath(QStringLiteral("quit"));
        auto store = makeStore(folder);
        const auto kept = open(*store, QStringLiteral("kept"));
        awaitTask(kept->put(qint64(1), QStringLiteral("written")));
        const auto closed = open(*store, QStringLiteral("closing"));
        // The futures are dropped on purpose: closing has to finish queued writes even when no one
        // waits for them.
        for (qint64 key = 0; key < 20; ++key)
            closed->put(key, QStringLiteral("before the close %1").arg(key));
        auto closing = store->closeBox(QStringLiteral("closing"));
        auto opening = store->openBox(QStringLiteral("opening"));
        // A second caller waits for the same opening.
        auto alsoOpening = store->openBox(QStringLiteral("opening"));
        // Three threads are expected: kept, closing and opening. The second caller joins the
        // running opening and adds none.
        QVERIFY2(threadsNamedReach("box", 3), "the opening box has no thread of its own");

        store->closeAll();
        QVERIFY(!kept->isOpen());
        QVERIFY2(threadsNamedReach("box", 0), "a box thread runs on after the quit");
        // Both waiting callers must be told of the failure; one left without an answer would wait
        // forever.
        QVERIFY_THROWS_EXCEPTION(StateError, awaitTask(std::move(opening)));
        QVERIFY_THROWS_EXCEPTION(StateError, awaitTask(std::move(alsoOpening)));
        awaitTask(std::move(closing));
        // Three cases of opening after the close: a name not used before, one that was open and
        // one whose opening was cut short. The thread count after them shows that the refusals
        // start no thread.
        QVERIFY_THROWS_EXCEPTION(StateError, open(*store, QStringLiteral("later")));
        QVERIFY_THROWS_EXCEPTION(StateError, open(*store, QStringLiteral("kept")));
        QVERIFY_THROWS_EXCEPTION(StateError, open(*store, QStringLiteral("opening")));
        QCOMPARE(threadsNamed("box"), 0);

        // The refusal belongs to the closed store. A new store on the same folder opens the boxes
        // and finds the earlier writes.
        auto next = makeStore(folder);
        QCOMPARE(heldAs<QString>(open(*next, QStringLiteral("kept"))->get(qint64(1))), QStringLiteral("written"));
        const auto reopened = open(*next, QStringLiteral("closing"));
        QCOMPARE(reopened->size(), std::size_t(20));
        for (qint64 key = 0; key < 20; ++key)
            QCOMPARE(heldAs<QString>(reopened->get(key)), QStringLiteral("before the close %1").arg(key));
    }

    void aStoreThatGoesMidwayIsLeftAlone_data()
    {
        QTest::addColumn<bool>("closing");
        QTest::addColumn<bool>("opening");
        QTest::addColumn<bool>("secondCaller");
        QTest::newRow("a box closing") << true << false << false;
        QTest::newRow("a box opening") << false << true << false;
        QTest::newRow("a box opening, awaited twice") << false << true << true;
        QTest::newRow("one closing, one opening") << true << true << false;
    }

    // A store that goes while a box of it is being closed or opened ends them as the quit does
    // (the closing is done, the opening fails, no box thread runs on, what was written stays), and
    // neither reads the store afterwards.
    void aStoreThatGoesMidwayIsLeftAlone()
    {
        QFETCH(bool, closing);
        QFETCH(bool, opening);
        QFETCH(bool, secondCaller);
        QVERIFY2(threadsNamedReach("box", 0), "a box thread of an earlier test still runs");
        const QString folder = dir.filePath(QStringLiteral("gone %1").arg(QTest::currentDataTag()));
        auto store = makeStore(folder);
        // The tasks are kept outside the store so that they outlive it; they are awaited after it
        // has been destroyed.
        std::optional<QCoro::Task<>> closed;
        std::vector<QCoro::Task<std::shared_ptr<Box>>> opened;
        int threads = 0;
        if (closing) {
            const auto box = open(*store, QStringLiteral("closing"));
            for (qint64 key = 0; key < 20; ++key)
                box->put(key, QStringLiteral("before the close %1").arg(key));
            closed = store->closeBox(QStringLiteral("closing"));
            ++threads;
        }
        if (opening) {
            opened.push_back(store->openBox(QStringLiteral("opening")));
            if (secondCaller)
                opened.push_back(store->openBox(QStringLiteral("opening")));
            // Counted once per box, not per caller, so the row awaited twice still expects one
            // thread.
            ++threads;
        }
        QVERIFY(threadsNamedReach("box", threads));

        // Destroys the store while its tasks are unfinished. Awaiting them afterwards resumes code
        // that was started by the store, which must manage without it.
        store.reset();
        QVERIFY2(threadsNamedReach("box", 0), "a box thread runs on after the store has gone");
        for (auto &each : opened)
            QVERIFY_THROWS_EXCEPTION(StateError, awaitTask(std::move(each)));
        if (closed)
            awaitTask(std::move(*closed));

        auto next = makeStore(folder);
        if (closing) {
            const auto reopened = open(*next, QStringLiteral("closing"));
            QCOMPARE(reopened->size(), std::size_t(20));
            for (qint64 key = 0; key < 20; ++key)
                QCOMPARE(heldAs<QString>(reopened->get(key)), QStringLiteral("before the close %1").arg(key));
        }
        if (opening)
            QCOMPARE(open(*next, QStringLiteral("opening"))->size(), std::size_t(0));
    }

    // A program that never runs its event loop (so never hears of the quit) still ends the threads
    // of the process's boxes as its application object goes, a box being opened or closed included.
    void theProcessStoreEndsWithTheApplication()
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("BOX_LEFT_FOLDER"), dir.filePath(QStringLiteral("left")));
        child.setProcessEnvironment(env);
        // Starts this same program. The variable makes main take its child mode before it reaches
        // the tests, so the child does not run the suite again.
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForStarted());
        const bool ended = child.waitForFinished(120000);
        // A thread that does not end shows up as a child that hangs. After two minutes it is
        // killed and waited for, so that its output can go into the failure message.
        if (!ended) {
            child.kill();
            child.waitForFinished();
        }
        const QByteArray said = child.readAllStandardOutput() + child.readAllStandardError();
        QVERIFY2(ended, said.constData());
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY2(child.exitCode() == 0, said.constData());
    }

    void killedWriterKeepsAwaitedWrites()
    {
        const QString folder = dir.filePath(QStringLiteral("killed"));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("BOX_BURST_FOLDER"), folder);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForStarted());
        QByteArray output;
        // Ends at 300 reported writes or when the child stops by itself. A wait of 5 seconds
        // without output does not end the loop while the child is still running.
        while (output.count('\n') < 300 && child.state() == QProcess::Running) {
            child.waitForReadyRead(5000);
            output += child.readAllStandardOutput();
        }
        child.kill(); // SIGKILL: no clean-up runs
        QVERIFY(child.waitForFinished());
        // The child may have reported more writes between the last read and the kill. Those were
        // promised too, so they are checked as well.
        output += child.readAllStandardOutput();
        // Proves that the kill struck during the burst. A child that got through its 100000 writes
        // would have exited normally and shown nothing about a crash.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        QList<QByteArray> lines = output.split('\n');
        // Splitting leaves an empty piece after the last newline. It would be read as key 0, which
        // the child does not report.
        lines.removeAll(QByteArray());
        QVERIFY(lines.size() >= 300);
        auto store = makeStore(folder);
        auto box = open(*store, QStringLiteral("burst"));
        for (const QByteArray &line : lines) {
            const qint64 key = line.toLongLong();
            QVERIFY2(box->contains(key), line.constData());
            QCOMPARE(heldAs<QString>(box->get(key)), QStringLiteral("value %1").arg(key));
        }
    }
};

int main(int argc, char **argv)
{
    // Child mode of the process store's test: one box open, one being opened and one being
    // closed, then the application object goes without a quit.
    if (const QString folder = qEnvironmentVariable("BOX_LEFT_FOLDER"); !folder.isEmpty()) {
        {
            // The inner block sets the lifetime under test: at its end the two tasks go first,
            // then the application object, while the store from instance() is not a local and is
            // not destroyed here.
            QCoreApplication app(argc, argv);
            BoxStore &store = BoxStore::instance();
            store.init(folder);
            awaitTask(store.openBox(QStringLiteral("open")));
            awaitTask(store.openBox(QStringLiteral("closing")));
            auto closing = store.closeBox(QStringLiteral("closing"));
            auto opening = store.openBox(QStringLiteral("opening"));
            // Exit codes carry the result to the parent, which expects 0: 2 means the three boxes
            // did not have their threads to begin with, 3 that a thread was left after the
            // application object had gone.
            if (!threadsNamedReach("box", 3)) {
                std::printf("the boxes have no threads of their own\n");
                return 2;
            }
        }
        if (!threadsNamedReach("box", 0)) {
            std::printf("a box thread runs on after the application object has gone\n");
            return 3;
        }
        return 0;
    }
    // Created after the check above, because that child mode must control the life of its own
    // application object.
    QCoreApplication app(argc, argv);
    const QString burstFolder = qEnvironmentVariable("BOX_BURST_FOLDER");
    if (!burstFolder.isEmpty()) {
        // Child mode of killedWriterKeepsAwaitedWrites. The parent is expected to kill it before
        // the return is reached.
        auto store = makeStore(burstFolder);
        awaitTask(writeBurst(*store));
        return 0;
    }
    TestBoxStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_box_store.moc"
