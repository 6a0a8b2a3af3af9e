// The read-only question preview: its option rows, key and explanation on the real view, and
// the saved bookmark's page reached by its route in each of its states.
#include "app_root.h"
#include "declared_pictures.h"
#include "exam_storage_fixture.h"
#include "qml_items.h"
#include "qml_view.h"
#include "resident_memory.h"
#include "text_pictures.h"
#include "question_bank.h"
#include "screenshots.h"
#include "test_registry.h"

#include "core/routes/router.h"
#include "content/files/file_handler.h"
#include "core/state/app_state.h"
#include "core/util/image_formats.h"
#include "exam/questions/question_image_rule.h"
#include "exam/review/preview_bookmark_controller.h"
#include "exam/review/preview_question_state.h"
#include "model/json/json_fields.h"
#include "model/practice/bookmarked_question.h"

#include <QDir>
#include <QQuickItem>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace examtest;

namespace {

// Builds the question through Question::fromJson, so the tests also pass through the model's own
// reading of its fields. The stem, the number 12 and options A to D are fixed; the caller varies
// the ids, the key and whatever it puts in extra.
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
    // Fields in extra are written over the defaults: {"option_c": ""} blanks option C, while
    // {"option_e": "7"} adds a fifth option that the defaults lack.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        json[it.key()] = it.value();
    return Question::fromJson(json);
}

// Without an id the exam_content_id field is left out altogether, which is how a subject record
// that carries no exam content is set up.
Course previewCourse(std::optional<qint64> examContentId)
{
    Json json { { "id", 1 }, { "course_code", "MTH" } };
    if (examContentId)
        json["exam_content_id"] = *examContentId;
    return Course::fromJson(json);
}

// The ids tie the fixtures together: paper 10 belongs to course 1, and the questions and bookmarks
// below name the same paper.
CourseSession previewPaper()
{
    return CourseSession::fromJson(Json { { "id", 10 }, { "course_id", 1 }, { "session", "2019" } });
}

// Points at course 1 and paper 10 with exam content 7, a number that neither the subject records
// nor the preview's default of 3 use, so a test can tell where an exam content id came from.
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

    // Loads the preview alone, without the app around it, and returns its root item. The view is
    // kept in the member so that the item outlives this call. QVERIFY cannot be used in a function
    // that returns a value, so a failed load prints its errors and returns null for the caller to
    // check.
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
    // Opens the page as the app does, by pushing its route with the bookmark as the argument. The
    // app root is loaded before the push, and the returned page belongs to the view held in the
    // member.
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
    // Runs before each test function and each data row, so a failure set in the bank or a changed
    // record never reaches the next one. Papers are stored under their course's id and questions
    // under their paper's id, matching the ids in previewBookmark.
    void init()
    {
        stage = std::make_unique<ReviewStage>();
        // The subject has no exam content of its own, which leaves the bookmark's 7 as the only id
        // the page can take for its images.
        stage->content.bank.courses = { previewCourse(std::nullopt) };
        stage->content.bank.papers[1] = { previewPaper() };
        stage->content.bank.questions[10] = { previewQuestion(100, 10, "B") };
    }
    void cleanup()
    {
        // The view goes first, so that its page and controllers are destroyed while the stage they
        // read from still exists.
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
        // Only option E is dropped when empty. An empty option among A to D keeps its row, so the
        // letters of the following options do not shift.
        QTest::newRow("empty option C keeps its row") << R"({"option_c": ""})"
                                                      << "ABCD";
    }
    // Needs no view: optionPairs is static, and joining the first part of each pair checks the
    // letters, their order and their number in one comparison.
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
        // With C as the key, row A shows a letter in its badge and row C the tick, so the two rows
        // cover both kinds of badge.
        QQuickItem *root = loadPreview(previewQuestion(100, 10, "C"));
        QVERIFY(root);
        for (const QString letter : { "A", "C" }) {
            QQuickItem *row = itemNamed(root, QStringLiteral("previewOption_") + letter);
            QVERIFY2(row, qPrintable(letter));
            // The text block may appear after the row itself, so the test waits for it and then
            // for the row's layout to settle; measuring earlier would compare positions that still
            // move.
            QTRY_VERIFY(itemNamed(row, QStringLiteral("htmlBlockText")));
            QVERIFY(waitSettled(row));
            const double below = optionLineBelowBadge(row);
            // Up to two pixels either way are accepted.
            QVERIFY2(qAbs(below) <= 2, qPrintable(letter + ": " + QString::number(below)));
        }
    }

    // A question whose five options each show pictures declaring 4096 x 4096 (files of the
    // paper and an inline picture), drawn 300 wide: each option's text holds every picture at
    // the size it draws it, times the screen's pixel ratio, the page a few MiB of them; a picture
    // that every option shows is decoded once for them all.
    void optionPicturesAtTheirDrawnSize()
    {
        QTemporaryDir dir;
        const QString previous = FileHandler::extractDir;
        FileHandler::extractDir = dir.path();
        // extractDir is static and shared with the other tests, and a failing QVERIFY returns at
        // once, so the old value is put back by a guard instead of a last line that could be
        // skipped.
        const auto restore = qScopeGuard([&previous] { FileHandler::extractDir = previous; });
        // 3 is the exam content id that loadPreview gives the course by default; with another
        // number the page would look for its pictures in a different folder.
        const QString images = FileHandler::getCourseContentDir(3) + QStringLiteral("images/");
        QVERIFY(QDir().mkpath(images));
        const QSize declared(4096, 4096);
        const QList<QByteArray> formats { pngDeclaring(declared), solidJpeg(declared, false), solidJpeg(declared, true),
                                          gifDeclaring(declared) };
        // Files carry the prefix of paper 10 on disk, while the HTML names them without it:
        // "images/shared.jpg" stands for session10_shared.jpg. The result is false when the file
        // cannot be opened or is not written whole.
        const auto write = [&images](const QString &name, const QByteArray &bytes) {
            QFile file(images + QStringLiteral("session10_") + name);
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        };
        QVERIFY(write(QStringLiteral("shared.jpg"), formats[2]));
        const QString letters = QStringLiteral("ABCDE");
        constexpr int kPerOption = 6; // four files, the shared file and an inline picture
        Json extra = Json::object();
        for (int o = 0; o < letters.size(); ++o) {
            QString html = QStringLiteral("<p>Option %1</p>").arg(letters[o]);
            for (int f = 0; f < 4; ++f) {
                const QString name = QStringLiteral("fig%1_%2.png").arg(o).arg(f);
                // The option's number added after the image data makes the bytes differ between
                // options, so that the same format in two options counts as two pictures. The
                // names all end in .png, though the bytes are PNG, JPEG and GIF in turn.
                QVERIFY(write(name, formats[f] + QByteArray::number(o)));
                html += QStringLiteral("<p><img src=\"images/%1\" width=\"300\"></p>").arg(name);
            }
            html += QStringLiteral("<p><img src=\"images/shared.jpg\" width=\"300\"></p>");
            // The added "inline" and number keep these bytes apart from the PNG file of the same
            // option, so the inline picture counts as one of its own.
            html += QStringLiteral("<p><img src=\"data:image/png;base64,%1\" width=\"300\"></p>")
                        .arg(QString::fromLatin1((formats[0] + "inline" + QByteArray::number(o)).toBase64()));
            extra["option_" + letters.mid(o, 1).toLower().toStdString()] = html.toStdString();
        }
        // The page needs its pictures, and one picture at its declared size while it is read.
        const qreal ratio = qGuiApp->devicePixelRatio();
        // The size in real pixels, rounded up: 300 at a ratio of 1 and 375 at 1.25.
        const QSize pixels(qCeil(300 * ratio), qCeil(300 * ratio));
        // Five options with five pictures of their own and one shared by all: 5 * (6 - 1) + 1 =
        // 26.
        const qsizetype distinct = letters.size() * (kPerOption - 1) + 1;
        // At a ratio of 1 the 26 pictures take 26 * 300 * 300 * 4 bytes, about 9 MiB. One picture
        // kept at 4096 x 4096 would take 64 MiB and all of them 1664 MiB. The limit therefore
        // allows for the drawn sizes, a single picture of the largest accepted size and 32 MiB for
        // everything else.
        const qint64 needed = qint64(distinct) * pixels.width() * pixels.height() * 4 + ImageFormats::maxPixels * 4
            + qint64(32) * 1024 * 1024;
        // Taken after the files are written and just before the page is loaded, so that the growth
        // measured is the page's own. The peak is reset as well, or an earlier test's peak could
        // be counted here.
        const qint64 before = residentBytes("VmRSS");
        QVERIFY(before > 0 && resetResidentPeak());
        QQuickItem *root = loadPreview(previewQuestion(100, 10, "A", extra));
        QVERIFY(root);
        // Looks the row up anew on each call and gives an empty list while it does not exist, so
        // the waiting below can ask before the page is complete.
        const auto optionPictures = [root](QChar letter) {
            QQuickItem *row = itemNamed(root, QStringLiteral("previewOption_") + letter);
            return row ? shownPictures(row) : QList<TextPicture>();
        };
        settleInBoundedMemory(
            [&] {
                // Ready only when each of the five rows shows all six pictures decoded; a missing
                // row, a missing picture or a 1 x 1 placeholder means waiting on.
                for (const QChar letter : letters) {
                    const QList<TextPicture> shown = optionPictures(letter);
                    if (shown.size() != kPerOption
                        || std::any_of(shown.cbegin(), shown.cend(), [](const TextPicture &p) {
                               // A box keeps a picture's room until it is decoded.
                               return p.image.isNull() || p.image.size() == QSize(1, 1);
                           }))
                        return false;
                }
                return true;
            },
            before, needed);
        // A check that fails inside a called function returns from that function only, so this
        // test has to stop itself before it reads pictures that may not be there.
        if (QTest::currentTestFailed())
            return;
        QSet<qint64> decoded;
        QSet<qint64> shared;
        for (const QChar letter : letters) {
            const QList<TextPicture> shown = optionPictures(letter);
            for (const TextPicture &picture : shown) {
                QCOMPARE(picture.drawn, QSize(300, 300));
                QCOMPARE(picture.image.size(), pixels);
                // Copies of a QImage share their cache key, so equal keys show that one decoded
                // image is in use, not two that look alike.
                decoded.insert(picture.image.cacheKey());
            }
            // The shared file follows the option's four own files in the HTML, which makes it the
            // fifth picture, index 4.
            shared.insert(shown[4].image.cacheKey());
        }
        QCOMPARE(shared.size(), 1);
        // More than 26 keys would mean that a picture was decoded again for another option; fewer
        // would mean that different pictures were taken for the same one.
        QCOMPARE(decoded.size(), distinct);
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
        // The blanks around the key must not stop it from marking option C, yet the key box still
        // shows them.
        QTest::newRow("spaced key, no explanation") << " c "
                                                    << "" << false;
    }
    void previewMarksTheKeyAndExplains()
    {
        QFETCH(QString, answer);
        QFETCH(QString, meta);
        QFETCH(bool, explained);
        Json extra = Json::object();
        // An empty meta leaves the field out, so this case tests a question without answer_meta,
        // while the blank row tests a field that holds only spaces.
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
            // Compared with the fixed letter C, not with the answer, since the rows store the key
            // as "c", "C" and " c ".
            const bool correct = letter == QLatin1String("C");
            // The border is an object of its own on the row, so its width is read through it: 2
            // for the key's option and 1 for the others.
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
        // The bank's paper 10 holds only question 100, so 999 is read without an error but not
        // found, and trying again is not offered.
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
        // Set before the page is opened, so that the page's first reading already meets the
        // failure.
        stage->content.bank.failAt = failAt;
        QQuickItem *page = openBookmark(previewBookmark(questionId));
        QVERIFY(page);
        auto *controller =
            qobject_cast<PreviewBookmarkController *>(findDeep(page, QStringLiteral("previewBookmarkController")));
        QVERIFY(controller);
        // The reading may end after the push has returned; the states below are only settled once
        // loading is over.
        QTRY_VERIFY(!controller->loading());
        QQuickItem *state = itemNamed(page, QStringLiteral("previewBookmarkState"));
        auto *preview = itemNamed(page, QStringLiteral("bookmarkPreview"));
        // A row without a title expects the question itself: the state box is hidden and the
        // preview item gets loaded.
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
        // In the two failing cases no preview item may exist at all, not merely a hidden one.
        QVERIFY(!preview->property("item").value<QQuickItem *>());
        if (!tryAgain)
            return;
        QCOMPARE(state->property("message").toString(), PreviewBookmarkController::failedText);
        // "Try again" reads again, and this time the content answers.
        stage->content.bank.failAt.clear();
        // Called by name, as QML would call it; invokeMethod returns false if the controller has
        // no such invokable method.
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
        // The assignment is repeated on each try, so shown holds the loaded item as soon as the
        // wait succeeds.
        QTRY_VERIFY((shown = preview->property("item").value<QQuickItem *>()));
        auto *state = shown->property("previewState").value<PreviewQuestionState *>();
        QVERIFY(state);
        auto *rule = qobject_cast<QuestionImageRule *>(state->imageRule());
        QVERIFY(rule);
        // 7 can only come from the bookmark, because the course set up in init has no exam
        // content.
        QCOMPARE(rule->examContentId(), qint64(7));
        QCOMPARE(rule->courseSessionId(), qint64(10));
    }
};

BP_TEST_MAIN(TestQuestionPreview)
#include "test_question_preview.moc"
