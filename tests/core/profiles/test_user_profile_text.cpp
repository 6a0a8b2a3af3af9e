/*
 * Checks the plain text and value functions behind the profile views, with no page and no event
 * loop to wait for. The data-driven tests pair inputs with expected text for initials, fallback,
 * title case and subject count, and the detail rows then show those rules applied together to one
 * User. The remaining tests pin the choice lists offered by the forms and the round trip of a User
 * through a QVariant page argument.
 */
#include "core/profiles/countries.h"
#include "core/profiles/user_profile_text.h"
#include "model/learner/user.h"
#include "test_metatypes.h"
#include "test_registry.h"

#include <QSet>
#include <QTest>

// How the profile views write a learner: initials, "Not provided", title case, the subject count
// and the detail rows.
class TestUserProfileText : public QObject
{
    Q_OBJECT

private slots:
    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        // A name with no letters to take from, whether empty or made only of blanks, gives "U"
        // instead of an empty avatar text.
        QTest::newRow("empty") << ""
                               << "U";
        QTest::newRow("blanks only") << " \t  \n "
                                     << "U";
        QTest::newRow("one word") << "ada"
                                  << "A";
        QTest::newRow("two words, extra blanks") << "  ada    obi  "
                                                 << "AO";
        // Only the first and last words count, so chinedu emeka okafor gives CO and not CE. Tabs
        // separate words just as spaces do.
        QTest::newRow("three words, extra blanks") << " chinedu\t emeka   okafor "
                                                   << "CO";
        QTest::newRow("already upper case") << "BOLA TINUBU"
                                            << "BT";
        // "e" followed by a combining acute accent is one character, kept whole.
        QTest::newRow("combining accent") << QStringLiteral("e\u0301mile zola") << QStringLiteral("E\u0301Z");
        // Here the accented letter is a single code point, and the name is one word, so one
        // initial comes back in upper case.
        QTest::newRow("precomposed accent") << QStringLiteral("\u00e9mile") << QStringLiteral("\u00c9");
        // This emoji lies outside the basic plane and takes two UTF-16 units, so cutting after one
        // QChar would leave half a surrogate pair.
        QTest::newRow("emoji") << QStringLiteral("\U0001F600 grin") << QStringLiteral("\U0001F600G");
        // The thumb and its skin tone are two code points that form one visible character; both
        // must be kept.
        QTest::newRow("emoji with skin tone")
            << QStringLiteral("\U0001F44D\U0001F3FD") << QStringLiteral("\U0001F44D\U0001F3FD");
        // A flag is a pair of regional indicators. Taking only the first code point would show a
        // lone letter symbol instead of the flag.
        QTest::newRow("flag") << QStringLiteral("\U0001F1F3\U0001F1EC Lagos")
                              << QStringLiteral("\U0001F1F3\U0001F1ECL");
        // Three emoji held together by two zero-width joiners form one character, so the whole
        // sequence precedes the H of "home".
        QTest::newRow("family emoji joined") << QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467 home")
                                             << QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467H");
    }

    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QCOMPARE(UserProfileText::initials(name), initials);
    }

    void titleCaseAndFallback_data()
    {
        QTest::addColumn<std::optional<QString>>("value");
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<QString>("titleCase");
        // The two expected columns differ on purpose: fallback keeps the inner text as it is,
        // while titleCase turns hyphens into spaces and capitalises each word.
        QTest::newRow("tutorial-center") << std::optional<QString>("tutorial-center") << "tutorial-center"
                                         << "Tutorial Center";
        QTest::newRow("cybercafe-owner") << std::optional<QString>("cybercafe-owner") << "cybercafe-owner"
                                         << "Cybercafe Owner";
        QTest::newRow("one word") << std::optional<QString>("student") << "student"
                                  << "Student";
        // Title case also lowers the letters after the first, so FEMALE becomes Female; fallback
        // leaves the case alone.
        QTest::newRow("shouting") << std::optional<QString>("FEMALE") << "FEMALE"
                                  << "Female";
        // Both functions trim the ends, which makes "  male  " come out as "male" and "Male".
        QTest::newRow("surrounding blanks") << std::optional<QString>("  male  ") << "male"
                                            << "Male";
        // The empty part between the two hyphens is dropped, so title case has one space between A
        // and B, not two.
        QTest::newRow("doubled hyphen") << std::optional<QString>("a--b") << "a--b"
                                        << "A B";
        // Blank, empty and absent values are treated alike, and both functions answer "Not
        // provided".
        QTest::newRow("blanks") << std::optional<QString>("   ") << "Not provided"
                                << "Not provided";
        QTest::newRow("empty") << std::optional<QString>("") << "Not provided"
                               << "Not provided";
        QTest::newRow("absent") << std::optional<QString>() << "Not provided"
                                << "Not provided";
        // A hyphen is not blank, so fallback returns it. Title case has no word left once the
        // hyphen is taken out and gives an empty string, not "Not provided".
        QTest::newRow("a lone hyphen") << std::optional<QString>("-") << "-"
                                       << "";
    }

    void titleCaseAndFallback()
    {
        QFETCH(std::optional<QString>, value);
        QFETCH(QString, fallback);
        QFETCH(QString, titleCase);
        QCOMPARE(UserProfileText::fallback(value), fallback);
        QCOMPARE(UserProfileText::titleCase(value), titleCase);
    }

    void subjectCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        // The singular is for exactly one; zero takes the plural like the larger counts.
        QTest::newRow("none") << 0 << "0 subjects";
        QTest::newRow("one") << 1 << "1 subject";
        QTest::newRow("two") << 2 << "2 subjects";
        QTest::newRow("eleven") << 11 << "11 subjects";
    }

    void subjectCount()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        QCOMPARE(UserProfileText::subjectCount(count), text);
    }

    void detailRowsFollowTheRules()
    {
        // The constructor takes name, phone number and username in that order, as the expected
        // rows below confirm.
        User user(QStringLiteral("Ada Obi"), QStringLiteral("0803"), QStringLiteral("ada"));
        user.email = QStringLiteral("  ");
        user.type = QStringLiteral("tutorial-center");
        user.gender = std::nullopt;
        user.country = QStringLiteral("Ghana");

        // Joining label and value lets one list comparison check the order, the labels and the
        // values together, and a failure shows the entry that differs.
        auto labelsAndValues = [](const QList<UserProfileDto> &rows) {
            QStringList out;
            for (const UserProfileDto &row : rows)
                out << row.label + QLatin1Char('=') + row.value;
            return out;
        };
        // Without subjects there are seven rows: the Subjects row is left out, while the blank
        // email and the absent gender keep theirs with "Not provided".
        QCOMPARE(labelsAndValues(UserProfileText::getUserDetails(user, {})),
                 (QStringList { "Full name=Ada Obi", "Username=ada", "Phone number=0803", "Email address=Not provided",
                                "Account type=Tutorial Center", "Gender=Not provided", "Country=Ghana" }));
        const SubjectChoices subjects { { "1", "English" }, { "7", "Physics" } };
        // The subjects row goes between Gender and Country, and shows the names joined by a comma
        // and a space, without their ids.
        QCOMPARE(labelsAndValues(UserProfileText::getUserDetails(user, subjects)),
                 (QStringList { "Full name=Ada Obi", "Username=ada", "Phone number=0803", "Email address=Not provided",
                                "Account type=Tutorial Center", "Gender=Not provided", "Subjects=English, Physics",
                                "Country=Ghana" }));
    }

    void theFormsOfferTheListedChoices()
    {
        const QStringList &names = countries();
        QCOMPARE(names.size(), 241);
        // Nigeria leads the list out of alphabetical order; the alphabet starts with the second
        // entry.
        QCOMPARE(names.first(), QStringLiteral("Nigeria"));
        QCOMPARE(names.at(1), QStringLiteral("Afghanistan"));
        QCOMPARE(names.last(), QStringLiteral("Zimbabwe"));
        QVERIFY(names.contains(QStringLiteral("Sqo Tome and Principe")));
        QVERIFY(names.contains(QStringLiteral("Cote d'Ivoire")));
        // A set drops repeats, so an equal size proves that no country is listed twice.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 241);
        // Alphabetical after Nigeria, except where the list keeps its own order.
        QCOMPARE(names.indexOf(QStringLiteral("Tuvalu")) + 1, names.indexOf(QStringLiteral("Virgin Islands")));

        const QVariantList types = UserProfileText::accountTypeItems();
        QCOMPARE(types.size(), 9);
        QCOMPARE(types.at(2).toMap().value("value").toString(), QStringLiteral("cybercafe-owner"));
        // These labels only raise the first letter and keep the hyphen, unlike titleCase, which
        // would give "Cybercafe Owner". The value stays in the lower-case form that a user's type
        // holds.
        QCOMPARE(types.at(2).toMap().value("label").toString(), QStringLiteral("Cybercafe-owner"));
        QCOMPARE(types.last().toMap().value("value").toString(), QStringLiteral("others"));
        const QVariantList genders = UserProfileText::genderItems();
        QCOMPARE(genders.size(), 2);
        QCOMPARE(genders.at(1).toMap().value("label").toString(), QStringLiteral("Female"));
    }

    void aUserTravelsAsAPageArgument()
    {
        User user(QStringLiteral("Ada"), QStringLiteral("0803"), QStringLiteral("ada"));
        user.localUserId = QStringLiteral("usr_a");
        user.id = 42;
        // Packs the user into a page argument and unpacks it again; the optional is empty when the
        // argument holds no user.
        const std::optional<User> back = userFromArgument(userArgument(user));
        QVERIFY(back);
        QCOMPARE(back->localUserId, user.localUserId);
        QCOMPARE(back->id, user.id);
        // A shared pointer to a User is accepted as well. A null pointer, an empty variant and a
        // variant of another type each give no user, instead of a default one that a page could
        // mistake for a real learner.
        QVERIFY(userFromArgument(QVariant::fromValue(std::make_shared<User>(user))));
        QVERIFY(!userFromArgument(QVariant::fromValue(std::shared_ptr<User>())));
        QVERIFY(!userFromArgument(QVariant()));
        QVERIFY(!userFromArgument(QVariant(QStringLiteral("Ada"))));
    }
};

BP_TEST_GUILESS_MAIN(TestUserProfileText)
#include "test_user_profile_text.moc"
