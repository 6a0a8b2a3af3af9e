/*
 * Feeds spelled-out key sequences to an ExamKeyHandler wired to a real ExamController, then
 * compares the question on screen, the answers and the number of submit requests with the expected
 * ones. Every data row builds its own exam in the row's mode, so no answers carry over between
 * rows. The mapping from key code to action is also checked directly, without a controller.
 */
#include "exam_test_fixture.h"
#include "fake_time.h"
#include "exam/page/exam_key_handler.h"
#include "exam/session/exam_controller.h"
#include "test_registry.h"

#include <QSignalSpy>
#include <QTest>

using namespace examtest;

namespace {

// "question index:answer" of the first subject's question on screen, and its answers ("-" for
// none) in question order.
QString state(ExamController &controller)
{
    QStringList answers;
    const ExamCourse &subject = controller.exam().exam_courses.front();
    for (const Question &question : *subject.questions) {
        // A question may have no activity, or an activity without an attempt; both give "-", so
        // single-letter answers keep their position in the string.
        const QuestionActivity *activity = subject.questionAttemptHandler.getActivity(question);
        answers << (activity && activity->attempt ? *activity->attempt : QStringLiteral("-"));
    }
    return QString::number(controller.getCurrentQuestionIndex(0)) + QLatin1Char(':') + answers.join(QString());
}

}

class TestExamKeyHandler : public QObject
{
    Q_OBJECT
    std::unique_ptr<ExamControllerRig> rig;

private slots:
    // Qt Test runs this before every data row too, so each row starts with a fresh rig.
    void init() { rig = std::make_unique<ExamControllerRig>(); }
    void cleanup() { rig.reset(); }

    // Keys as letters ("r" marks the next key as an auto-repeat, "o" the next as pressed with an
    // overlay open) on a three-question subject; the state afterwards and the submit requests.
    void keys_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("submits");
        // A answers question 0, N moves to index 1, B answers there and D replaces it, since
        // answering does not move on: "1:AD-".
        QTest::newRow("answer, next, answer") << "exam"
                                              << "ANBD"
                                              << "1:AD-" << 0;
        QTest::newRow("letters only A to D") << "exam"
                                             << "EX"
                                             << "0:---" << 0;
        QTest::newRow("prev at the start") << "exam"
                                           << "PA"
                                           << "0:A--" << 0;
        // Four moves on three questions stop at index 2, so C lands on the last one.
        QTest::newRow("next at the end") << "exam"
                                         << "NNNNC"
                                         << "2:--C" << 0;
        QTest::newRow("review answers nothing") << "review"
                                                << "ANB"
                                                << "1:---" << 0;
        // Only the first N counts; with the repeats the answer would land on index 2 instead of 1.
        QTest::newRow("auto-repeat ignored") << "exam"
                                             << "NrNrNA"
                                             << "1:-A-" << 0;
        QTest::newRow("overlay open") << "exam"
                                      << "oAoNoS"
                                      << "0:---" << 0;
        QTest::newRow("submit") << "exam"
                                << "S"
                                << "0:---" << 1;
        QTest::newRow("study submits by key") << "study"
                                              << "AS"
                                              << "0:A--" << 1;
        // Review mode ignores answer letters, but S still emits the request.
        QTest::newRow("review result dialog") << "review"
                                              << "S"
                                              << "0:---" << 1;
    }
    void keys()
    {
        QFETCH(QString, mode);
        QFETCH(QString, keys);
        QFETCH(QString, state);
        QFETCH(int, submits);
        auto running = exam({ subject(1, 3, 100) }, 60, mode);
        ExamController controller(running);
        controller.registerExamTabs();
        ExamKeyHandler handler;
        handler.setController(&controller);
        QSignalSpy submitted(&handler, &ExamKeyHandler::submitRequested);
        bool repeat = false;
        bool overlay = false;
        for (const QChar c : keys) {
            // The lower-case markers send no key; they set a flag for the key that follows.
            if (c == QLatin1Char('r')) {
                repeat = true;
                continue;
            }
            if (c == QLatin1Char('o')) {
                overlay = true;
                continue;
            }
            // Qt's letter codes are consecutive, so 'N' becomes Key_A + 13, which is Key_N;
            // sequences must therefore use upper-case letters for keys.
            handler.handleKey(Qt::Key_A + (c.unicode() - 'A'), repeat, overlay);
            // Clearing both flags limits a marker to one key.
            repeat = overlay = false;
        }
        // The fetched column hides the helper of the same name, hence the "::".
        QCOMPARE(::state(controller), state);
        QCOMPARE(submitted.count(), submits);
    }

    void lettersInEitherCase()
    {
        // Qt gives one key code for both cases; the action names the upper-case option.
        QCOMPARE(examKeyAction(Qt::Key_C, false, false, false).option, QStringLiteral("C"));
        QCOMPARE(examKeyAction(Qt::Key_E, false, false, false).kind, ExamKey::none);
    }
};

BP_TEST_GUILESS_MAIN(TestExamKeyHandler)
#include "test_exam_key_handler.moc"
