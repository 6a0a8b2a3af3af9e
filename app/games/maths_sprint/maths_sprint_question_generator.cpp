/*
 * Makes random questions together with their answer, explanation and accepted forms.
 * generateQuestion() picks one method by category id; that method draws numbers in ranges set by
 * the difficulty, builds the texts and hands them to make(), which adds the id, category and
 * accepted answers. Most methods choose the answer or its factors first and work back to the
 * question, so that results come out whole or short enough to type. The only state that changes
 * between questions is a counter used in the ids.
 */
#include "maths_sprint_question_generator.h"

#include "support/clock.h"
#include "support/random_source.h"

#include <cmath>
#include <numeric>

namespace {

// The level number of a difficulty reduced to the three cases the methods branch on.
enum class SprintLevel { Easy, Medium, Hard };

// Any level other than 1 or 2 counts as hard, including 0 or a negative one.
SprintLevel sprintLevel(const MathsSprintDifficulty &difficulty)
{
    return difficulty.level == 1 ? SprintLevel::Easy : difficulty.level == 2 ? SprintLevel::Medium : SprintLevel::Hard;
}

// A whole number from 0 to n - 1.
qint64 sprintPick(qint64 n)
{
    // n must be positive: a negative value would become a huge unsigned bound.
    return qint64(RandomSource::instance().nextBelow(quint64(n)));
}

bool sprintCoin()
{
    return RandomSource::instance().nextBelow(2) != 0;
}

QString sprintNum(qint64 value)
{
    return QString::number(value);
}

// Plain integer multiplication, so the result is exact where a floating-point power might not be.
// Exponent 0 gives 1. There is no overflow check; the callers stay small, with 10^7 as their
// largest possible power.
qint64 sprintPower(qint64 base, qint64 exponent)
{
    qint64 result = 1;
    for (qint64 i = 0; i < exponent; ++i)
        result *= base;
    return result;
}

}

// Returns a when the range is empty or has one value, so callers may pass limits that meet. That
// does happen: with a denominator of 2, the numerator is drawn by next(1, 1) and is 1.
qint64 MathsSprintQuestionGenerator::next(qint64 a, qint64 b)
{
    if (a >= b)
        return a;
    return RandomSource::instance().nextInRange(a, b);
}

// The "arithmetic" id has no test of its own: it falls through to the last line, as does any
// unknown id. Such a question is then labelled arithmetic, because each method passes its own
// category id to make().
MathsSprintQuestion MathsSprintQuestionGenerator::generateQuestion(const MathsSprintCategory &category,
                                                                   const MathsSprintDifficulty &difficulty)
{
    const QString &id = category.id;
    if (id == QLatin1String("fractions"))
        return generateFractionQuestion(difficulty);
    if (id == QLatin1String("percentages"))
        return generatePercentageQuestion(difficulty);
    if (id == QLatin1String("algebra"))
        return generateAlgebraQuestion(difficulty);
    if (id == QLatin1String("indices"))
        return generateIndicesQuestion(difficulty);
    if (id == QLatin1String("patterns"))
        return generatePatternQuestion(difficulty);
    if (id == QLatin1String("word_problems"))
        return generateWordProblemQuestion(difficulty);
    return generateArithmeticQuestion(difficulty);
}

MathsSprintQuestion MathsSprintQuestionGenerator::generateArithmeticQuestion(const MathsSprintDifficulty &difficulty)
{
    const SprintLevel level = sprintLevel(difficulty);
    // Bound for sums and differences; products use the smaller factorLimit so that they stay fit
    // for mental work.
    const qint64 limit = level == SprintLevel::Easy ? 100 : level == SprintLevel::Medium ? 500 : 1200;
    const qint64 factorLimit = level == SprintLevel::Easy ? 12 : level == SprintLevel::Medium ? 25 : 35;
    QString text;
    qint64 answer = 0;
    switch (sprintPick(4)) {
    case 0: {
        const qint64 a = next(10, limit);
        // The second number goes up to half the limit, so an easy sum is at most 100 + 50 = 150.
        const qint64 b = next(5, limit / 2);
        answer = a + b;
        text = sprintNum(a) + QStringLiteral(" + ") + sprintNum(b);
        break;
    }
    case 1: {
        const qint64 a = next(30, limit);
        // b stays below a, so the difference is at least 1 and no negative answer comes up. As a
        // is at least 30, the range for b is never empty.
        const qint64 b = next(5, a - 1);
        answer = a - b;
        text = sprintNum(a) + QStringLiteral(" - ") + sprintNum(b);
        break;
    }
    case 2: {
        const qint64 a = next(2, factorLimit);
        const qint64 b = next(2, factorLimit);
        answer = a * b;
        text = sprintNum(a) + QStringLiteral(" x ") + sprintNum(b);
        break;
    }
    default: {
        // The divisor and the quotient are drawn and the dividend is their product, so the
        // division leaves no remainder: 7 and 9 give "63 / 7" with the answer 9.
        const qint64 divisor = next(2, level == SprintLevel::Easy ? 12 : 25);
        const qint64 quotient = next(2, level == SprintLevel::Easy ? 12 : 30);
        answer = quotient;
        text = sprintNum(divisor * quotient) + QStringLiteral(" / ") + sprintNum(divisor);
        break;
    }
    }
    return make(QStringLiteral("arithmetic"), difficulty, text, sprintNum(answer),
                text + QStringLiteral(" = ") + sprintNum(answer) + QLatin1Char('.'));
}

// Only easy has its own ranges; medium and hard draw from the same ones.
MathsSprintQuestion MathsSprintQuestionGenerator::generateWordProblemQuestion(const MathsSprintDifficulty &difficulty)
{
    const bool easy = sprintLevel(difficulty) == SprintLevel::Easy;
    const QString category = QStringLiteral("word_problems");
    switch (sprintPick(4)) {
    case 0: {
        // Prices are multiples of 10, from 50 up to 500 for easy and up to 2500 otherwise.
        const qint64 price = 10 * next(5, easy ? 50 : 250);
        const qint64 count = next(2, easy ? 8 : 15);
        const QString answer = sprintNum(price * count);
        return make(category, difficulty,
                    QStringLiteral("A pen costs N") + sprintNum(price) + QStringLiteral(". How much will ")
                        + sprintNum(count) + QStringLiteral(" pens cost?"),
                    answer,
                    QStringLiteral("Multiply price by quantity: ") + sprintNum(price) + QStringLiteral(" x ")
                        + sprintNum(count) + QStringLiteral(" = ") + answer + QLatin1Char('.'));
    }
    case 1: {
        const qint64 count = next(4, 12);
        // The price of one book is the answer and the total is worked out from it, so it divides
        // evenly: 6 books at 250 give a total of 1500.
        const qint64 unit = next(100, easy ? 400 : 900);
        const QString total = sprintNum(count * unit);
        return make(category, difficulty,
                    QStringLiteral("If ") + sprintNum(count) + QStringLiteral(" books cost N") + total
                        + QStringLiteral(", what is the cost of one book?"),
                    sprintNum(unit),
                    QStringLiteral("Divide total cost by books: ") + total + QStringLiteral(" / ") + sprintNum(count)
                        + QStringLiteral(" = ") + sprintNum(unit) + QLatin1Char('.'));
    }
    case 2: {
        const qint64 marks = next(5, 18);
        // Multiplying before dividing keeps the integer arithmetic exact: 13 marks give 1300 / 20
        // = 65, whereas 13 / 20 would be cut to 0. The marks do not depend on the difficulty.
        const QString answer = sprintNum(marks * 100 / 20);
        return make(category, difficulty,
                    QStringLiteral("A student scores ") + sprintNum(marks)
                        + QStringLiteral(" marks out of 20. What percentage is that?"),
                    answer, sprintNum(marks) + QStringLiteral("/20 x 100 = ") + answer + QStringLiteral("%."),
                    MathsSprintAnswerType::Percentage);
    }
    default: {
        const qint64 speed = next(30, easy ? 90 : 120);
        const qint64 hours = next(2, easy ? 4 : 6);
        const QString answer = sprintNum(speed * hours);
        return make(category, difficulty,
                    QStringLiteral("A car travels ") + sprintNum(speed) + QStringLiteral(" km in 1 hour. How far in ")
                        + sprintNum(hours) + QStringLiteral(" hours?"),
                    answer,
                    QStringLiteral("Distance = speed x time. ") + sprintNum(speed) + QStringLiteral(" x ")
                        + sprintNum(hours) + QStringLiteral(" = ") + answer + QStringLiteral(" km."));
    }
    }
}

// Shows four terms and asks for the fifth. Easy sequences add a fixed step; the other levels
// multiply by a fixed ratio.
MathsSprintQuestion MathsSprintQuestionGenerator::generatePatternQuestion(const MathsSprintDifficulty &difficulty)
{
    const SprintLevel level = sprintLevel(difficulty);
    QList<qint64> terms;
    qint64 answer = 0;
    QString explanation;
    if (level == SprintLevel::Easy) {
        const qint64 start = next(2, 20);
        const qint64 step = next(2, 9);
        // Start 5 and step 3 show 5, 8, 11, 14, and the answer is 5 + 4 x 3 = 17.
        for (int i = 0; i < 4; ++i)
            terms << start + i * step;
        answer = start + 4 * step;
        explanation = QStringLiteral("The pattern adds ") + sprintNum(step)
            + QStringLiteral(" each time, so the next number is ") + sprintNum(answer) + QLatin1Char('.');
    } else {
        const qint64 start = next(2, 8);
        const qint64 ratio = next(2, level == SprintLevel::Medium ? 4 : 5);
        // The first term is the start itself, as power 0 is 1. Start 3 and ratio 2 show 3, 6, 12,
        // 24, with 48 as the answer; the largest possible answer is 8 x 5^4 = 5000.
        for (int i = 0; i < 4; ++i)
            terms << start * sprintPower(ratio, i);
        answer = start * sprintPower(ratio, 4);
        explanation = QStringLiteral("The pattern multiplies by ") + sprintNum(ratio)
            + QStringLiteral(" each time, so the next number is ") + sprintNum(answer) + QLatin1Char('.');
    }
    QStringList shown;
    for (qint64 term : terms)
        shown << sprintNum(term);
    return make(QStringLiteral("patterns"), difficulty, shown.join(QStringLiteral(", ")) + QStringLiteral(", __"),
                sprintNum(answer), explanation);
}

// Easy asks for a single power, at most 5^3 = 125. Medium and hard ask for a product of two powers
// of the same base, drawn from the same ranges.
MathsSprintQuestion MathsSprintQuestionGenerator::generateIndicesQuestion(const MathsSprintDifficulty &difficulty)
{
    const bool easy = sprintLevel(difficulty) == SprintLevel::Easy;
    const qint64 base = next(2, easy ? 5 : 10);
    const qint64 exponent = next(2, easy ? 3 : 4);
    const QString category = QStringLiteral("indices");
    if (easy) {
        const QString answer = sprintNum(sprintPower(base, exponent));
        return make(category, difficulty, sprintNum(base) + QLatin1Char('^') + sprintNum(exponent), answer,
                    sprintNum(base) + QLatin1Char('^') + sprintNum(exponent) + QStringLiteral(" means multiplying ")
                        + sprintNum(base) + QStringLiteral(" by itself ") + sprintNum(exponent)
                        + QStringLiteral(" times."));
    }
    // The second exponent is drawn separately and the answer uses the sum of both: 3^2 x 3^2 is
    // 3^4 = 81. It may be 1, which is still written out as a power.
    const qint64 further = next(1, 3);
    const QString answer = sprintNum(sprintPower(base, exponent + further));
    return make(category, difficulty,
                sprintNum(base) + QLatin1Char('^') + sprintNum(exponent) + QStringLiteral(" x ") + sprintNum(base)
                    + QLatin1Char('^') + sprintNum(further),
                answer,
                QStringLiteral("Same base: add powers. ") + sprintNum(base) + QLatin1Char('^')
                    + sprintNum(exponent + further) + QStringLiteral(" = ") + answer + QLatin1Char('.'));
}

// x is drawn first and the right-hand side is computed from it, so each equation has a whole,
// positive solution.
MathsSprintQuestion MathsSprintQuestionGenerator::generateAlgebraQuestion(const MathsSprintDifficulty &difficulty)
{
    const SprintLevel level = sprintLevel(difficulty);
    const qint64 x = next(2, level == SprintLevel::Easy ? 12 : 25);
    const QString category = QStringLiteral("algebra");
    if (level == SprintLevel::Easy) {
        // With x = 7 and c = 5 the question reads "x + 5 = 12. Find x".
        const qint64 c = next(2, 12);
        return make(category, difficulty,
                    QStringLiteral("x + ") + sprintNum(c) + QStringLiteral(" = ") + sprintNum(x + c)
                        + QStringLiteral(". Find x"),
                    sprintNum(x),
                    QStringLiteral("Subtract ") + sprintNum(c) + QStringLiteral(" from both sides: x = ") + sprintNum(x)
                        + QLatin1Char('.'));
    }
    if (level == SprintLevel::Medium) {
        // c is at least 2, so there is always a real division to do: x = 6 and c = 4 give "4x =
        // 24".
        const qint64 c = next(2, 9);
        return make(category, difficulty,
                    sprintNum(c) + QStringLiteral("x = ") + sprintNum(c * x) + QStringLiteral(". Find x"), sprintNum(x),
                    QStringLiteral("Divide both sides by ") + sprintNum(c) + QStringLiteral(": x = ") + sprintNum(x)
                        + QLatin1Char('.'));
    }
    // The hard form takes two steps: x = 5, c = 3 and d = 4 give "3x + 4 = 19", solved by
    // subtracting 4 and then dividing by 3.
    const qint64 c = next(2, 8);
    const qint64 d = next(3, 20);
    return make(category, difficulty,
                sprintNum(c) + QStringLiteral("x + ") + sprintNum(d) + QStringLiteral(" = ") + sprintNum(c * x + d)
                    + QStringLiteral(". Find x"),
                sprintNum(x),
                QStringLiteral("Subtract ") + sprintNum(d) + QStringLiteral(", then divide by ") + sprintNum(c)
                    + QStringLiteral(": x = ") + sprintNum(x) + QLatin1Char('.'));
}

// Produces one of three kinds: a fraction to convert, a percentage of a number, or, on hard only,
// an increase or decrease by a percentage.
MathsSprintQuestion MathsSprintQuestionGenerator::generatePercentageQuestion(const MathsSprintDifficulty &difficulty)
{
    const SprintLevel level = sprintLevel(difficulty);
    static const QList<qint64> easyRates { 10, 20, 25, 50, 75, 100 };
    static const QList<qint64> otherRates { 5, 10, 15, 20, 30, 40, 60 };
    static const QList<std::pair<QString, QString>> conversions {
        { QStringLiteral("1/2"), QStringLiteral("50") },
        { QStringLiteral("1/4"), QStringLiteral("25") },
        { QStringLiteral("3/4"), QStringLiteral("75") },
        { QStringLiteral("1/5"), QStringLiteral("20") },
    };
    const QString category = QStringLiteral("percentages");
    // One outcome in five is a conversion, whatever the difficulty.
    if (sprintPick(5) == 0) {
        // The bound 4 must match the number of rows in conversions: a larger one would index past
        // the end, a smaller one would leave rows unused.
        const auto &[fraction, percent] = conversions[sprintPick(4)];
        return make(category, difficulty, fraction + QStringLiteral(" as a percentage"), percent,
                    fraction + QStringLiteral(" is equal to ") + percent + QStringLiteral("%."),
                    MathsSprintAnswerType::Percentage);
    }
    const QList<qint64> &rates = level == SprintLevel::Easy ? easyRates : otherRates;
    const qint64 rate = rates[sprintPick(rates.size())];
    // The base is a multiple of 10 and the rates are multiples of 5, so the amount is whole or
    // ends in .5: 15% of 50 is 750 / 100 = 7.5. Other rates or bases could bring longer decimals.
    const qint64 base = 10 * next(4, level == SprintLevel::Easy ? 40 : 120);
    // rate x base is whole, so the amount is exact to the hundredth.
    const double amount = double(rate * base) / 100.0;
    // The coin is tossed only for hard, so the other levels use up no random number here.
    if (level == SprintLevel::Hard && sprintCoin()) {
        const bool increase = sprintCoin();
        // For 200 and 15% the amount is 30, so the answer is 230 or 170. The rates used on hard
        // stop at 60, so a decrease always leaves a positive value.
        const QString answer = cleanNumber(increase ? double(base) + amount : double(base) - amount);
        return make(category, difficulty,
                    (increase ? QStringLiteral("Increase ") : QStringLiteral("Decrease ")) + sprintNum(base)
                        + QStringLiteral(" by ") + sprintNum(rate) + QLatin1Char('%'),
                    answer,
                    sprintNum(rate) + QStringLiteral("% of ") + sprintNum(base) + QStringLiteral(" is ")
                        + cleanNumber(amount) + QStringLiteral("; new value is ") + answer + QLatin1Char('.'));
    }
    const QString answer = cleanNumber(amount);
    return make(category, difficulty, sprintNum(rate) + QStringLiteral("% of ") + sprintNum(base), answer,
                sprintNum(rate) + QStringLiteral("% means ") + sprintNum(rate) + QStringLiteral("/100. ")
                    + sprintNum(rate) + QStringLiteral("/100 x ") + sprintNum(base) + QStringLiteral(" = ") + answer
                    + QLatin1Char('.'),
                MathsSprintAnswerType::Percentage);
}

// Asks for a sum or a difference over a shared denominator, or for a fraction of a whole number.
// Only easy differs from the other levels.
MathsSprintQuestion MathsSprintQuestionGenerator::generateFractionQuestion(const MathsSprintDifficulty &difficulty)
{
    const bool easy = sprintLevel(difficulty) == SprintLevel::Easy;
    const QString category = QStringLiteral("fractions");
    switch (sprintPick(3)) {
    case 0: {
        const qint64 d = easy ? next(3, 8) : next(4, 12);
        const qint64 a = next(1, d - 1);
        const qint64 b = next(1, d - 1);
        // The sum may reach or pass a whole: 5/8 + 3/8 becomes "1", and 5/8 + 7/8 becomes "3/2",
        // not a mixed number.
        const QString answer = simplify(a + b, d);
        return make(category, difficulty,
                    sprintNum(a) + QLatin1Char('/') + sprintNum(d) + QStringLiteral(" + ") + sprintNum(b)
                        + QLatin1Char('/') + sprintNum(d),
                    answer,
                    QStringLiteral("Same denominator: ") + sprintNum(a) + QStringLiteral(" + ") + sprintNum(b)
                        + QStringLiteral(" = ") + sprintNum(a + b) + QStringLiteral(", so the answer is ") + answer
                        + QLatin1Char('.'),
                    MathsSprintAnswerType::Fraction);
    }
    case 1: {
        const qint64 d = easy ? next(4, 9) : next(6, 14);
        // Starting at 2 leaves room for a smaller b of at least 1, so the difference is above
        // zero: 5/6 - 1/6 is 4/6, given as "2/3".
        const qint64 a = next(2, d - 1);
        const qint64 b = next(1, a - 1);
        const QString answer = simplify(a - b, d);
        return make(category, difficulty,
                    sprintNum(a) + QLatin1Char('/') + sprintNum(d) + QStringLiteral(" - ") + sprintNum(b)
                        + QLatin1Char('/') + sprintNum(d),
                    answer,
                    QStringLiteral("Same denominator: ") + sprintNum(a) + QStringLiteral(" - ") + sprintNum(b)
                        + QStringLiteral(" = ") + sprintNum(a - b) + QStringLiteral(", so the answer is ") + answer
                        + QLatin1Char('.'),
                    MathsSprintAnswerType::Fraction);
    }
    default: {
        static const QList<qint64> denominators { 2, 4, 5, 8, 10 };
        // The 5 is the length of the list above and has to change with it.
        const qint64 d = denominators[sprintPick(5)];
        const qint64 a = next(1, d - 1);
        const qint64 m = next(4, easy ? 16 : 40);
        // The whole is a multiple of the denominator, which makes the answer a whole number: d =
        // 8, m = 5 and a = 3 ask for 3/8 of 40, which is 15.
        const qint64 whole = d * m;
        const QString answer = sprintNum(a * m);
        const QString fraction = sprintNum(a) + QLatin1Char('/') + sprintNum(d);
        return make(category, difficulty, fraction + QStringLiteral(" of ") + sprintNum(whole), answer,
                    fraction + QStringLiteral(" of ") + sprintNum(whole) + QStringLiteral(" = ") + sprintNum(whole)
                        + QStringLiteral(" x ") + sprintNum(a) + QStringLiteral(" / ") + sprintNum(d)
                        + QStringLiteral(" = ") + answer + QLatin1Char('.'));
    }
    }
}

// The single place where questions are put together, so the counter and the accepted forms cannot
// be forgotten by one of the methods above.
MathsSprintQuestion MathsSprintQuestionGenerator::make(const QString &categoryId,
                                                       const MathsSprintDifficulty &difficulty, const QString &text,
                                                       const QString &answer, const QString &explanation,
                                                       MathsSprintAnswerType type)
{
    ++_count;
    MathsSprintQuestion question;
    // The clock is read in milliseconds and scaled up, so the last three digits are zeros. The
    // counter is what tells apart two questions made within the same millisecond.
    const qint64 micros = Clock::instance().now().toMSecsSinceEpoch() * 1000;
    question.id = QStringLiteral("maths_sprint_") + sprintNum(micros) + QLatin1Char('_') + sprintNum(_count);
    question.questionText = text;
    question.answer = answer;
    question.acceptedAnswers = acceptedAnswers(answer, type);
    // An id missing from the table gives a question with an empty category rather than an error.
    question.category = MathsSprintTables::category(categoryId).value_or(MathsSprintCategory {});
    question.difficulty = difficulty;
    question.answerType = type;
    question.explanation = explanation;
    return question;
}

// The canonical answer comes first and duplicates are left out. A percentage "50" gives "50" and
// "50%"; a fraction "1/2" gives "1/2" and "0.5".
QStringList MathsSprintQuestionGenerator::acceptedAnswers(const QString &answer, MathsSprintAnswerType type)
{
    QStringList accepted { answer };
    auto add = [&accepted](const QString &form) {
        if (!accepted.contains(form))
            accepted << form;
    };
    if (type == MathsSprintAnswerType::Percentage && !answer.endsWith(QLatin1Char('%')))
        add(answer + QLatin1Char('%'));
    // Whole answers contain no slash, so they gain no decimal form here.
    if (const auto value = fractionToDouble(answer))
        add(cleanNumber(*value));
    return accepted;
}

// Gives a value only for a text with exactly one slash, a number on each side and a bottom that is
// not zero; anything else yields none.
std::optional<double> MathsSprintQuestionGenerator::fractionToDouble(const QString &text)
{
    if (!text.contains(QLatin1Char('/')))
        return std::nullopt;
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() != 2)
        return std::nullopt;
    bool topOk = false, bottomOk = false;
    const double top = parts[0].toDouble(&topOk);
    const double bottom = parts[1].toDouble(&bottomOk);
    if (!topOk || !bottomOk || bottom == 0)
        return std::nullopt;
    return top / bottom;
}

// Writes a number as a learner would: no decimals when it is whole, else at most three without
// trailing zeros. 7.5 gives "7.5" and 2/3 gives "0.667".
QString MathsSprintQuestionGenerator::cleanNumber(double value)
{
    // The size limit keeps the cast within the range of qint64, as converting a larger double
    // would be undefined behaviour.
    if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 9.0e18)
        return sprintNum(qint64(value));
    QString text = QString::number(value, 'f', 3);
    // Zeros are cut only after a decimal point, since those in front of it carry value.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        // Needed when rounding leaves only zeros: 1.9996 becomes "2.000", then "2.", and finally
        // "2".
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

// Divides both parts by their greatest common divisor: 12/8 has 4 and becomes "3/2". A bottom of 1
// is dropped, so 8/8 is written "1".
QString MathsSprintQuestionGenerator::simplify(qint64 n, qint64 d)
{
    qint64 g = std::gcd(n < 0 ? -n : n, d < 0 ? -d : d);
    // The divisor is 0 only when both numbers are 0; using 1 then avoids a division by zero.
    if (g == 0)
        g = 1;
    n /= g;
    d /= g;
    return d == 1 ? sprintNum(n) : sprintNum(n) + QLatin1Char('/') + sprintNum(d);
}
