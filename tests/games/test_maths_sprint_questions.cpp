/*
 * Checks the maths question generator and the answer checker, mostly through QTest tables.
 * Scripted random draws go into the generator, and the finished question is compared field by
 * field. A static helper of the generator then supplies the accepted forms for the checker tests,
 * so both sides work from the same lists. A seeded loop joins the two by handing generated answers
 * back to the checker. The random source is a shared static instance, so the seeded tests install
 * theirs before generating and take it out afterwards.
 */
#include "fake_time.h"
#include "scripted_random.h"
#include "games/maths_sprint/maths_sprint_answer_checker.h"
#include "games/maths_sprint/maths_sprint_question_generator.h"
#include "test_registry.h"

#include <QTest>

using Draws = QList<qint64>;
using Type = MathsSprintAnswerType;
// The tables below keep the answer type in a column, and QTest stores column values by meta-type.
// The macro has to stand at global scope, before the type is first used in addColumn or QFETCH.
Q_DECLARE_METATYPE(MathsSprintAnswerType)

class TestMathsSprintQuestions : public QObject
{
    Q_OBJECT

    static MathsSprintDifficulty level(const QString &id) { return *MathsSprintTables::difficulty(id); }

private slots:
    // Each row scripts the draws in the order the category makes them; the scripted source also
    // fails a draw outside the range the generator should ask for.
    void generate_data()
    {
        // QTest matches streamed values to columns by position and type, so a new column means a
        // new value at the same place in each row.
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("difficulty");
        QTest::addColumn<Draws>("draws");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("accepted");
        QTest::addColumn<Type>("type");
        QTest::addColumn<QString>("explanation");

        // The first arithmetic draw picks the operation: 0 adds, 1 subtracts, 2 multiplies and 3
        // divides. The next two draws make the numbers.
        QTest::newRow("arithmetic easy: addition") << "arithmetic"
                                                   << "easy" << Draws { 0, 37, 25 } << "37 + 25"
                                                   << "62" << QStringList { "62" } << Type::Number << "37 + 25 = 62.";
        // The closest pair, 299 under 300, still leaves a positive answer of 1.
        QTest::newRow("arithmetic medium: subtraction below the first number")
            << "arithmetic"
            << "medium" << Draws { 1, 300, 299 } << "300 - 299"
            << "1" << QStringList { "1" } << Type::Number << "300 - 299 = 1.";
        // The text must hold a plain letter x, not a multiplication sign, because the comparison
        // is by exact string.
        QTest::newRow("arithmetic hard: the letter x")
            << "arithmetic"
            << "hard" << Draws { 2, 35, 12 } << "35 x 12"
            << "420" << QStringList { "420" } << Type::Number << "35 x 12 = 420.";
        // Division draws the divisor and the quotient, and the dividend is their product: 7 and 9
        // give 7 x 9 = 63. The question therefore divides evenly and the answer is the last draw.
        QTest::newRow("arithmetic easy: division gives the quotient")
            << "arithmetic"
            << "easy" << Draws { 3, 7, 9 } << "63 / 7"
            << "9" << QStringList { "9" } << Type::Number << "63 / 7 = 9.";
        // generate() builds a bare category for this id. The generator must fall back to
        // arithmetic, and the question must carry the arithmetic category rather than the one
        // passed in.
        QTest::newRow("an unknown category makes arithmetic")
            << "geometry"
            << "hard" << Draws { 0, 1200, 600 } << "1200 + 600"
            << "1800" << QStringList { "1800" } << Type::Number << "1200 + 600 = 1800.";

        // After the kind (0 adds) come the shared denominator and the two numerators. The decimal
        // 5 / 8 = 0.625 is accepted next to the fraction.
        QTest::newRow("fractions easy: sum kept as a fraction with its decimal")
            << "fractions"
            << "easy" << Draws { 0, 8, 3, 2 } << "3/8 + 2/8"
            << "5/8" << QStringList { "5/8", "0.625" } << Type::Fraction
            << "Same denominator: 3 + 2 = 5, so the answer is 5/8.";
        // A sum above one stays an improper fraction; 7/5 is not turned into a mixed number.
        QTest::newRow("fractions medium: improper sum") << "fractions"
                                                        << "medium" << Draws { 0, 5, 4, 3 } << "4/5 + 3/5"
                                                        << "7/5" << QStringList { "7/5", "1.4" } << Type::Fraction
                                                        << "Same denominator: 4 + 3 = 7, so the answer is 7/5.";
        // 3/4 + 1/4 gives 4/4, which is written as 1. The type stays Fraction, but without a slash
        // there is no decimal form to add.
        QTest::newRow("fractions easy: a whole sum is reduced to 1")
            << "fractions"
            << "easy" << Draws { 0, 4, 3, 1 } << "3/4 + 1/4"
            << "1" << QStringList { "1" } << Type::Fraction << "Same denominator: 3 + 1 = 4, so the answer is 1.";
        // Kind 1 subtracts, and the second numerator must be at least 1 and below the first. Under
        // 2 that leaves only 1, so next() returns it without a draw. A fourth scripted value would
        // stay unused and fail the remaining() check. 1/6 = 0.1666... is accepted as 0.167.
        QTest::newRow("fractions easy: with 2 on top the second numerator is 1 without a draw")
            << "fractions"
            << "easy" << Draws { 1, 6, 2 } << "2/6 - 1/6"
            << "1/6" << QStringList { "1/6", "0.167" } << Type::Fraction
            << "Same denominator: 2 - 1 = 1, so the answer is 1/6.";
        // Kind 2 asks for a fraction of a number. The draw 3 leads to the denominator 8, 5 is the
        // numerator, and 10 x 8 = 80 is the number, so 80 x 5 / 8 = 50 comes out whole. The text
        // keeps the fraction as drawn.
        QTest::newRow("fractions medium: fraction of a number, not reduced")
            << "fractions"
            << "medium" << Draws { 2, 3, 5, 10 } << "5/8 of 80"
            << "50" << QStringList { "50" } << Type::Number << "5/8 of 80 = 80 x 5 / 8 = 50.";

        // Kind 0 is a conversion, and the second draw leads to 3/4. The percentage type makes the
        // form with the sign acceptable too.
        QTest::newRow("percentages: conversion")
            << "percentages"
            << "easy" << Draws { 0, 2 } << "3/4 as a percentage"
            << "75" << QStringList { "75", "75%" } << Type::Percentage << "3/4 is equal to 75%.";
        // The last draw is a tenth of the number: 13 becomes 130, and 25/100 x 130 = 32.5.
        QTest::newRow("percentages easy: percentage of a number")
            << "percentages"
            << "easy" << Draws { 1, 2, 13 } << "25% of 130"
            << "32.5" << QStringList { "32.5", "32.5%" } << Type::Percentage
            << "25% means 25/100. 25/100 x 130 = 32.5.";
        // Hard questions take a fourth draw after the rate and the number, where 1 turns the
        // question into a change. A fifth draw then gives the direction, 1 for an increase. 15% of
        // 130 is 19.5, and 130 + 19.5 = 149.5.
        QTest::newRow("percentages hard: increase")
            << "percentages"
            << "hard" << Draws { 3, 2, 13, 1, 1 } << "Increase 130 by 15%"
            << "149.5" << QStringList { "149.5" } << Type::Number << "15% of 130 is 19.5; new value is 149.5.";
        // The fifth draw 0 makes it a decrease: 50 - 2.5 = 47.5. The result is a plain number, so
        // no form with a percent sign is listed.
        QTest::newRow("percentages hard: decrease")
            << "percentages"
            << "hard" << Draws { 4, 0, 5, 1, 0 } << "Decrease 50 by 5%"
            << "47.5" << QStringList { "47.5" } << Type::Number << "5% of 50 is 2.5; new value is 47.5.";
        // With 0 as the fourth draw the plain percentage question stays and no direction is drawn,
        // so the script ends here.
        QTest::newRow("percentages hard: no change question")
            << "percentages"
            << "hard" << Draws { 2, 1, 4, 0 } << "10% of 40"
            << "4" << QStringList { "4", "4%" } << Type::Percentage << "10% means 10/100. 10/100 x 40 = 4.";
        // Medium stops after the rate and the number. A coin drawn here would go past the end of
        // the script and be caught as a problem.
        QTest::newRow("percentages medium: no coin is drawn")
            << "percentages"
            << "medium" << Draws { 1, 6, 120 } << "60% of 1200"
            << "720" << QStringList { "720", "720%" } << Type::Percentage << "60% means 60/100. 60/100 x 1200 = 720.";

        // The price is drawn in tens: 12 becomes N120, then 3 pens cost 360.
        QTest::newRow("word problems easy: pens")
            << "word_problems"
            << "easy" << Draws { 0, 12, 3 } << "A pen costs N120. How much will 3 pens cost?"
            << "360" << QStringList { "360" } << Type::Number << "Multiply price by quantity: 120 x 3 = 360.";
        // The draws are the number of books and the price of one. The total shown is their
        // product, 5 x 250 = 1250, so the division gives back the drawn price.
        QTest::newRow("word problems hard: books")
            << "word_problems"
            << "hard" << Draws { 1, 5, 250 } << "If 5 books cost N1250, what is the cost of one book?"
            << "250" << QStringList { "250" } << Type::Number << "Divide total cost by books: 1250 / 5 = 250.";
        // Only the marks are drawn; the total of 20 is fixed. 17 / 20 x 100 = 85.
        QTest::newRow("word problems: marks as a percentage")
            << "word_problems"
            << "medium" << Draws { 2, 17 } << "A student scores 17 marks out of 20. What percentage is that?"
            << "85" << QStringList { "85", "85%" } << Type::Percentage << "17/20 x 100 = 85%.";
        // The explanation names the unit, but the answer stays the bare number 720, which is what
        // a learner types.
        QTest::newRow("word problems medium: distance")
            << "word_problems"
            << "medium" << Draws { 3, 120, 6 } << "A car travels 120 km in 1 hour. How far in 6 hours?"
            << "720" << QStringList { "720" } << Type::Number << "Distance = speed x time. 120 x 6 = 720 km.";

        // Easy patterns draw the first term and the step. Four terms are shown and the fifth is
        // asked: 3 + 4 x 4 = 19.
        QTest::newRow("patterns easy: adds") << "patterns"
                                             << "easy" << Draws { 3, 4 } << "3, 7, 11, 15, __"
                                             << "19" << QStringList { "19" } << Type::Number
                                             << "The pattern adds 4 each time, so the next number is 19.";
        // Here the second draw is a ratio instead of a step, so the fifth term is 2 x 5^4 = 1250.
        QTest::newRow("patterns hard: multiplies")
            << "patterns"
            << "hard" << Draws { 2, 5 } << "2, 10, 50, 250, __"
            << "1250" << QStringList { "1250" } << Type::Number
            << "The pattern multiplies by 5 each time, so the next number is 1250.";
        // The largest medium ratio, where the fifth term is 8 x 4^4 = 2048.
        QTest::newRow("patterns medium: ratio at most 4")
            << "patterns"
            << "medium" << Draws { 8, 4 } << "8, 32, 128, 512, __"
            << "2048" << QStringList { "2048" } << Type::Number
            << "The pattern multiplies by 4 each time, so the next number is 2048.";

        // The draws are the base and then the power.
        QTest::newRow("indices easy") << "indices"
                                      << "easy" << Draws { 3, 3 } << "3^3"
                                      << "27" << QStringList { "27" } << Type::Number
                                      << "3^3 means multiplying 3 by itself 3 times.";
        // The base comes first, then the two powers, which add up: 10^4 x 10^3 = 10^7. This is the
        // same ceiling that the seeded loop checks.
        QTest::newRow("indices hard: the largest is 10 to the 7")
            << "indices"
            << "hard" << Draws { 10, 4, 3 } << "10^4 x 10^3"
            << "10000000" << QStringList { "10000000" } << Type::Number << "Same base: add powers. 10^7 = 10000000.";

        // Algebra draws the solution first and works out the right-hand side from it, 7 + 5 = 12,
        // so x is a whole number.
        QTest::newRow("algebra easy") << "algebra"
                                      << "easy" << Draws { 7, 5 } << "x + 5 = 12. Find x"
                                      << "7" << QStringList { "7" } << Type::Number
                                      << "Subtract 5 from both sides: x = 7.";
        // The solution 14 is drawn before the factor 3, and 3 x 14 = 42.
        QTest::newRow("algebra medium") << "algebra"
                                        << "medium" << Draws { 14, 3 } << "3x = 42. Find x"
                                        << "14" << QStringList { "14" } << Type::Number
                                        << "Divide both sides by 3: x = 14.";
        // The order is solution, factor, added number: 4 x 9 + 11 = 47.
        QTest::newRow("algebra hard") << "algebra"
                                      << "hard" << Draws { 9, 4, 11 } << "4x + 11 = 47. Find x"
                                      << "9" << QStringList { "9" } << Type::Number
                                      << "Subtract 11, then divide by 4: x = 9.";
    }
    // Generates one question from the scripted draws of a row and compares it with the expected
    // fields.
    void generate()
    {
        QFETCH(QString, category);
        QFETCH(QString, difficulty);
        QFETCH(Draws, draws);
        QFETCH(QString, text);
        QFETCH(QString, answer);
        QFETCH(QStringList, accepted);
        QFETCH(Type, type);
        QFETCH(QString, explanation);

        // The generator builds question ids from the clock, so a fake one is in place although the
        // ids are not compared here.
        FakeClock clock;
        ScriptedRandom random(draws);
        MathsSprintQuestionGenerator generator;
        // An id missing from the tables still gets a category object, with its other fields empty,
        // so that the generator's own fallback is what gets tested.
        const MathsSprintCategory chosen = MathsSprintTables::category(category).value_or(
            MathsSprintCategory { category, QString(), QString(), QString() });
        const MathsSprintQuestion question = generator.generateQuestion(chosen, level(difficulty));

        // The draws are checked first because QCOMPARE leaves the test at its first failure. A
        // wrong or additional draw is then reported as such, not as a puzzling difference in the
        // text.
        QCOMPARE(random.problems(), QStringList());
        // Catches the opposite mistake, a generator that draws fewer values than the row scripts.
        QCOMPARE(random.remaining(), 0);
        QCOMPARE(question.questionText, text);
        QCOMPARE(question.answer, answer);
        QCOMPARE(question.acceptedAnswers, accepted);
        QCOMPARE(question.answerType, type);
        QCOMPARE(question.explanation, explanation);
        QCOMPARE(question.category.id, MathsSprintTables::category(category) ? category : QStringLiteral("arithmetic"));
        QCOMPARE(question.difficulty.id, difficulty);
    }

    // Equal or reversed bounds return the lower bound argument, 6 for next(6, 4). The script is
    // empty, so a draw would show up in problems().
    void nextWithoutARangeTakesNoDraw()
    {
        ScriptedRandom random;
        QCOMPARE(MathsSprintQuestionGenerator::next(5, 5), 5);
        QCOMPARE(MathsSprintQuestionGenerator::next(6, 4), 6);
        QCOMPARE(random.problems(), QStringList());
    }

    // The clock stands still between the two questions, so both ids share a prefix and only the
    // count keeps them apart. The count goes on across categories and levels.
    void idsCarryTheClockAndACount()
    {
        FakeClock clock;
        SeededRandom random(7);
        RandomSource::setInstance(&random);
        MathsSprintQuestionGenerator generator;
        const QString prefix = QStringLiteral("maths_sprint_%1_").arg(clock.now().toMSecsSinceEpoch() * 1000);
        const auto first =
            generator.generateQuestion(MathsSprintTables::categories()[0], level(QStringLiteral("easy")));
        const auto second =
            generator.generateQuestion(MathsSprintTables::categories()[3], level(QStringLiteral("hard")));
        // Taken out before the comparisons, since a failing QCOMPARE returns at once and the
        // source is a local object.
        RandomSource::setInstance(nullptr);
        QCOMPARE(first.id, prefix + QStringLiteral("1"));
        QCOMPARE(second.id, prefix + QStringLiteral("2"));
    }

    // Many seeded questions of every category and level: each one's own answer is judged right,
    // and hard indices never pass 10^7.
    void everyGeneratedAnswerIsAccepted()
    {
        FakeClock clock;
        // The fixed seed makes a failure repeat with the same questions.
        SeededRandom random(42);
        RandomSource::setInstance(&random);
        MathsSprintQuestionGenerator generator;
        MathsSprintAnswerChecker checker;
        for (const auto &category : MathsSprintTables::categories()) {
            for (const auto &difficulty : MathsSprintTables::difficulties()) {
                for (int i = 0; i < 200; ++i) {
                    const auto question = generator.generateQuestion(category, difficulty);
                    QVERIFY2(checker.isCorrect(question, question.answer), qPrintable(question.questionText));
                    // Rounded forms must pass as well, for example 0.167 for 1/6.
                    for (const QString &form : question.acceptedAnswers)
                        QVERIFY2(checker.isCorrect(question, form), qPrintable(question.questionText + " " + form));
                    QVERIFY(!question.answer.isEmpty());
                    if (category.id == QLatin1String("indices"))
                        QVERIFY(question.answer.toLongLong() <= 10000000);
                }
            }
        }
        RandomSource::setInstance(nullptr);
    }

    // A fraction gains its decimal, rounded to three places with trailing zeros dropped; a
    // percentage gains its sign; a number gains nothing. The original answer stays first.
    void acceptedAnswers_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<Type>("type");
        QTest::addColumn<QStringList>("accepted");
        QTest::newRow("fraction with its decimal") << "5/8" << Type::Fraction << QStringList { "5/8", "0.625" };
        QTest::newRow("one third to three decimals") << "1/3" << Type::Fraction << QStringList { "1/3", "0.333" };
        QTest::newRow("two thirds rounded up") << "2/3" << Type::Fraction << QStringList { "2/3", "0.667" };
        // 8/4 is kept as given, because this function adds forms but does not reduce the fraction.
        QTest::newRow("a whole value without a point") << "8/4" << Type::Fraction << QStringList { "8/4", "2" };
        QTest::newRow("a whole answer alone") << "1" << Type::Fraction << QStringList { "1" };
        QTest::newRow("percentage gains its sign") << "2.5" << Type::Percentage << QStringList { "2.5", "2.5%" };
        QTest::newRow("percentage already signed") << "50%" << Type::Percentage << QStringList { "50%" };
        QTest::newRow("number stays alone") << "75" << Type::Number << QStringList { "75" };
        // There is no value to divide out, so the fraction text is the only form.
        QTest::newRow("zero denominator is no fraction") << "3/0" << Type::Fraction << QStringList { "3/0" };
    }
    void acceptedAnswers()
    {
        QFETCH(QString, answer);
        QFETCH(Type, type);
        QFETCH(QStringList, accepted);
        QCOMPARE(MathsSprintQuestionGenerator::acceptedAnswers(answer, type), accepted);
    }

    void checker_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<Type>("type");
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("right");
        QTest::newRow("an equal fraction") << "5/8" << Type::Fraction << "10/16" << true;
        QTest::newRow("the decimal of a fraction") << "5/8" << Type::Fraction << "0.625" << true;
        QTest::newRow("0.333 is one third") << "1/3" << Type::Fraction << "0.333" << true;
        // 0.33 is about 0.0033 away from one third, ten times as far as 0.333, and must fall
        // outside what the checker tolerates.
        QTest::newRow("0.33 is too far from one third") << "1/3" << Type::Fraction << "0.33" << false;
        QTest::newRow("1.4 is 7/5") << "7/5" << Type::Fraction << "1.4" << true;
        QTest::newRow("50% for the conversion 50") << "50" << Type::Percentage << "50%" << true;
        // A number has no form with a sign in its accepted list, so the checker itself has to see
        // past the percent sign.
        QTest::newRow("50% for a number 50") << "50" << Type::Number << "50%" << true;
        // A percentage is not read as a share of one, so 0.5 does not stand for 50%.
        QTest::newRow("0.5 is not 50") << "50" << Type::Percentage << "0.5" << false;
        QTest::newRow("surrounding spaces") << "149.5" << Type::Number << "  149.5 " << true;
        QTest::newRow("spaces between digits") << "1250" << Type::Number << "1 2 5 0" << true;
        // The answer is 0 on purpose: a minus sign that was read as zero would be judged right.
        QTest::newRow("a lone minus sign") << "0" << Type::Number << "-" << false;
        QTest::newRow("blank") << "12" << Type::Number << "   " << false;
        QTest::newRow("empty") << "12" << Type::Number << "" << false;
        QTest::newRow("a wrong number") << "12" << Type::Number << "13" << false;
        QTest::newRow("a negative answer") << "-4" << Type::Number << "-4" << true;
        // The numerator equals the answer, so a checker that ignored the bad denominator would be
        // caught.
        QTest::newRow("a zero denominator has no value") << "7" << Type::Number << "7/0" << false;
        // Dividing from left to right would give 1, the right answer, so this row shows that the
        // form itself is refused.
        QTest::newRow("two slashes have no value") << "1" << Type::Number << "1/1/1" << false;
        QTest::newRow("a trailing point") << "12" << Type::Number << "12." << true;
    }
    // Fills in only the answer, its type and its accepted forms. The forms come from the
    // generator's helper, so the checker sees the list a generated question would carry.
    void checker()
    {
        QFETCH(QString, answer);
        QFETCH(Type, type);
        QFETCH(QString, input);
        QFETCH(bool, right);
        MathsSprintQuestion question;
        question.answer = answer;
        question.acceptedAnswers = MathsSprintQuestionGenerator::acceptedAnswers(answer, type);
        question.answerType = type;
        QCOMPARE(MathsSprintAnswerChecker().isCorrect(question, input), right);
    }
};

BP_TEST_GUILESS_MAIN(TestMathsSprintQuestions)
#include "test_maths_sprint_questions.moc"
