/*
 * Pins the modes, scoring, answer judging and result texts of the game as exact values, with
 * elapsed times passed in as plain numbers. Apart from the check of the modes, each test is a
 * pair: Qt Test calls the _data function to fill a table, then runs the function of the same name
 * once per row. Inputs are read with QFETCH, and expected values are mostly compared through
 * QTEST, which looks up the column by name. The tests share no fields, so none depends on another
 * having run first.
 */
#include "games/speed_cbt_challenge/speed_challenge_models.h"
#include "games/speed_cbt_challenge/speed_challenge_scoring_service.h"
#include "speed_challenge_fixture.h"
#include "test_registry.h"

#include <QTest>

// The Speed CBT Challenge's rules on their own: the points of an answer, the judging of an option
// letter (with the letter the answer cards show as right), and the words of a finished run.
class TestSpeedChallengeRules : public QObject
{
    Q_OBJECT

private slots:
    void modes()
    {
        QStringList ids;
        QList<int> perQuestion;
        // Both lists are filled in the order all() returns, so reordering the modes fails the test
        // just as changing a pace does.
        for (const SpeedChallengeMode &mode : SpeedChallengeMode::all()) {
            ids << mode.id;
            perQuestion << mode.secondsPerQuestion();
        }
        // The extra parentheses keep the macro from splitting the braced list at its commas.
        QCOMPARE(ids, (QStringList { "quick_sprint", "smart_race", "exam_rush" }));
        QCOMPARE(perQuestion, (QList<int> { 18, 21, 24 }));
        // An unknown id must give a result that tests false, not fall back to some default mode.
        QVERIFY(!SpeedChallengeMode::byId(QStringLiteral("marathon")));
    }

    void scoreAnswer_data()
    {
        // Each row below has to stream its values in this column order and with these types; the
        // names must match those used by QFETCH and QTEST.
        QTest::addColumn<int>("perQuestion");
        QTest::addColumn<int>("streak");
        QTest::addColumn<int>("best");
        QTest::addColumn<bool>("correct");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("newStreak");
        QTest::addColumn<int>("newBest");
        QTest::addColumn<QString>("feedback");
        // Quick Sprint: 18 s a question; a quarter is 4.5 s, a half 9 s.
        QTest::newRow("first right after 4 s") << 18 << 0 << 0 << true << 4 << 150 << 1 << 1 << "Nice speed!";
        QTest::newRow("first right after 5 s") << 18 << 0 << 0 << true << 5 << 130 << 1 << 1 << "Correct!";
        QTest::newRow("first right after 9 s: still half") << 18 << 0 << 0 << true << 9 << 130 << 1 << 1 << "Correct!";
        // With the streak held at 1, the rows give 150, 130 and 110 points, so pace is worth 40,
        // 20 or nothing extra.
        QTest::newRow("first right after 10 s") << 18 << 0 << 0 << true << 10 << 110 << 1 << 1 << "Correct!";
        // The streak passed in is the one before this answer: 2 becomes 3. The 180 points are the
        // 150 of a quick answer plus 30, and the streak replaces the speed in the feedback.
        QTest::newRow("streak 3 after 4 s") << 18 << 2 << 2 << true << 4 << 180 << 3 << 3 << "3 Streak!";
        // A streak of 4 changes the words but not the points: 110, the same as a slow first right
        // answer.
        QTest::newRow("streak 4 after 12 s") << 18 << 3 << 3 << true << 12 << 110 << 4 << 4 << "4 Streak!";
        // At 12 s no pace bonus applies, so what exceeds 110 comes from the streak: 70 here, 30 at
        // 6 and 150 at 10.
        QTest::newRow("streak 5") << 18 << 4 << 4 << true << 12 << 180 << 5 << 5 << "On Fire!";
        QTest::newRow("streak 6") << 18 << 5 << 5 << true << 12 << 140 << 6 << 6 << "On Fire!";
        QTest::newRow("streak 10") << 18 << 9 << 9 << true << 12 << 260 << 10 << 10 << "Speed Genius!";
        // 15 pays the same 70 extra as 5, and 20 the same 150 as 10, while the feedback stays at
        // its highest wording.
        QTest::newRow("streak 15") << 18 << 14 << 14 << true << 12 << 180 << 15 << 15 << "Speed Genius!";
        QTest::newRow("streak 20") << 18 << 19 << 19 << true << 12 << 260 << 20 << 20 << "Speed Genius!";
        QTest::newRow("a new streak under the best keeps the best")
            << 18 << 1 << 7 << true << 2 << 150 << 2 << 7 << "Nice speed!";
        // The quarter is inclusive and follows the mode: 24 / 4 = 6, so exactly 6 s still earns
        // the full 150.
        QTest::newRow("Exam Rush: 6 s is a quarter") << 24 << 0 << 0 << true << 6 << 150 << 1 << 1 << "Nice speed!";
        // A wrong answer costs 20 points even when given quickly. It resets the streak to 0 but
        // leaves the best at 8.
        QTest::newRow("wrong") << 18 << 6 << 8 << false << 3 << -20 << 0 << 8 << "Not quite!";
    }
    void scoreAnswer()
    {
        QFETCH(int, perQuestion);
        QFETCH(int, streak);
        QFETCH(int, best);
        QFETCH(bool, correct);
        QFETCH(int, seconds);
        const SpeedChallengeScoreEvent event =
            SpeedChallengeScoringService().scoreAnswer(perQuestion, streak, best, correct, seconds);
        QTEST(event.points, "points");
        QTEST(event.streak, "newStreak");
        QTEST(event.bestStreak, "newBest");
        QTEST(event.feedback, "feedback");
    }

    // Which letters are judged right, and the letter the cards show green.
    void judging_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("right"); // the letters judged right, in order
        // Equals the right letter when there is one; otherwise the card falls back to the answer
        // text in its normalized form.
        QTest::addColumn<QString>("cardLetter");
        const QStringList plain { "Lagos", "Abuja", "Kano", "Ibadan" };
        QTest::newRow("lower-case letter") << "b" << plain << "B"
                                           << "B";
        QTest::newRow("letter in a paragraph with spaces") << "<p> B </p>" << plain << "B"
                                                           << "B";
        // Answer and option both reduce to THE RIVER NIGER once tags, the line break, repeated
        // spaces and case are out of the way.
        QTest::newRow("option C's text, other tags and case")
            << "<strong>the  river\n NIGER</strong>"
            << QStringList { "Benue", "Kaduna", "<p>The River <em>Niger</em></p>", "Ogun" } << "C"
            << "C";
        QTest::newRow("option D's text") << "Ibadan" << plain << "D"
                                         << "D";
        QTest::newRow("no match: right for no letter") << "Jos" << plain << ""
                                                       << "JOS";
        QTest::newRow("letter E with an option E") << "e" << (plain + QStringList { "Enugu" }) << "E"
                                                   << "E";
        // A fifth entry holding only spaces must not make E a valid letter.
        QTest::newRow("option E of spaces is no option") << "Enugu" << (plain + QStringList { "   " }) << ""
                                                         << "ENUGU";
        // Blank answer and blank options would be equal as text, so without a rule against it
        // every letter would be judged right.
        QTest::newRow("blank answer is right for nothing") << "  " << QStringList { "", "", "", "" } << ""
                                                           << "";
    }
    void judging()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, options);
        QFETCH(QString, right);
        const Question question = speedQuestion(1, 1, QStringLiteral("Which city?"), answer, options);
        // Collects the accepted capitals in alphabetical order, so an extra right letter fails the
        // comparison as surely as a missing one.
        QString judgedRight;
        for (const QString letter : { "A", "B", "C", "D", "E", "a", "c" }) {
            // The second condition keeps accepted lower-case letters out of the string, which
            // would otherwise read "Cc" for option C.
            if (SpeedChallengeAnswers::isCorrect(question, letter) && letter == letter.toUpper())
                judgedRight += letter;
        }
        QCOMPARE(judgedRight, right);
        // The lower-case letter is judged as its capital.
        QCOMPARE(SpeedChallengeAnswers::isCorrect(question, QStringLiteral("c")), right.contains(QLatin1Char('C')));
        QTEST(SpeedChallengeAnswers::correctLetter(question), "cardLetter");
    }

    void normalize_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("normalised");
        // The spaces are trimmed, but a lone angle bracket survives: it can be a real answer in
        // mathematics and must not be taken for markup.
        QTest::newRow("one character is kept as it is") << " < "
                                                        << "<";
        // The tab counts as a space, the ends are trimmed and letters become capitals.
        QTest::newRow("tags go, spaces fold") << "<p>  2x +\t<b>1</b> </p>"
                                              << "2X + 1";
        QTest::newRow("empty") << ""
                               << "";
    }
    void normalize()
    {
        QFETCH(QString, text);
        QTEST(SpeedChallengeAnswers::normalize(text), "normalised");
    }

    // The title and message of a run (Quick Sprint: 18 s a question, 0.75 of it is 13.5 s).
    void runWords_data()
    {
        QTest::addColumn<double>("accuracy");
        QTest::addColumn<double>("average");
        QTest::addColumn<int>("best");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("excellent") << 90.0 << 13.5 << 5 << "Speed Genius"
                                   << "You are exam-ready! Your speed and accuracy are impressive.";
        // 13.6 s is just over the 13.5 s limit, so 90 percent accuracy alone does not earn the top
        // title.
        QTest::newRow("accurate but too slow for excellent") << 90.0 << 13.6 << 2 << "Exam Warrior"
                                                             << "Great job. You are building solid CBT speed.";
        // 18.5 s exceeds the 18 s pace, and the advice on speed comes before praise for the streak
        // of 9.
        QTest::newRow("accurate and slower than the pace") << 70.0 << 18.5 << 9 << "Exam Warrior"
                                                           << "Your accuracy is strong, but your speed can improve.";
        // A best streak of 6 would qualify for the streak message, but the warning about speed
        // without accuracy takes precedence.
        QTest::newRow("fast but inaccurate")
            << 60.0 << 5.0 << 6 << "Smart Sprinter"
            << "You were fast but missed too many questions. Slow down slightly and focus on accuracy.";
        // 15 s is slower than 13.5 s, so the run does not count as fast and the streak message
        // gets its turn.
        QTest::newRow("streak of 5 at a steady pace") << 60.0 << 15.0 << 5 << "Smart Sprinter"
                                                      << "Your streak shows good concentration. Keep practicing.";
        QTest::newRow("fair") << 50.0 << 15.0 << 2 << "Smart Sprinter"
                              << "You are improving. Focus on accuracy while keeping your speed steady.";
        QTest::newRow("needs practice") << 30.0 << 16.0 << 1 << "Rising Scholar"
                                        << "Keep practicing. Speed improves when your confidence grows.";
        // An average of 0 s counts as fast, so an unanswered run gets the same message as a hasty
        // one.
        QTest::newRow("nothing answered")
            << 0.0 << 0.0 << 0 << "Rising Scholar"
            << "You were fast but missed too many questions. Slow down slightly and focus on accuracy.";
    }
    void runWords()
    {
        QFETCH(double, accuracy);
        QFETCH(double, average);
        QFETCH(int, best);
        const SpeedChallengeScoringService scoring;
        // The label links the two texts: the title is looked up from it, and the message takes it
        // along with the raw figures.
        const QString label = scoring.labelFor(accuracy, average, 18, best);
        QTEST(scoring.titleFor(label), "title");
        QTEST(scoring.messageFor(best, label, 18, accuracy, average), "message");
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included after it.
BP_TEST_GUILESS_MAIN(TestSpeedChallengeRules)
#include "test_speed_challenge_rules.moc"
