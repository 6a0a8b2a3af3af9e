/*
 * Checks how an answer option looks in the exam, practice, study and review modes, and which
 * result marker a question gets. Each visual is squeezed into a short code by describe, so a row
 * of the table can state the whole look in one string and a change in a single property breaks the
 * comparison. The rows go through the modes by how much they reveal: exam and practice give
 * nothing away, study shows the result once the question is answered, and review shows the key in
 * any case.
 */
#include "exam/questions/option_visual.h"
#include "test_registry.h"

#include <QTest>

namespace {

// One visual as a short text: badge (0/1), border (n neutral, p primary, s success, d danger),
// border width, icon (- none, c chosen, a answer, w wrong choice), tint (- none, c correct,
// w wrong), tappable (t/-), then "|" and the accessible suffix when there is one.
QString describe(const OptionVisual &v)
{
    // The enum values index these strings directly, so the letters must stand in the order of the
    // enumerators. A new enumerator needs a letter here, or the lookup reads the end of the string
    // or beyond it.
    static const char borders[] = "npsd";
    static const char icons[] = "-caw";
    static const char tints[] = "-cw";
    QString s = QString::number(v.badgeChosen ? 1 : 0) + QLatin1Char(borders[int(v.border)])
        + QString::number(v.borderWidth) + QLatin1Char(icons[int(v.icon)]) + QLatin1Char(tints[int(v.tint)])
        + QLatin1Char(v.tappable ? 't' : '-');
    // The bar appears only when there is a suffix, so a code without one also states that nothing
    // extra is read out.
    if (!v.accessibleSuffix.isEmpty())
        s += QLatin1Char('|') + v.accessibleSuffix;
    return s;
}

}

// Needs neither database nor clock: both functions under test are given everything as arguments.
class TestOptionVisual : public QObject
{
    Q_OBJECT

private slots:
    // The answer key is B; question states: unanswered, right (B chosen), wrong (C chosen); rows:
    // the answer's row B, the row C (the wrong choice), another row D.
    void visuals_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("expected");
        // The look of an untouched row: no badge, neutral border of width 1, no icon, no tint,
        // tappable.
        const QString plain = QStringLiteral("0n1--t");
        // The look of a chosen row that gives no result away: badge, primary border of width 2,
        // chosen icon, no tint, still tappable.
        const QString chosenRow = QStringLiteral("1p2c-t");
        // Exam and practice share one set of expectations. A chosen row looks the same whether it
        // is right or wrong, so the look does not tell the learner the result.
        for (const char *mode : { "exam", "practice" }) {
            const QString m = QString::fromLatin1(mode);
            // addRow builds the row name from a format, which gives each mode and letter its own
            // name in the output.
            for (const char *row : { "B", "C", "D" })
                QTest::addRow("%s unanswered %s", mode, row) << m << ""
                                                             << "B" << row << plain;
            QTest::addRow("%s right answer-row", mode) << m << "B"
                                                       << "B"
                                                       << "B" << chosenRow;
            QTest::addRow("%s right other", mode) << m << "B"
                                                  << "B"
                                                  << "D" << plain;
            // After a wrong choice the row with the right answer must stay plain, as marking it
            // would reveal the key.
            QTest::addRow("%s wrong answer-row", mode) << m << "C"
                                                       << "B"
                                                       << "B" << plain;
            QTest::addRow("%s wrong chosen", mode) << m << "C"
                                                   << "B"
                                                   << "C" << chosenRow;
            QTest::addRow("%s wrong other", mode) << m << "C"
                                                  << "B"
                                                  << "D" << plain;
        }
        // Until the question is answered, study looks just like exam and practice, including the
        // row that holds the key.
        for (const char *row : { "B", "C", "D" })
            QTest::addRow("study unanswered %s", row) << "study"
                                                      << ""
                                                      << "B" << row << plain;
        // Once answered, study adds only a tint to the chosen look: "1p2cct" is the code of
        // chosenRow with c for correct in place of the dash. The row stays tappable.
        QTest::newRow("study right answer-row") << "study"
                                                << "B"
                                                << "B"
                                                << "B"
                                                << "1p2cct";
        QTest::newRow("study right other") << "study"
                                           << "B"
                                           << "B"
                                           << "D" << plain;
        // After a wrong choice the right row gets the correct tint but no badge, icon or stronger
        // border, so it is not mistaken for the learner's choice.
        QTest::newRow("study wrong answer-row") << "study"
                                                << "C"
                                                << "B"
                                                << "B"
                                                << "0n1-ct";
        QTest::newRow("study wrong chosen") << "study"
                                            << "C"
                                            << "B"
                                            << "C"
                                            << "1p2cwt";
        QTest::newRow("study wrong other") << "study"
                                           << "C"
                                           << "B"
                                           << "D" << plain;

        // Review marks the key's row even when nothing was chosen. The last character of the code
        // before the bar is a dash, as rows cannot be tapped in this mode, and the suffix puts the
        // meaning into words as well as colour.
        QTest::newRow("review unanswered answer-row") << "review"
                                                      << ""
                                                      << "B"
                                                      << "B"
                                                      << "0s2ac-|, correct answer";
        QTest::newRow("review unanswered other") << "review"
                                                 << ""
                                                 << "B"
                                                 << "D"
                                                 << "0n1---";
        // When the choice is right, one row plays both parts. The answer's border, icon and suffix
        // win, and only the badge, 1 instead of 0, still shows that it was chosen.
        QTest::newRow("review right answer-row") << "review"
                                                 << "B"
                                                 << "B"
                                                 << "B"
                                                 << "1s2ac-|, correct answer";
        QTest::newRow("review right other") << "review"
                                            << "B"
                                            << "B"
                                            << "C"
                                            << "0n1---";
        QTest::newRow("review wrong answer-row") << "review"
                                                 << "C"
                                                 << "B"
                                                 << "B"
                                                 << "0s2ac-|, correct answer";
        // The wrong choice is the only kind of row with the danger border. Together with the
        // answer's row, a wrongly answered question has two marked rows in review.
        QTest::newRow("review wrong chosen") << "review"
                                             << "C"
                                             << "B"
                                             << "C"
                                             << "1d2ww-|, your answer";
        QTest::newRow("review wrong other") << "review"
                                            << "C"
                                            << "B"
                                            << "D"
                                            << "0n1---";

        // A lower-case or spaced key still marks its row; a key of no row leaves every choice wrong.
        QTest::newRow("review lower-case key") << "review"
                                               << "C"
                                               << "b"
                                               << "B"
                                               << "0s2ac-|, correct answer";
        // Spaces around the key are ignored, so " B " gives the same code as the row with the
        // plain key.
        QTest::newRow("study spaced key") << "study"
                                          << "B"
                                          << " B "
                                          << "B"
                                          << "1p2cct";
        // No row carries the letter F, so the chosen B is shown as wrong and no row gets the
        // answer's look.
        QTest::newRow("review key of no row") << "review"
                                              << "B"
                                              << "F"
                                              << "B"
                                              << "1d2ww-|, your answer";
    }
    void visuals()
    {
        QFETCH(QString, mode);
        QFETCH(QString, chosen);
        QFETCH(QString, answer);
        QFETCH(QString, letter);
        QFETCH(QString, expected);
        // One comparison covers the whole visual. On failure, the two codes can be read place by
        // place with the legend above describe.
        QCOMPARE(describe(optionVisual(mode, chosen, answer, letter)), expected);
    }

    // The result marker: always in review, in study only once answered, never in exam or practice.
    void markers_data()
    {
        QTest::addColumn<QString>("mode");
        // The three states are joined by commas, so ",," stands for three empty markers and
        // ",correct,incorrect" for none while unanswered.
        QTest::addColumn<QString>("marks"); // unanswered, right, wrong
        QTest::newRow("exam") << "exam"
                              << ",,";
        QTest::newRow("practice") << "practice"
                                  << ",,";
        QTest::newRow("study") << "study"
                               << ",correct,incorrect";
        QTest::newRow("review") << "review"
                                << "unanswered,correct,incorrect";
    }
    void markers()
    {
        QFETCH(QString, mode);
        QFETCH(QString, marks);
        // The first flag tells whether the question was answered and the second whether the answer
        // was right. The order of the calls has to match that of the marks column: unanswered,
        // right, wrong.
        const QStringList shown { attemptMarkerKind(mode, false, false), attemptMarkerKind(mode, true, true),
                                  attemptMarkerKind(mode, true, false) };
        QCOMPARE(shown.join(QLatin1Char(',')), marks);
    }
};

BP_TEST_APPLESS_MAIN(TestOptionVisual)
#include "test_option_visual.moc"
