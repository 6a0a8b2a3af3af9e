/*
 * Pins down what each partner edition offers: which class a code selects, its texts, links,
 * feature switches and colours. Most tests are table-driven: a _data function lists one row per
 * code, and the test of the same name builds a fresh edition with PartnerParams::make() and
 * compares it with the row. The test of instance() differs, as it works on the process-wide object
 * and the static partner code, so it depends on nothing having called instance() before it. The
 * e-mail test swaps in a seeded random source for its duration.
 */
#include "core/partners/editions.h"
#include "core/partners/partner_params.h"
#include "support/random_source.h"
#include "test_registry.h"

#include <QRegularExpression>
#include <QTest>

class TestPartnerParams : public QObject
{
    Q_OBJECT

private slots:
    // Codes are matched with their case. "brightpath" finds its edition but "Brightpath" does not,
    // while for Northgate it is the upper-case form that counts. A code that matches nothing is no
    // error: it expects the same values as the "tutorella" row.
    void selectsTheEditionByExactCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("partnerCode");
        QTest::newRow("brightpath") << "brightpath"
                                    << "BrightpathParams"
                                    << "Brightpath"
                                    << "brightpath";
        QTest::newRow("Brightpath (capital)") << "Brightpath"
                                              << "TutorellaParams"
                                              << "Tutorella"
                                              << "";
        QTest::newRow("northgate (lower case)") << "northgate"
                                                << "TutorellaParams"
                                                << "Tutorella"
                                                << "";
        QTest::newRow("NORTHGATE") << "NORTHGATE"
                                   << "NorthgateParams"
                                   << "Northgate CBT Practice"
                                   << "NORTHGATE";
        QTest::newRow("velora") << "velora"
                                << "VeloraParams"
                                << "Velora"
                                << "velora";
        QTest::newRow("unknown") << "x"
                                 << "TutorellaParams"
                                 << "Tutorella"
                                 << "";
        QTest::newRow("tutorella") << "tutorella"
                                   << "TutorellaParams"
                                   << "Tutorella"
                                   << "";
        QTest::newRow("orvaneacademy") << "orvaneacademy"
                                       << "OrvaneParams"
                                       << "Orvaneacademy"
                                       << "orvaneacademy";
        QTest::newRow("zentri") << "zentri"
                                << "ZentriParams"
                                << "Zentri"
                                << "zentri";
        QTest::newRow("calyxo") << "calyxo"
                                << "CalyxoParams"
                                << "Calyxo"
                                << "calyxo";
        QTest::newRow("pemberly") << "pemberly"
                                  << "PemberlyParams"
                                  << "Pemberly"
                                  << "pemberly";
    }

    void selectsTheEditionByExactCode()
    {
        QFETCH(QString, code);
        QFETCH(QString, className);
        QFETCH(QString, displayName);
        QFETCH(QString, partnerCode);
        const auto edition = PartnerParams::make(code);
        // make() hands back a pointer through which the real class can't be seen, so the
        // meta-object is asked for the name of the class actually built. This works only while
        // each edition class declares Q_OBJECT; otherwise the name of its nearest base with that
        // macro would come back.
        QCOMPARE(QString::fromLatin1(edition->metaObject()->className()), className);
        QCOMPARE(edition->displayName(), displayName);
        QCOMPARE(edition->partnerCode(), partnerCode);
    }

    void editionValuesAndEmptyLinks_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("country");
        QTest::addColumn<bool>("forum");
        QTest::addColumn<bool>("tutors");
        QTest::addColumn<QString>("logo");
        // Names the links an edition leaves empty. The names must be spelled as in the links list
        // of the test, since an unknown name here would match nothing and go unnoticed.
        QTest::addColumn<QStringList>("emptyLinks");
        QTest::newRow("default") << "tutorella"
                                 << "Nigeria" << true << true << "logo_tutorella.png" << QStringList {};
        // Row names are just labels for the test log; the code column is what reaches make(). This
        // row, "lumora", therefore tests the "brightpath" edition, whose logo file carries the
        // other name.
        QTest::newRow("lumora") << "brightpath"
                                << "Nigeria" << false << false << "logo_lumora.png"
                                << QStringList { "instagram", "twitter", "youtube" };
        QTest::newRow("velora") << "velora"
                                << "Kenya" << false << true << "logo_velora.png" << QStringList {};
        QTest::newRow("orvane") << "orvaneacademy"
                                << "Nigeria" << true << false << "logo_orvane.png"
                                << QStringList { "instagram", "twitter" };
        QTest::newRow("zentri") << "zentri"
                                << "Nigeria" << true << false << "logo_zentri.png"
                                << QStringList { "privacy", "instagram", "twitter", "youtube" };
        QTest::newRow("calyxo") << "calyxo"
                                << "Nigeria" << true << false << "logo_calyxo.png"
                                << QStringList { "facebook", "instagram", "twitter", "youtube" };
        QTest::newRow("pemberly") << "pemberly"
                                  << "Nigeria" << true << false << "logo_pemberly.png"
                                  << QStringList { "facebook", "instagram", "twitter", "youtube" };
        QTest::newRow("northgate") << "NORTHGATE"
                                   << "Nigeria" << true << false << "logo_northgate.png"
                                   << QStringList { "instagram", "twitter", "youtube" };
    }

    void editionValuesAndEmptyLinks()
    {
        QFETCH(QString, code);
        QFETCH(QString, country);
        QFETCH(bool, forum);
        QFETCH(bool, tutors);
        QFETCH(QString, logo);
        QFETCH(QStringList, emptyLinks);
        const auto e = PartnerParams::make(code);
        QCOMPARE(e->country(), country);
        QCOMPARE(e->forumEnabled(), forum);
        QCOMPARE(e->tutorsEnabled(), tutors);
        // The table holds the bare file name, while logo() returns it with its folder.
        QCOMPARE(e->logo(), QStringLiteral("assets/images/partners/") + logo);
        const QList<std::pair<QString, QString>> links {
            { "privacy", e->privacyPolicyUrl() }, { "facebook", e->facebookUrl() }, { "instagram", e->instagramUrl() },
            { "twitter", e->twitterUrl() },       { "youtube", e->youtubeUrl() },
        };
        // Checks both directions: a listed link must be empty and an unlisted one must be filled.
        // For "brightpath" that means empty instagram, twitter and youtube, but a set privacy and
        // facebook link.
        for (const auto &[name, url] : links)
            QVERIFY2(url.isEmpty() == emptyLinks.contains(name), qPrintable(name + " = " + url));
        QVERIFY(!e->phone().isEmpty());
        QVERIFY(!e->email().isEmpty());
        // An empty string gives an invalid QUrl and a bare host name a relative one, so the
        // website must be written with its scheme.
        QVERIFY(QUrl(e->website()).isValid() && !QUrl(e->website()).isRelative());
        // Only the shipped edition links syllabus pages, for exam contents 1 and 3.
        if (code == QLatin1String("brightpath"))
            QCOMPARE(e->syllabusUrls().keys(), (QList<int> { 1, 3 }));
        else
            QVERIFY(e->syllabusUrls().isEmpty());
    }

    void colourTable_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("colours"); // primary 50..900, secondary 50/500, accent 50..700
        // Each row needs 16 colours: nine primary (50, 100, 200, 300, 500 to 900, with no 400),
        // two secondary and five accent (50, 200, 500, 600, 700). The adjacent literals are joined
        // before split(), so the blank at the end of the first one matters: without it
        // "#004D3F#FBEAEA" would be one entry and the row would have 15.
        QTest::newRow("tutorella") << "tutorella"
                                   << QString("#E0F2F1 #B2DFDB #80CBC3 #4DB6AB #009687 #00897A #00796A #00695B #004D3F "
                                              "#FBEAEA #C12426 #FFF3E2 #FFCD88 #FF9B28 #FA8F26 #F48023")
                                          .split(' ');
        QTest::newRow("brightpath") << "brightpath"
                                    << QString("#B2E3FD #7FD1FC #4CBFF9 #24B1F8 #0596E6 #0A83D2 #0872BE #0A529B "
                                               "#07417A #FBEAEA #C12426 #FFF3E2 #FFCD88 #FF9B28 #FA8F26 #F48023")
                                           .split(' ');
        QTest::newRow("velora") << "velora"
                                << QString("#F4EDFB #E6D4F6 #CCA1EB #B06ADF #8615CA #7010AF #5F0D94 #4E0A79 #3D085E "
                                           "#EAF7F7 #008080 #FFF1E6 #FFBE99 #FF5C00 #CC4B00 #B34200")
                                       .split(' ');
        QTest::newRow("orvaneacademy") << "orvaneacademy"
                                       << QString("#E6F6E9 #C3E7C9 #9CD8A7 #72CA84 #27B34F #1DA346 #0D913A #00802F "
                                                  "#00611B #FBEAEA #C12426 #F7E5F0 #DD94C3 #B3278B #A62286 #951A7F")
                                              .split(' ');
        // Expects the same 16 colours as the "tutorella" row, so a change to one palette doesn't
        // carry over to the other row by itself.
        QTest::newRow("zentri") << "zentri"
                                << QString("#E0F2F1 #B2DFDB #80CBC3 #4DB6AB #009687 #00897A #00796A #00695B #004D3F "
                                           "#FBEAEA #C12426 #FFF3E2 #FFCD88 #FF9B28 #FA8F26 #F48023")
                                       .split(' ');
        // Primary 500 and 600 are both expected as #0094D9, so this row has 16 entries but fewer
        // distinct colours.
        QTest::newRow("calyxo") << "calyxo"
                                << QString("#E0F4FC #B2E3F8 #7FD0F3 #4EBDEE #0094D9 #0094D9 #0082C5 #0071B2 #005190 "
                                           "#DEF9F3 #00C18F #FCE9E6 #FFAC8D #FF590F #F5530A #E74C04")
                                       .split(' ');
        QTest::newRow("pemberly") << "pemberly"
                                  << QString("#B2E3FD #7FD1FC #4CBFF9 #24B1F8 #0596E6 #0A83D2 #0872BE #0A529B #07417A "
                                             "#FBEAEA #C12426 #FFF3E2 #FFCD88 #FF9B28 #FA8F26 #F48023")
                                         .split(' ');
        QTest::newRow("NORTHGATE") << "NORTHGATE"
                                   << QString("#E3F2FD #BBDEFB #90CAF9 #64B5F6 #2196F3 #1E88E5 #1976D2 #1565C0 #0D47A1 "
                                              "#F1F8E9 #8BC34A #FFEBEE #EF9A9A #F44336 #E53935 #D32F2F")
                                          .split(' ');
    }

    void colourTable()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, colours);
        const auto e = PartnerParams::make(code);
        // The order must match the columns of the table, since colours are compared by index
        // alone: entry 4 is primary500, entry 9 secondary50 and entry 11 accent50. For
        // "brightpath" entry 4 is #0596E6.
        const QList<QColor> actual {
            e->primary50(),  e->primary100(), e->primary200(), e->primary300(),  e->primary500(),   e->primary600(),
            e->primary700(), e->primary800(), e->primary900(), e->secondary50(), e->secondary500(), e->accent50(),
            e->accent200(),  e->accent500(),  e->accent600(),  e->accent700(),
        };
        // Guards the loop: QCOMPARE leaves the function on a mismatch, so a row that is too short
        // is never indexed past its end.
        QCOMPARE(actual.size(), colours.size());
        for (qsizetype i = 0; i < actual.size(); ++i) {
            // name() writes lower-case hex digits and the table upper-case ones. HexRgb also drops
            // the alpha channel, so a translucent colour would pass here and is caught by the next
            // check.
            QCOMPARE(actual[i].name(QColor::HexRgb).toUpper(), colours[i]);
            QCOMPARE(actual[i].alpha(), 255);
        }
    }

    void instanceIsMadeOnceAndIsTutorellaReadsTheCodeNow()
    {
        const QString saved = PartnerParams::_partner;
        PartnerParams::_partner = QStringLiteral("velora");
        // The edition is built from the code set just above, which holds only if this is the first
        // call of instance() in the process. The other tests here use make(), and a new one that
        // calls instance() earlier would fix another edition and break this test.
        PartnerParams &first = PartnerParams::instance();
        QCOMPARE(first.displayName(), QStringLiteral("Velora"));
        QVERIFY(!PartnerParams::isTutorella());
        PartnerParams::_partner = QStringLiteral("tutorella");
        // Comparing addresses shows that the changed code didn't lead to a new object; the name
        // then shows that the old one wasn't altered either.
        QCOMPARE(&PartnerParams::instance(), &first);
        QCOMPARE(PartnerParams::instance().displayName(), QStringLiteral("Velora"));
        // Here the changed code does count: isTutorella() now says true although instance() is
        // still the Velora edition, so the two can disagree once the code changes.
        QVERIFY(PartnerParams::isTutorella());
        // This puts back only the code. The object made above stays for the rest of the process.
        PartnerParams::_partner = saved;
    }

    void titleIsTheDisplayNameAndTheYear()
    {
        // The expected text holds the year as a literal, so it has to change together with the
        // year title() uses.
        QCOMPARE(PartnerParams::make("NORTHGATE")->title(), QStringLiteral("Northgate CBT Practice 2027"));
    }

    void generateEmailHasTenDigitsAndTheSiteHostWithoutWww()
    {
        // A fixed seed makes the 200 addresses the same in each run, so a failure can be repeated.
        SeededRandom random(7);
        RandomSource::setInstance(&random);
        const auto e = PartnerParams::make("brightpath");
        QVERIFY(QUrl(e->website()).host().startsWith(QLatin1String("www.")));
        const QString host = QUrl(e->website()).host().mid(4);
        // The host is escaped because its dots would otherwise match any character, and the
        // anchors rule out extra text on either side.
        const QRegularExpression shape(QStringLiteral("^1\\d{9}@") + QRegularExpression::escape(host) + "$");
        for (int i = 0; i < 200; ++i) {
            const QString email = e->generateEmail();
            QVERIFY2(shape.match(email).hasMatch(), qPrintable(email));
            // Tighter than the pattern, which would also accept 1950000000: the second digit may
            // be at most 8.
            const qint64 n = email.section('@', 0, 0).toLongLong();
            QVERIFY(n >= 1000000000 && n <= 1899999999);
        }
        // random is a local object, so the global pointer to it must be cleared before the
        // function returns.
        RandomSource::setInstance(nullptr);
    }
};

BP_TEST_GUILESS_MAIN(TestPartnerParams)
#include "test_partner_params.moc"
