// The read-only question preview: its option rows, key and explanation on the real view, and
// the saved bookmark's page reached by its route in each of its states.
#include "app_root.h"
#include "exam_storage_fixture.h"
#include "qml_items.h"
#include "qml_view.h"
#include "question_bank.h"
#include "screenshots.h"
#include "test_registry.h"

#include "core/routes/router.h"
#include "core/state/app_state.h"
#include "exam/questions/question_image_rule.h"
#include "exam/review/preview_bookmark_controller.h"
#include "exam/review/preview_question_state.h"
#include "model/json/json_fields.h"
#include "model/practice/bookmarked_question.h"

#include <QQuickItem>
#include <QTest>

using namespace examtest;

namespace {

Question previewQuestion(qint64 id, qint64 paperId, const char *answer, Json extra = Json::object())
{
    Json json { { "id", id },
                { "course_session_id", paperId },
                { "question", "<p>What is 2 + 2?</p>" },
                { "question_no", 12 },
                { "option_a", "3" },
                { "option_b", "4" },
                { "option_c", "5" },
                { "option_d", "6" },
                { "answer", answer } };
    for (auto it = extra.begin(); it != extra.end(); ++it)
        json[it.key()] = it.value();
    return Question::fromJson(json);
}

Course previewCourse(std::optional<qint64> examContentId)
{
    Json json { { "id", 1 }, { "course_code", "MTH" } };
    if (examContentId)
        json["exam_content_id"] = *examContentId;
    return Course::fromJson(json);
}

CourseSession previewPaper()
{
    return CourseSession::fromJson(Json { { "id", 10 }, { "course_id", 1 }, { "session", "2019" } });
}

BookmarkedQuestion previewBookmark(qint64 questionId)
{
    return BookmarkedQuestion(QStringLiteral("MTH"), 1, 10, 7, QStringLiteral("<p>What is 2 + 2?</p>"), questionId, 12);
}

}

class TestQuestionPreview : public QObject
{
    Q_OBJECT

    std::unique_ptr<ReviewStage> stage;
    std::unique_ptr<QmlView> view;

    QQuickItem *loadPreview(const Question &q, std::optional<qint64> examContentId = 3)
    {
        view = std::make_unique<QmlView>();
        if (!view->load(QStringLiteral("qrc:/BrightPath/Exam/review/QuestionPreview.qml"),
                        { { QStringLiteral("width"), 800 },
                          { QStringLiteral("height"), 700 },
                          { QStringLiteral("course"), QVariant::fromValue(previewCourse(examContentId)) },
                          { QStringLiteral("paper"), QVariant::fromValue(previewPaper()) },
                          { QStringLiteral("question"), QVariant::fromValue(q) } })) {
            qWarning() << view->errors();
            return nullptr;
        }
        return view->root();
    }
    QQuickItem *openBookmark(const BookmarkedQuestion &saved)
    {
        view = std::make_unique<QmlView>();
        if (!loadAppRoot(*view, QString())) {
            qWarning() << view->errors();
            return nullptr;
        }
        return Router::instance().push(QStringLiteral("/preview-bookmarked-question-page"), QVariant::fromValue(saved));
    }

private slots:
    void init()
    {
        stage = std::make_unique<ReviewStage>();
        stage->content.bank.courses = { previewCourse(std::nullopt) };
        stage->content.bank.papers[1] = { previewPaper() };
        stage->content.bank.questions[10] = { previewQuestion(100, 10, "B") };
    }
    void cleanup()
    {
        view.reset();
        stage.reset();
    }

    void optionPairs_data()
    {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("letters");
        QTest::newRow("no option E") << "{}"
                                     << "ABCD";
        QTest::newRow("empty option E") << R"({"option_e": ""})"
                                        << "ABCD";
        QTest::newRow("option E") << R"({"option_e": "7"})"
                                  << "ABCDE";
        QTest::newRow("empty option C keeps its row") << R"({"option_c": ""})"
                                                      << "ABCD";
    }
    void optionPairs()
    {
        QFETCH(QString, extra);
        QFETCH(QString, letters);
        QString shown;
        for (const auto &pair :
             PreviewQuestionState::optionPairs(previewQuestion(1, 10, "A", Json::parse(extra.toStdString()))))
            shown += pair.first;
        QCOMPARE(shown, letters);
    }

    // Each option's line of text stands level with its badge, the letter's as the key's tick.
    void optionTextStandsLevelWithItsBadge()
    {
        QQuickItem *root = loadPreview(previewQuestion(100, 10, "C"));
        QVERIFY(root);
        for (const QString letter : { "A", "C" }) {
            QQuickItem *row = itemNamed(root, QStringLiteral("previewOption_") + letter);
            QVERIFY2(row, qPrintable(letter));
            QTRY_VERIFY(itemNamed(row, QStringLiteral("htmlBlockText")));
            QVERIFY(waitSettled(row));
            const double below = optionLineBelowBadge(row);
            QVERIFY2(qAbs(below) <= 2, qPrintable(letter + ": " + QString::number(below)));
        }
    }

    // A key stored in lower case marks its option, and the key box shows it as stored; the
    // explanation shows when it holds more than blanks.
    void previewMarksTheKeyAndExplains_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("meta");
        QTest::addColumn<bool>("explained");
        QTest::newRow("lower-case key, blank explanation") << "c"
                                                           << "   " << false;
        QTest::newRow("upper-case key, explanation") << "C"
                                                     << "<p>Count on.</p>" << true;
        QTest::newRow("spaced key, no explanation") << " c "
                                                    << "" << false;
    }
    void previewMarksTheKeyAndExplains()
    {
        QFETCH(QString, answer);
        QFETCH(QString, meta);
        QFETCH(bool, explained);
        Json extra = Json::object();
        if (!meta.isEmpty())
            extra["answer_meta"] = meta.toStdString();
        QQuickItem *root = loadPreview(previewQuestion(100, 10, answer.toUtf8().constData(), extra));
        QVERIFY(root);
        QCOMPARE(itemNamed(root, QStringLiteral("previewHeader"))->property("text").toString(),
                 QStringLiteral("MTH - 2019"));
        QCOMPARE(itemNamed(root, QStringLiteral("previewNumber"))->property("text").toString(),
                 QStringLiteral("Question 12"));
        for (const QString letter : { "A", "B", "C", "D" }) {
            QQuickItem *row = itemNamed(root, QStringLiteral("previewOption_") + letter);
            QVERIFY2(row, qPrintable(letter));
            const bool correct = letter == QLatin1String("C");
            QCOMPARE(row->property("border").value<QObject *>()->property("width").toInt(), correct ? 2 : 1);
            QCOMPARE(itemNamed(row, QStringLiteral("optionBadgeIcon"))->isVisible(), correct);
        }
        QVERIFY(!itemNamed(root, QStringLiteral("previewOption_E")));
        QCOMPARE(itemNamed(root, QStringLiteral("previewAnswerText"))->property("text").toString(),
                 QStringLiteral("Correct answer: ") + answer);
        QCOMPARE(itemNamed(root, QStringLiteral("previewExplanationHtml"))->isVisible(), explained);
        QCOMPARE(itemNamed(root, QStringLiteral("previewNoExplanation"))->isVisible(), !explained);
        QCOMPARE(itemNamed(root, QStringLiteral("previewNoExplanation"))->property("text").toString(),
                 PreviewQuestionState::noExplanationText);
    }

    // The bookmark's page by its route: each way its reading can end.
    void bookmarkPageStates_data()
    {
        QTest::addColumn<qint64>("questionId");
        QTest::addColumn<QString>("failAt");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("tryAgain");
        QTest::newRow("shown") << qint64(100) << ""
                               << "" << false;
        QTest::newRow("question gone from its paper") << qint64(999) << ""
                                                      << "Saved question not found" << false;
        QTest::newRow("a read that throws") << qint64(100) << "getQuestion"
                                            << "Question unavailable" << true;
    }
    void bookmarkPageStates()
    {
        QFETCH(qint64, questionId);
        QFETCH(QString, failAt);
        QFETCH(QString, title);
        QFETCH(bool, tryAgain);
        stage->content.bank.failAt = failAt;
        QQuickItem *page = openBookmark(previewBookmark(questionId));
        QVERIFY(page);
        auto *controller =
            qobject_cast<PreviewBookmarkController *>(findDeep(page, QStringLiteral("previewBookmarkController")));
        QVERIFY(controller);
        QTRY_VERIFY(!controller->loading());
        QQuickItem *state = itemNamed(page, QStringLiteral("previewBookmarkState"));
        auto *preview = itemNamed(page, QStringLiteral("bookmarkPreview"));
        if (title.isEmpty()) {
            QVERIFY(!state->isVisible());
            QTRY_VERIFY(preview->property("item").value<QQuickItem *>());
            QCOMPARE(page->property("subtitle").toString(), QStringLiteral("MTH 2019"));
            screenshots::saveLightAndDark(*view, QStringLiteral("bookmark_preview"));
            return;
        }
        QVERIFY(state->isVisible());
        QCOMPARE(state->property("title").toString(), title);
        QCOMPARE(state->property("actionLabel").toString(), tryAgain ? QStringLiteral("Try again") : QString());
        QVERIFY(!preview->property("item").value<QQuickItem *>());
        if (!tryAgain)
            return;
        QCOMPARE(state->property("message").toString(), PreviewBookmarkController::failedText);
        // "Try again" reads again, and this time the content answers.
        stage->content.bank.failAt.clear();
        QVERIFY(QMetaObject::invokeMethod(controller, "retry"));
        QTRY_VERIFY(controller->found());
        QTRY_VERIFY(preview->property("item").value<QQuickItem *>());
    }

    // The subject record carries no exam content: the question's images come from the bookmark's.
    void bookmarkImagesUseTheBookmarksExamContent()
    {
        QQuickItem *page = openBookmark(previewBookmark(100));
        QVERIFY(page);
        auto *controller =
            qobject_cast<PreviewBookmarkController *>(findDeep(page, QStringLiteral("previewBookmarkController")));
        QTRY_VERIFY(controller->found());
        auto *preview = itemNamed(page, QStringLiteral("bookmarkPreview"));
        QQuickItem *shown = nullptr;
        QTRY_VERIFY((shown = preview->property("item").value<QQuickItem *>()));
        auto *state = shown->property("previewState").value<PreviewQuestionState *>();
        QVERIFY(state);
        auto *rule = qobject_cast<QuestionImageRule *>(state->imageRule());
        QVERIFY(rule);
        QCOMPARE(rule->examContentId(), qint64(7));
        QCOMPARE(rule->courseSessionId(), qint64(10));
    }
};

BP_TEST_MAIN(TestQuestionPreview)
#include "test_question_preview.moc"
