// Flash cards on their real page: the cards of a paper (fewer than asked), the banner of the card's
// back, the score dialog (again with the current score), "Practice again" with a seeded draw, the
// study day, the empty paper; and the subject dialog that opens the page.

#include "question_bank.h"
#include "drop_down_wheel.h"
#include "prepare_test_support.h"
#include "key_walk.h"
#include "qml_items.h"
#include "screenshots.h"
#include "test_registry.h"
#include "test_wait.h"

#include "core/dialogs/dialog_service.h"
#include "core/streak/record_streak.h"
#include "fake_study_days.h"
#include "core/util/message_service.h"
#include "prepare/flash_cards/flash_card_practice_controller.h"
#include "prepare/flash_cards/flash_card_practice_dto.h"
#include "prepare/flash_cards/select_flash_card_subject_controller.h"
#include "prepare/prepare_readers.h"
#include "support/random_source.h"

#include <QApplication>
#include <QTest>
#include <qcoro/qcorotask.h>

#include <algorithm>

using namespace banktest;

namespace {

// An 8-question paper: question n has the answer "B" for odd n, else "C".
void fillFlashCardPaper(Bank &bank, int questions = 8)
{
    // One course with two papers. Only paper 101 gets questions below; 102 stays without, and
    // emptyPaper() relies on that.
    bank.courses = { course(1, "CHEM") };
    bank.papers[1] = { paper(101, 1, "2019"), paper(102, 1, "2020") };
    for (int n = 1; n <= questions; ++n) {
        // The ids run from 101001 upwards and are distinct, so a test can tell the drawn cards
        // apart by id.
        Question q = question(101000 + n, 101, n, QStringLiteral("Question %1").arg(n),
                              n % 2 ? QStringLiteral("B") : QStringLiteral("C"));
        q.answer_meta = QStringLiteral("<p>Why %1</p>").arg(n);
        // The same id as the topic "Rates" below, which is how the explanation on the card's back
        // can name the topic.
        q.topic_id = 7;
        bank.questions[101].push_back(q);
    }
    Topic rates = topic(7, 1, QStringLiteral("Rates"));
    bank.topics[1] = { rates };
}

// A missing item gives a text that names it, so the comparison fails with a readable message
// instead of following a null pointer.
QString flashCardText(QmlView &view, const QString &name)
{
    QObject *item = findDeep(view.root(), name);
    return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
}

}

// The tests work the page as its user would, but mostly by calling its QML functions by name, and
// read the outcome from the items' properties and from the controller.
class TestFlashCards : public QObject
{
    Q_OBJECT

    std::unique_ptr<QuestionBank<PrepareReaders>> _fixture;
    std::unique_ptr<QmlView> _root;
    // Filled by the recorder's lambda, one entry for each study day that is asked for, so its size
    // tells how often a practice was completed.
    QList<StreakType> _days;
    std::unique_ptr<FakeStudyDayRecorder> _recorder;
    std::unique_ptr<SeededRandom> _random;

    // The new generator is installed before the assignment frees the old one, so RandomSource does
    // not point at a destroyed object in between. It has to be called before the draw that it is
    // to steer.
    void seed(std::uint64_t value)
    {
        auto next = std::make_unique<SeededRandom>(value);
        RandomSource::setInstance(next.get());
        _random = std::move(next);
    }

    // Gives the page once its controller has stopped loading, or null when another page is on top
    // or the loading takes more than ten seconds. A failed read ends the loading too, so the page
    // still comes back and the caller has to look at errorText().
    QQuickItem *open(int cards, qint64 paperId = 101)
    {
        Bank &bank = _fixture->bank;
        auto dto = std::make_shared<FlashCardPracticeDto>(FlashCardPracticeDto {
            bank.courses.front(), paperId == 101 ? bank.papers[1][0] : bank.papers[1][1], cards, 3 });
        Router::instance().push(QStringLiteral("/flash-card-practice-page"), QVariant::fromValue(dto));
        QQuickItem *page = Router::instance().currentItem();
        // When the push brings up no such page, the current item is a different one, and asking it
        // for the controller would make no sense.
        if (!page || page->objectName() != QLatin1String("flashCardPracticePage"))
            return nullptr;
        FlashCardPracticeController *controller = practiceOf(page);
        // The wait runs the event loop, which lets reads that are under way go on.
        if (!QTest::qWaitFor([controller] { return !controller->loading(); }, 10000))
            return nullptr;
        return page;
    }
    static FlashCardPracticeController *practiceOf(QQuickItem *page)
    {
        return page->property("controller").value<FlashCardPracticeController *>();
    }
    // An untyped parameter of a QML function is a QVariant to C++, so the letter has to be passed
    // as one for the call to find the function.
    static void choose(QQuickItem *page, const QString &letter)
    {
        QMetaObject::invokeMethod(page, "onOptionSelected", Q_ARG(QVariant, letter));
    }
    static void next(QQuickItem *page) { QMetaObject::invokeMethod(page, "gotoNextQuestion"); }
    // The letter that is right for the card shown.
    static QString answerOf(FlashCardPracticeController *controller) { return controller->currentQuestion()->answer; }
    // The bank's answers are only "B" and "C", so the other of the two is certain to be wrong.
    static QString wrongOf(FlashCardPracticeController *controller) { return answerOf(controller) == "B" ? "C" : "B"; }
    // Opens the subject dialog for exam content 3 and gives its controller once it is made (its
    // dialog id in id); nullptr when it is not.
    SelectFlashCardSubjectController *openSubjectDialog(int *id = nullptr)
    {
        const int opened = DialogService::instance().openFor(
            QStringLiteral("qrc:/BrightPath/Prepare/flash_cards/SelectFlashCardSubjectDialog.qml"),
            { { QStringLiteral("examContentId"), 3 } });
        // Handed out before the wait, so the caller has the dialog's id even when the controller
        // does not appear and null is returned.
        if (id)
            *id = opened;
        if (!QTest::qWaitFor(
                [this] { return findDeep(_root->root(), QStringLiteral("selectFlashCardSubjectController")); }))
            return nullptr;
        return preparetest::objectInView<SelectFlashCardSubjectController>(
            _root.get(), QStringLiteral("selectFlashCardSubjectController"));
    }
    // Empty while no message dialog is open, so it can be polled until the dialog comes up.
    QString dialogTitle()
    {
        QObject *dialog = findDeep(_root->root(), QStringLiteral("messageDialog"));
        return dialog ? dialog->property("title").toString() : QString();
    }

private slots:
    void init()
    {
        _fixture = std::make_unique<QuestionBank<PrepareReaders>>();
        // The bank is filled before the root opens; a test that needs other content changes it
        // before it opens its page or dialog.
        fillFlashCardPaper(_fixture->bank);
        _days.clear();
        // The co_return makes the lambda a coroutine, as the Task return type needs. It waits for
        // nothing, so the day is noted without a suspension in between.
        _recorder = std::make_unique<FakeStudyDayRecorder>([this](StreakType kind, QDateTime) -> QCoro::Task<void> {
            _days << kind;
            co_return;
        });
        _root = openAppRoot();
        QVERIFY(_root->root());
    }
    void cleanup()
    {
        // The pages go first, as their controllers use the bank, the recorder and the random
        // source that are taken down after them.
        _root.reset();
        // Reads still under way end before their content goes.
        QTRY_COMPARE(_fixture->bank.underWay, 0);
        _recorder.reset();
        // The global pointer is cleared before the generator that it may point to is freed.
        RandomSource::setInstance(nullptr);
        _random.reset();
        _fixture.reset();
    }

    void fewerQuestionsThanCards()
    {
        // Ten cards are asked of a paper with eight questions, so the practice shrinks to eight.
        QQuickItem *page = open(10);
        QVERIFY(page);
        FlashCardPracticeController *practice = practiceOf(page);
        QCOMPARE(practice->count(), 8);
        QSet<qint64> seen;
        for (int n = 1; n <= 8; ++n) {
            QCOMPARE(flashCardText(*_root, "flashCardPosition"), QStringLiteral("Question %1 of 8").arg(n));
            // Ids are gathered in a set, so a card drawn twice would leave fewer than eight at the
            // end.
            seen.insert(practice->currentQuestion()->id);
            // Every other card answered right.
            choose(page, n % 2 ? answerOf(practice) : wrongOf(practice));
            // Choosing an option turns the card to its back, and going on shows the front of the
            // next one.
            QVERIFY(page->property("flipped").toBool());
            next(page);
            QVERIFY(!page->property("flipped").toBool());
        }
        QCOMPARE(int(seen.size()), 8);
        // Right on cards 1, 3, 5 and 7 and wrong on the others, which makes 4 of 8.
        QTRY_COMPARE(dialogTitle(), QStringLiteral("Score: 4/8"));
        QCOMPARE(int(_days.size()), 1);
        QVERIFY(_days.front() == StreakType::flash_card);
    }

    void theBackTellsTheChoice()
    {
        QQuickItem *page = open(5);
        QVERIFY(page);
        FlashCardPracticeController *practice = practiceOf(page);
        // The right letter depends on which question was drawn, so it is read from the card and
        // not fixed here.
        choose(page, answerOf(practice));
        QCOMPARE(flashCardText(*_root, "flashCardBannerText"), QStringLiteral("Weldone, you got the correct answer"));
        QCOMPARE(flashCardText(*_root, "flashCardAnswer"), QStringLiteral("Answer: ") + answerOf(practice));
        // The explanation names the card's topic.
        QObject *explanation = findDeep(_root->root(), QStringLiteral("explanationHtml"));
        QVERIFY(explanation);
        // Polled, because the explanation may get its text later than the banner does.
        QTRY_VERIFY(explanation->property("html").toString().contains(QStringLiteral("Topic: Rates")));
        // Turned back and chosen again: the new letter replaces the old one.
        const QString wrong = wrongOf(practice);
        // Back to the front first: the second choice is then made on the same card, and its letter
        // alone decides the banner and isCorrect().
        QMetaObject::invokeMethod(page, "flipToFront");
        choose(page, wrong);
        QCOMPARE(flashCardText(*_root, "flashCardBannerText"),
                 QStringLiteral("Your selected answer ") + wrong + QStringLiteral(" is Wrong"));
        QVERIFY(!practice->isCorrect());
    }

    void turnedWithoutAnswering()
    {
        QQuickItem *page = open(5);
        QVERIFY(page);
        FlashCardPracticeController *practice = practiceOf(page);
        QMetaObject::invokeMethod(page, "turnCard");
        QVERIFY(page->property("flipped").toBool());
        // With no letter chosen its place in the sentence stays empty, which leaves two spaces
        // between "answer" and "is".
        QCOMPARE(flashCardText(*_root, "flashCardBannerText"), QStringLiteral("Your selected answer  is Wrong"));
        // Four steps lead from the first card to the fifth; the fifth step finds no further card
        // and brings up the score.
        for (int n = 0; n < 5; ++n)
            next(page);
        QTRY_COMPARE(dialogTitle(), QStringLiteral("Score: 0/5"));
        // Finishing does not move past the end: the practice still stands on its last card.
        QVERIFY(practice->onLastCard());
    }

    void dialogOpenedAgainShowsTheCurrentScore()
    {
        QQuickItem *page = open(5);
        QVERIFY(page);
        FlashCardPracticeController *practice = practiceOf(page);
        for (int n = 0; n < 4; ++n)
            next(page);
        next(page);
        QTRY_COMPARE(dialogTitle(), QStringLiteral("Score: 0/5"));
        // Closed by a tap outside: the last card stays; answered now, the score follows.
        DialogService::instance().closeTop();
        // The old dialog has to be gone before the next step, or its title could be read in place
        // of the new one.
        QTRY_VERIFY(!findDeep(_root->root(), QStringLiteral("messageDialog")));
        choose(page, answerOf(practice));
        next(page);
        // The score is worked out anew at each completion: one right answer, on the last card, now
        // gives 1/5.
        QTRY_COMPARE(dialogTitle(), QStringLiteral("Score: 1/5"));
        QCOMPARE(int(_days.size()), 2); // asked at each completion; the streak itself keeps one a day
    }

    void practiceAgainDrawsAnew()
    {
        // Seeded before the page opens, as the first draw happens while the page loads.
        seed(7);
        QQuickItem *page = open(5);
        QVERIFY(page);
        FlashCardPracticeController *practice = practiceOf(page);
        QList<qint64> first;
        for (int n = 0; n < 5; ++n) {
            first << practice->currentQuestion()->id;
            choose(page, answerOf(practice));
            next(page);
        }
        QTRY_COMPARE(dialogTitle(), QStringLiteral("Score: 5/5"));
        QObject *again = findDeep(_root->root(), QStringLiteral("dialogCancel"));
        QVERIFY(again);
        // The cancel button of the shared dialog carries the second choice here, so its label is
        // checked before it is pressed.
        QCOMPARE(again->property("text").toString(), QStringLiteral("Practice again"));
        // Calling the signal by name has the same effect on its handlers as a real click, without
        // a mouse position.
        QMetaObject::invokeMethod(again, "clicked");
        QTRY_VERIFY(!practice->loading() && practice->isReady());
        // The new round starts at the first card with as many cards as before.
        QCOMPARE(practice->currentIndex(), 0);
        QCOMPARE(practice->count(), 5);
        QList<qint64> second;
        for (int n = 0; n < 5; ++n) {
            second << practice->currentQuestion()->id;
            QVERIFY(!practice->isCorrect()); // a fresh start, nothing answered
            practice->moveToNextQuestion();
        }
        // The lists are compared in order. Both draws come from the one seeded generator, the
        // second going on where the first stopped, so the outcome is the same on each run.
        QVERIFY(first != second);
        // The same seed draws the same cards.
        seed(7);
        // Seeding again puts the generator back to its start, so this draw repeats the first one,
        // card for card.
        practice->initPractice();
        QTRY_VERIFY(!practice->loading() && practice->isReady());
        QList<qint64> third;
        for (int n = 0; n < 5; ++n) {
            third << practice->currentQuestion()->id;
            practice->moveToNextQuestion();
        }
        QCOMPARE(third, first);
    }

    void continueClosesThePage()
    {
        // Puts a page beneath the cards, so that there is one to return to when they close.
        Router::instance().push(QStringLiteral("/about-page"));
        QQuickItem *page = open(5);
        QVERIFY(page);
        // Taken with the card page already open, so closing just that page gives one less.
        const int depth = Router::instance().depth();
        for (int n = 0; n < 5; ++n)
            next(page);
        QTRY_VERIFY(findDeep(_root->root(), QStringLiteral("dialogContinue")));
        QMetaObject::invokeMethod(findDeep(_root->root(), QStringLiteral("dialogContinue")), "clicked");
        QTRY_COMPARE(Router::instance().depth(), depth - 1);
    }

    void emptyPaper()
    {
        // Paper 102 has no questions, so the read succeeds and finds nothing.
        QQuickItem *page = open(5, 102);
        QVERIFY(page);
        // Empty is a state of its own: the loading is over, there is no error, and yet there are
        // no cards to show.
        QVERIFY(!practiceOf(page)->loading() && practiceOf(page)->errorText().isEmpty()
                && !practiceOf(page)->isReady());
        QObject *empty = findDeep(_root->root(), QStringLiteral("flashCardEmpty"));
        QVERIFY(empty && empty->property("visible").toBool());
        QCOMPARE(empty->property("title").toString(), QStringLiteral("This paper has no questions."));
        QVERIFY(!findDeep(_root->root(), QStringLiteral("flashCardLoading"))->property("visible").toBool());
    }

    // A paper that cannot be read shows the shared error with "Try again", which draws the cards.
    void unreadablePaperOffersTryAgain()
    {
        // Set before the page opens, so that its very first read fails.
        _fixture->bank.failing = true;
        QQuickItem *page = open(5);
        QVERIFY(page);
        FlashCardPracticeController *practice = practiceOf(page);
        QVERIFY(!practice->errorText().isEmpty());
        QObject *error = findDeep(_root->root(), QStringLiteral("flashCardError"));
        QVERIFY(error && error->property("visible").toBool());
        QCOMPARE(error->property("actionLabel").toString(), QStringLiteral("Try again"));
        QVERIFY(!findDeep(_root->root(), QStringLiteral("flashCardEmpty"))->property("visible").toBool());
        // Lifted before the tap, so that the second read can succeed.
        _fixture->bank.failing = false;
        // Looked for below the error item only, so that a button of the same name elsewhere on the
        // page is not taken for it.
        QQuickItem *tryAgain =
            itemNamed(qobject_cast<QQuickItem *>(error), QStringLiteral("emptyAction"), ItemVisibility::VisibleOnly);
        QVERIFY(tryAgain);
        QVERIFY(clickItem(tryAgain));
        QTRY_VERIFY(!practice->loading() && practice->isReady());
        QVERIFY(!error->property("visible").toBool());
        QCOMPARE(practice->count(), 5);
    }

    void subjectDialogOpensThePractice()
    {
        // Starts at a value that is no valid id, so the check below shows that the dialog really
        // gave one.
        int id = -1;
        SelectFlashCardSubjectController *choice = openSubjectDialog(&id);
        QVERIFY(id >= 0);
        QVERIFY(choice);
        QTRY_COMPARE(choice->courseCodes(), QStringList { "CHEM" });
        QCOMPARE(choice->numOfQuestions(), 5);
        // Without a subject and a session submit() refuses and leaves a message for the user.
        QVERIFY(!choice->submit());
        QCOMPARE(MessageService::instance().lastMessage().value("message").toString(),
                 QStringLiteral("Please select a subject and session"));
        choice->chooseCourse(0);
        // Checked at once, before the event loop runs again: choosing a subject starts the read of
        // its papers within the call itself.
        QVERIFY(choice->loading());
        QVERIFY(!choice->papersRead());
        // The parentheses keep the macro from taking the comma inside the braces as the start of
        // another argument.
        QTRY_COMPARE(choice->paperLabels(), (QStringList { "2019", "2020" }));
        choice->choosePaper(0);
        // Differs from the preset 5, so the 10 found in the page's argument can only come from
        // this choice.
        choice->setNumOfQuestions(10);
        QMetaObject::invokeMethod(findDeep(_root->root(), QStringLiteral("flashCardSubmit")), "clicked");
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/flash-card-practice-page"));
        const auto dto = preparetest::topArgument().value<std::shared_ptr<FlashCardPracticeDto>>();
        QVERIFY(dto);
        QCOMPARE(dto->course.id, 1);
        QCOMPARE(dto->courseSession.id, 101);
        QCOMPARE(dto->numOfQuestions, 10);
        QCOMPARE(dto->examContentId, 3);
        // Submitting also closes the dialog, which is followed by its own id, whatever else may be
        // open.
        QTRY_VERIFY(!DialogService::instance().isOpen(id));
    }

    // A failed read in the subject dialog shows its text with "Try again" (never "Loading..." for
    // ever, nor an empty list), and "Try again" reads what is missing: the subjects, or the chosen
    // subject's papers.
    void subjectDialogFailedRead_data()
    {
        // The name of the bank's read that is to fail; it is handed to failAt and also ends the
        // screenshot's name.
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QString>("text");
        QTest::newRow("subjects") << "listCourses" << SelectFlashCardSubjectController::subjectsFailedText;
        QTest::newRow("papers") << "listCourseSessions" << SelectFlashCardSubjectController::papersFailedText;
    }
    void subjectDialogFailedRead()
    {
        QFETCH(QString, failing);
        QFETCH(QString, text);
        // Set before the dialog opens, as the subjects are read when it comes up.
        _fixture->bank.failAt = failing;
        SelectFlashCardSubjectController *choice = openSubjectDialog();
        QVERIFY(choice);
        const bool papers = failing == QLatin1String("listCourseSessions");
        // Here the subjects have to arrive first: the papers are read only once a subject has been
        // chosen.
        if (papers) {
            QTRY_COMPARE(choice->courseCodes(), QStringList { "CHEM" });
            choice->chooseCourse(0);
        }
        QTRY_COMPARE(choice->errorText(), text);
        QVERIFY(!choice->loading());
        auto *error = qobject_cast<QQuickItem *>(findDeep(_root->root(), QStringLiteral("flashCardError")));
        // The dialog's items stand on the window's overlay, not below the root item.
        QQuickItem *overlay = _root->window().contentItem();
        QVERIFY(error);
        QTRY_VERIFY(error->isVisible());
        QCOMPARE(error->property("title").toString(), text);
        QCOMPARE(error->property("actionLabel").toString(), QStringLiteral("Try again"));
        QVERIFY(!itemNamed(overlay, QStringLiteral("flashCardLoading"), ItemVisibility::VisibleOnly));
        // The session field is hidden during the error, so an empty list is not mistaken for a
        // subject without papers.
        QVERIFY(!itemNamed(overlay, QStringLiteral("flashCardSession"), ItemVisibility::VisibleOnly));
        QVERIFY(screenshots::saveLightAndDark(*_root, QStringLiteral("flash_card_dialog_failed_") + failing));

        _fixture->bank.failAt.clear();
        QQuickItem *tryAgain = itemNamed(error, QStringLiteral("emptyAction"), ItemVisibility::VisibleOnly);
        QVERIFY(clickItem(tryAgain));
        // Just the list that failed has to come in: for the papers the chosen subject still stands
        // and need not be picked again.
        if (papers) {
            QTRY_COMPARE(choice->paperLabels(), (QStringList { "2019", "2020" }));
        } else {
            QTRY_COMPARE(choice->courseCodes(), QStringList { "CHEM" });
        }
        QVERIFY(choice->errorText().isEmpty());
        QVERIFY(!error->isVisible());
        // With the error gone the session field takes its place again, in both cases.
        QTRY_VERIFY(itemNamed(overlay, QStringLiteral("flashCardSession"), ItemVisibility::VisibleOnly));
    }

    // A long card shows all its options: in a small window the page scrolls to option D by the
    // wheel over the card and by the keys (Tab to it, Space chooses it), and a scroll bar beside the
    // page tells that there is more below before anything has scrolled. The card was once 500
    // high whatever it held, its end cut off with nothing to tell.
    void aLongCardReachesItsLastOption_data()
    {
        QTest::addColumn<QString>("way"); // "wheel" or "Tab"
        QTest::newRow("the wheel") << "wheel";
        QTest::newRow("Tab, Space") << "Tab";
    }
    void aLongCardReachesItsLastOption()
    {
        QFETCH(QString, way);
        // Every question gets the long text, as any of them may be drawn for the first card.
        for (Question &q : _fixture->bank.questions[101]) {
            QString text;
            for (int n = 1; n <= 6; ++n)
                text += QStringLiteral("<p>Line %1 of a long question about the rate of a reaction, which runs on "
                                       "across the card.</p>")
                            .arg(n);
            q.question = text;
        }
        // The window and the root item are both set to the small size, so the page is laid out for
        // it.
        _root->window().resize(480, 560);
        _root->root()->setSize(QSizeF(480, 560));
        QQuickItem *page = open(3);
        QVERIFY(page);
        QQuickItem *optionD = nullptr;
        // The assignment inside the condition keeps the pointer from the try that succeeds, for
        // use further down.
        QTRY_VERIFY(
            (optionD = itemNamed(itemNamed(page, QStringLiteral("flashCardFront")), QStringLiteral("option_D"))));
        // Positions are measured only after the layout has come to rest.
        QVERIFY(waitSettled(page));
        // Guards the test itself: if option D were in view from the start, the steps below would
        // prove nothing.
        QVERIFY2(!itemInView(optionD), "the card fits the window: nothing to reach");
        const QList<QQuickItem *> bars = shownVerticalScrollBars(page);
        QVERIFY2(!bars.isEmpty(), "no scroll bar tells of the rest of the card");
        // Drawn, not only there: a bar's handle fades out while the bar rests unless it is kept shown.
        QTRY_VERIFY2(std::any_of(bars.begin(), bars.end(),
                                 [](QQuickItem *bar) {
                                     // An item's opacity does not include that of its parent, so
                                     // the bar and its handle are both checked.
                                     auto *handle = bar->property("contentItem").value<QQuickItem *>();
                                     return bar->opacity() > 0.5 && handle && handle->isVisible()
                                         && handle->opacity() > 0.5;
                                 }),
                     "no scroll bar's handle is drawn");

        if (way == QLatin1String("wheel")) {
            QQuickItem *card = itemNamed(page, QStringLiteral("flashCard"));
            // Stops as soon as option D is in view, and gives up after 30 turns instead of running
            // for ever.
            for (int turn = 0; turn < 30 && !itemInView(optionD); ++turn)
                QVERIFY(turnWheelDownOver(card, 1));
            QVERIFY2(itemInView(optionD), "the wheel did not bring option D into view");
        } else {
            QVERIFY(tabTo(
                _root->window(), [optionD](QQuickItem *item) { return item == optionD; }, 20));
            // Moving the focus has to scroll by itself: no wheel is turned in this case.
            QTRY_VERIFY2(itemInView(optionD), "option D took the keys out of view");
            QTest::keyClick(&_root->window(), Qt::Key_Space);
            QTRY_VERIFY(page->property("flipped").toBool());
            // No question in the bank has the answer "D", so the second text is the one expected
            // here.
            QCOMPARE(flashCardText(*_root, "flashCardBannerText"),
                     practiceOf(page)->isCorrect() ? QStringLiteral("Weldone, you got the correct answer")
                                                   : QStringLiteral("Your selected answer D is Wrong"));
        }
    }

    // The wheel over the dialog's open drop-down scrolls its long list of sessions and nothing
    // else: the page beneath keeps its place, and the drop-down and the dialog stay open.
    void theWheelOverAnOpenDropDownLeavesThePage()
    {
        // Thirty more sessions, "1990" to "2019", make 32 with the two from the bank, enough to
        // overflow the drop-down.
        for (int i = 0; i < 30; ++i)
            _fixture->bank.papers[1].push_back(paper(200 + i, 1, QString::number(1990 + i)));
        QQuickItem *page = pushScrollingPage();
        QVERIFY(page);
        const QList<qreal> resting = scrollPositions(page);
        // The page beneath has a single scroll position, recorded now and compared after the wheel
        // was turned.
        QCOMPARE(resting.size(), 1);
        SelectFlashCardSubjectController *choice = openSubjectDialog();
        QVERIFY(choice);
        QTRY_COMPARE(choice->courseCodes(), QStringList { "CHEM" });
        choice->chooseCourse(0);
        QTRY_COMPARE(choice->paperLabels().size(), 32);
        auto *box = qobject_cast<QQuickItem *>(findDeep(_root->root(), QStringLiteral("flashCardSession")));
        QQuickItem *list = openDropDownList(box);
        QVERIFY(list);
        // A list that fits could not scroll, and the wheel test below would say nothing.
        QVERIFY2(list->property("contentHeight").toReal() > list->height(), "the list of sessions fits");
        QVERIFY2(wheelScrollsList(list), "the wheel did not move the list of sessions");
        // One more turn after the list has moved; the page must not have taken any of it.
        QVERIFY(turnWheelDownOver(list));
        QCOMPARE(scrollPositions(page), resting);
        // Scrolling must not count as a tap outside, which would close the drop-down or the
        // dialog.
        QVERIFY(dropDownOpen(box));
        QVERIFY(DialogService::instance().isDialogOpen());
    }
};

BP_TEST_MAIN(TestFlashCards)
#include "test_flash_cards.moc"
