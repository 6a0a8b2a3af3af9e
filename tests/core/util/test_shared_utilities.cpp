/*
 * Checks small shared helpers against fixed expectations: rounding, text formatting, validation,
 * icons, colours, dates, asset lookup, clipboard and page messages. Qt Test runs each private slot
 * as a test, and a slot whose name ends in _data fills the table for the slot of the same name
 * without that ending, which then runs once per row. The remaining tests stand alone and drive
 * process-wide state, such as the random source, the asset folder, the clipboard and the message
 * service. Those that install a replacement random source or asset folder also take it out again,
 * so that later tests start without it.
 */
#include "asset_folder_fixture.h"
#include "core/util/assets.h"
#include "core/util/clipboard.h"
#include "core/util/fixed_colors.h"
#include "core/util/message_service.h"
#include "core/util/field_validator.h"
#include "core/util/phone_no_formatter.h"
#include "core/util/subject_icons.h"
#include "core/util/text_format.h"
#include "fake_time.h"
#include "model/record_helpers.h"
#include "support/asset_folder.h"
#include "support/random_source.h"
#include "test_registry.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QDir>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

class TestSharedUtilities : public QObject
{
    Q_OBJECT

private slots:
    // Results are expected in steps of 0.05, with halves going away from zero. For example, 72.325
    // is 1446.5 steps, which becomes 1447 steps or 72.35, and -0.025 is -0.5 steps, which becomes
    // -1 step or -0.05.
    void roundToDecimal_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");
        QTest::newRow("up") << 72.34 << 72.35;
        QTest::newRow("down") << 72.32 << 72.3;
        QTest::newRow("half") << 72.325 << 72.35;
        // The value is written 50.0 because a cell must have exactly its column's type; a plain 50
        // would be an int and fail in a double column.
        QTest::newRow("whole") << 50.0 << 50.0;
        QTest::newRow("negative half") << -0.025 << -0.05;
    }
    void roundToDecimal()
    {
        QFETCH(double, value);
        QFETCH(double, rounded);
        // The leading :: is needed: inside this class the bare name finds the test slot, which
        // takes no arguments, and hides the free function. Comparing doubles with QCOMPARE is
        // fuzzy, so tiny binary rounding errors do not fail a row.
        QCOMPARE(::roundToDecimal(value), rounded);
    }

    void ucfirst_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("mixed") << "mATHS"
                               << "Maths";
        QTest::newRow("empty") << ""
                               << "";
        // QString treats null and empty as equal, so this row accepts either as the result for a
        // null input.
        QTest::newRow("null") << QString() << "";
        QTest::newRow("one") << "a"
                             << "A";
        // Only the first letter of the whole text is raised; the rest is lowered, so "OF" becomes
        // "of".
        QTest::newRow("words") << "use OF english"
                               << "Use of english";
    }
    void ucfirst()
    {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(TextFormat::ucfirst(text), result);
    }

    // The list holds the multiples of step below max and then max itself. With 25 and 10 that
    // gives 10, 20, 25; with 30 and 10 the last multiple is max, which must not appear twice.
    void getIntervalList_data()
    {
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("step");
        QTest::addColumn<QList<int>>("list");
        QTest::newRow("25") << 25 << 10 << QList<int> { 10, 20, 25 };
        QTest::newRow("30") << 30 << 10 << QList<int> { 10, 20, 30 };
        QTest::newRow("7") << 7 << 10 << QList<int> { 7 };
        QTest::newRow("5") << 5 << 10 << QList<int> { 5 };
        QTest::newRow("0") << 0 << 10 << QList<int> { 0 };
        QTest::newRow("20 by 5") << 20 << 5 << QList<int> { 5, 10, 15, 20 };
        // A step of 0 never advances towards max, so the helper has to return max alone instead of
        // looping for ever.
        QTest::newRow("step 0 ends") << 20 << 0 << QList<int> { 20 };
    }
    void getIntervalList()
    {
        QFETCH(int, max);
        QFETCH(int, step);
        QFETCH(QList<int>, list);
        QCOMPARE(TextFormat::intervalList(max, step), list);
    }

    void removeHtmlTags_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        QTest::newRow("entities stay") << "<p>a &amp; b</p>"
                                       << "a &amp; b";
        QTest::newRow("attributes") << "<span class=\"x\">A</span><br/>B"
                                    << "AB";
        QTest::newRow("across lines") << "<p\nclass='y'>C</p>"
                                      << "C";
        // A "<" that no ">" closes is not a tag, so the text stays whole.
        QTest::newRow("lone bracket") << "1 < 2"
                                      << "1 < 2";
    }
    void removeHtmlTags()
    {
        QFETCH(QString, html);
        QFETCH(QString, text);
        QCOMPARE(TextFormat::removeHtmlTags(html), text);
    }

    // The bands start exactly at 41 and 71. The rows 40.99 and 70.99 catch a percent that is
    // rounded first: 40.99 would become 41 and turn orange.
    void performanceColor_data()
    {
        QTest::addColumn<double>("percent");
        QTest::addColumn<QColor>("color");
        const QColor red(0xD3, 0x2F, 0x2F), orange(0xFF, 0x70, 0x43), green(0x38, 0x8E, 0x3C);
        QTest::newRow("0") << 0.0 << red;
        QTest::newRow("40.9") << 40.9 << red;
        QTest::newRow("40.99") << 40.99 << red;
        QTest::newRow("41") << 41.0 << orange;
        QTest::newRow("70.9") << 70.9 << orange;
        QTest::newRow("70.99") << 70.99 << orange;
        QTest::newRow("71") << 71.0 << green;
        QTest::newRow("100") << 100.0 << green;
    }
    void performanceColor()
    {
        QFETCH(double, percent);
        QFETCH(QColor, color);
        QCOMPARE(FixedColors::performanceColor(percent), color);
    }

    // Separators go first, then the start decides: a leading 0 is replaced by +234, a leading 234
    // gains a +, and an existing + is kept. A number starting with another digit gets no prefix.
    void phoneNoFormatter_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("international");
        QTest::newRow("leading zero") << "0803-123 4567"
                                      << "+2348031234567";
        QTest::newRow("234") << "234 803 123 4567"
                             << "+2348031234567";
        QTest::newRow("already +") << "+234-803-123-4567"
                                   << "+2348031234567";
        QTest::newRow("other digit") << "803 123-4567"
                                     << "8031234567";
        QTest::newRow("empty") << ""
                               << "";
    }
    void phoneNoFormatter()
    {
        QFETCH(QString, phone);
        QFETCH(QString, international);
        QCOMPARE(PhoneNoFormatter(phone).internationalize().phone(), international);
    }

    void phoneNoFormatterCleansWhenMade()
    {
        // Cleansing happens in the constructor, before internationalize() is called, so the
        // leading 0 is still there.
        QCOMPARE(PhoneNoFormatter(QStringLiteral("0803 - 1")).phone(), QStringLiteral("08031"));
    }

    void fieldValidator_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("message");
        QTest::newRow("absent") << QVariant() << false << "Please enter a comment";
        // A QVariant holding a null QString is still valid, so this row reaches the validator as
        // an empty string, while the row above reaches it as no value at all.
        QTest::newRow("empty") << QVariant(QString()) << false << "Please enter a comment";
        QTest::newRow("blank is a value") << QVariant(QStringLiteral(" ")) << true << "";
        QTest::newRow("text") << QVariant(QStringLiteral("Good")) << true << "";
    }
    void fieldValidator()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, valid);
        QFETCH(QString, message);
        // An invalid QVariant stands for an absent value and becomes nullopt, since a table column
        // needs one type for both cases.
        const auto response = FieldValidator(value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt)
                                  .required()
                                  .getResponse();
        QCOMPARE(response.valid, valid);
        QCOMPARE(response.message(), message);
    }

    void validatorMessagesJoinWithoutBlank()
    {
        FieldValidator validator(std::nullopt);
        // Each failed rule adds its own message, even a repeated one, and message() joins them
        // with a bare comma.
        QCOMPARE(validator.required().required().getResponse().message(),
                 QStringLiteral("Please enter a comment,Please enter a comment"));
    }

    void subjectIcons_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("icon");
        QTest::newRow("maths") << "Mathematics"
                               << "calculate";
        QTest::newRow("crs") << "CRS"
                             << "church";
        QTest::newRow("two words") << "Fine Art"
                                   << "art_track";
        QTest::newRow("agric") << "Agric Sc"
                               << "agriculture";
        QTest::newRow("rounded book") << "The Life Changer"
                                      << "book";
        // The expected icon is the same as for an unknown subject, unlike "book" two rows earlier.
        QTest::newRow("part of a name") << "English Language"
                                        << "menu_book";
        QTest::newRow("unknown") << "Astronomy"
                                 << "menu_book";
    }
    void subjectIcons()
    {
        QFETCH(QString, subject);
        QFETCH(QString, icon);
        QCOMPARE(SubjectIcons::forSubject(subject), icon);
    }

    void referencesAndDates()
    {
        // While this clock stands still, the time inside the reference and the clock.now() read
        // afterwards are the same millisecond.
        FakeClock clock(QDateTime(QDate(2026, 3, 14), QTime(9, 30, 5)));
        SeededRandom random(7);
        RandomSource::setInstance(&random);
        const QString reference = ::generateReference();
        // The random source is a local object, so it is uninstalled before the first check: a
        // failing QCOMPARE returns at once and would leave the pointer dangling.
        RandomSource::setInstance(nullptr);
        QCOMPARE(reference.left(13), QString::number(clock.now().toMSecsSinceEpoch()));
        // Milliseconds since the epoch take 13 digits for this date, and the random part takes 10,
        // which makes 23. The range checked next keeps that part at ten digits.
        QCOMPARE(reference.size(), 23);
        QVERIFY(reference.mid(13).toLongLong() >= 1000000000LL && reference.mid(13).toLongLong() < 1900000000LL);
        QCOMPARE(currentDateTimeText(), QStringLiteral("2026-03-14 09:30:05"));
        // A date passed in is used instead of the clock, and each part is padded to its full
        // width.
        QCOMPARE(currentDateTimeText(QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5))),
                 QStringLiteral("2025-01-02 03:04:05"));
        QCOMPARE(currentDateTimeText(QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59))),
                 QStringLiteral("2025-12-31 23:59:59"));
    }

    void textAssetExists()
    {
        QTemporaryFile file;
        // QTemporaryFile creates the file and settles its name only on opening, so fileName() is
        // of use only after this.
        QVERIFY(file.open());
        QVERIFY(Assets::textAssetExists(file.fileName()));
        QVERIFY(!Assets::textAssetExists(file.fileName() + QStringLiteral(".missing")));
        QVERIFY(!Assets::textAssetExists(QString()));
        QVERIFY(Assets::textAssetExists(QStringLiteral(":/BrightPath/Core/routes/AppRoot.qml")));

        // An asset path is looked up in the program's asset folder.
        QTemporaryDir assets;
        // QFile does not create missing folders, so the path must exist before the file is opened
        // for writing.
        QVERIFY(QDir(assets.path()).mkpath(QStringLiteral("assets/json")));
        QFile asset(assets.filePath(QStringLiteral("assets/json/list.json")));
        QVERIFY(asset.open(QIODevice::WriteOnly) && asset.write("[]") == 2);
        asset.close();
        useAssetFolder(assets.path());
        QVERIFY(Assets::textAssetExists(QStringLiteral("assets/json/list.json")));
        useAssetFolder(QString());
        // The file is still on disk here, so the result shows that the lookup depends on the asset
        // folder in use.
        QVERIFY(!Assets::textAssetExists(QStringLiteral("assets/json/list.json")));
    }

    void copyToClipboardSaysSo()
    {
        // The spy records only signals sent while it is connected, so it is made before the first
        // copy.
        QSignalSpy spy(&MessageService::instance(), &MessageService::messageRequested);
        Clipboard::copy(QStringLiteral("abc"));
        // Checked before the second copy, which replaces the clipboard's text.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("abc"));
        Clipboard::copy(QStringLiteral("def"), QStringLiteral("Link copied"));
        // The count is checked before spy[0] and spy[1] are read, because indexing past the end of
        // the list is not allowed.
        QCOMPARE(spy.size(), 2);
        const auto first = spy[0][0].toMap();
        QCOMPARE(first.value(QStringLiteral("title")).toString(), QStringLiteral("Notification"));
        QCOMPARE(first.value(QStringLiteral("message")).toString(), QStringLiteral("Text copied"));
        QCOMPARE(first.value(QStringLiteral("durationMs")).toInt(), 1500);
        QCOMPARE(spy[1][0].toMap().value(QStringLiteral("message")).toString(), QStringLiteral("Link copied"));
    }

    void pageMessageActionRunsOnce()
    {
        QSignalSpy spy(&MessageService::instance(), &MessageService::messageRequested);
        int runs = 0;
        // The action captures runs by reference, so it must not be run after this test returns.
        // With an action and no label given, the message is expected to carry "Here" and a
        // duration of 0.
        MessageService::instance().showPage(QStringLiteral("Kindly update your profile with your subjects."),
                                            [&runs] { ++runs; });
        MessageService::instance().showPage(QStringLiteral("Saved"));
        QCOMPARE(spy.size(), 2);
        const auto withAction = spy[0][0].toMap();
        QCOMPARE(withAction.value(QStringLiteral("actionText")).toString(), QStringLiteral("Here"));
        QCOMPARE(withAction.value(QStringLiteral("durationMs")).toInt(), 0);
        const auto plain = spy[1][0].toMap();
        QVERIFY(plain.value(QStringLiteral("actionText")).toString().isEmpty());
        QVERIFY(plain.value(QStringLiteral("durationMs")).toInt() > 0);
        // The id from the signal's map is what ties the message to its action. The second call
        // with the same id must do nothing, which leaves runs at 1.
        MessageService::instance().runAction(withAction.value(QStringLiteral("id")).toInt());
        MessageService::instance().runAction(withAction.value(QStringLiteral("id")).toInt());
        QCOMPARE(runs, 1);
    }
};

// The .moc include that follows is needed because a Q_OBJECT class defined in a .cpp file has its
// meta-object code compiled into that same file.
BP_TEST_MAIN(TestSharedUtilities)
#include "test_shared_utilities.moc"
