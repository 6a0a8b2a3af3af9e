// The Word Challenge's rules without screen or storage: marking, word list validation and loading,
// the daily puzzle and the share text. Runs under TZ=America/New_York (set in initTestCase) so
// that the date rules meet a daylight-saving change.
#include "asset_folder_fixture.h"
#include "await_task.h"
#include "games/word_challenge/daily_word_selector.h"
#include "games/word_challenge/share_result_builder.h"
#include "games/word_challenge/word_dictionary_repository.h"
#include "games/word_challenge/word_evaluator.h"
#include "games/word_challenge/word_game_models.h"
#include "support/asset_folder.h"
#include "test_registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>
#include <stdexcept>

// Checks the game's plain rule classes against literal expected values, so a changed rule, message
// or symbol shows up as a failed comparison. Most tests are tables: a slot ending in _data fills
// named rows, and the slot of the same name without that ending runs once for each row and fetches
// the columns by name. The loading tests go through real files, which WordAssets writes to a
// temporary folder, and through loadError, which turns a failed load into its message. The two
// declarations here let vectors of marks and whole sessions serve as table columns.
Q_DECLARE_METATYPE(std::vector<LetterEvaluation>)
Q_DECLARE_METATYPE(WordGameSession)

namespace {

using LE = LetterEvaluation;

// Word list assets written into a folder of their own.
class WordAssets
{
public:
    // _dir already exists when this body runs, because members are built first.
    WordAssets()
    {
        useAssetFolder(_dir.path());
        // QFile does not create missing folders, so write() depends on this path being there.
        QDir(_dir.path()).mkpath(QStringLiteral("assets/word_challenge"));
    }
    // The body of a destructor runs before the members go, so the asset folder is reset before
    // _dir deletes its directory.
    ~WordAssets() { useAssetFolder(QString()); }
    // The asset is a path relative to the folder, including its assets/word_challenge part. An
    // earlier text is replaced, and the file is closed when the local QFile goes, so a load that
    // follows sees the full content.
    void write(const QString &asset, const QByteArray &json)
    {
        QFile file(_dir.path() + QLatin1Char('/') + asset);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(json);
    }
    void remove(const QString &asset) { QFile::remove(_dir.path() + QLatin1Char('/') + asset); }

private:
    QTemporaryDir _dir;
};

// Waits for the load and gives its error message, or an empty string when it succeeds. Only
// AppError is caught; another exception type reaches the calling test.
QString loadError(WordDictionaryRepository &repository)
{
    try {
        awaitTask(repository.load());
    } catch (const AppError &error) {
        return error.message();
    }
    return QString();
}

// Builds a finished or running game with one guess for each row of marks. The word is "crane" in
// each of them, even where the marks could not belong to it, because the share text shows marks
// and never letters.
WordGameSession session(WordGameMode mode, WordGameStatus status, std::vector<std::vector<LE>> rows)
{
    WordGameSession game;
    game.mode = mode;
    game.status = status;
    for (auto &marks : rows)
        game.guesses.push_back({ QStringLiteral("crane"), marks });
    return game;
}

} // namespace

class TestWordRules : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before any other slot, the _data slots included. That order matters,
    // since the date table builds local times while it is being filled.
    void initTestCase()
    {
        qputenv("TZ", "America/New_York");
        // Changing the variable alone is not enough: tzset makes the C library read it again.
        tzset();
    }

    void evaluate_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("guess");
        QTest::addColumn<std::vector<LetterEvaluation>>("marks");
        // p, l and a stand in their places, i is not in the answer, and n is the answer's fourth
        // letter but the guess's fifth, hence present.
        QTest::newRow("plant/plain") << "plant"
                                     << "plain"
                                     << std::vector { LE::correct, LE::correct, LE::correct, LE::absent, LE::present };
        // The answer's two p letters give one correct and one present mark.
        QTest::newRow("apple/paper") << "apple"
                                     << "paper"
                                     << std::vector { LE::present, LE::present, LE::correct, LE::present, LE::absent };
        // The answer's second e serves the leftmost unmatched e; the last e of the guess is absent.
        QTest::newRow("speed/geese") << "speed"
                                     << "geese"
                                     << std::vector { LE::absent, LE::present, LE::correct, LE::present, LE::absent };
        // The e already matched at the end is not also present elsewhere.
        QTest::newRow("crane/eerie") << "crane"
                                     << "eerie"
                                     << std::vector { LE::absent, LE::absent, LE::present, LE::absent, LE::correct };
        QTest::newRow("all correct") << "crane"
                                     << "crane" << std::vector(5, LE::correct);
    }
    void evaluate()
    {
        QFETCH(QString, answer);
        QFETCH(QString, guess);
        QFETCH(std::vector<LetterEvaluation>, marks);
        // Compares whole vectors, so the number of marks and their order count too.
        QCOMPARE(WordEvaluator().evaluate(answer, guess), marks);
    }

    // Each pair has one word of five letters and one of another length, so the guess and the
    // answer are each shown to be checked.
    void evaluateRefusesOtherLengths()
    {
        for (const auto &[answer, guess] : { std::pair { "crane", "cranes" }, std::pair { "cran", "crane" } }) {
            try {
                WordEvaluator().evaluate(QString::fromLatin1(answer), QString::fromLatin1(guess));
                // Reached only when nothing was thrown. QFAIL records the failure and returns, so
                // the catch below does not see it.
                QFAIL("no error");
            } catch (const std::invalid_argument &error) {
                QCOMPARE(QString::fromLatin1(error.what()),
                         QStringLiteral("Answer and guess must contain five letters."));
            }
        }
    }

    void validate_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("accepted");
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("valid, a word in both lists")
            << QStringList { "crane", "plant" } << QStringList { "crane", "eerie" } << QStringList();
        QTest::newRow("capital letter") << QStringList { "Crane" } << QStringList()
                                        << QStringList { "Answer \"Crane\" is not lowercase." };
        // Reported by the whitespace rule only, not also by the lower-case or pattern rules.
        QTest::newRow("leading space") << QStringList { " crane" } << QStringList()
                                       << QStringList { "Answer \" crane\" has surrounding whitespace." };
        QTest::newRow("six letters") << QStringList {
            "cranes"
        } << QStringList() << QStringList { "Answer \"cranes\" must contain exactly five lowercase letters." };
        // Entry numbers count from one: the empty string at index 3 is reported as entry 4.
        QTest::newRow("empty fourth entry") << QStringList { "crane", "plant", "apple", "" } << QStringList()
                                            << QStringList { "Answer entry 4 is empty." };
        QTest::newRow("duplicate guess, at its second occurrence")
            << QStringList { "crane" } << QStringList { "eerie", "plain", "eerie" }
            << QStringList { "Accepted guess \"eerie\" is duplicated." };
        // The first entry yields its fault, the second the same fault and then the duplicate. A
        // faulty word is therefore still remembered for the duplicate check.
        QTest::newRow("a fault and a duplicate of one entry")
            << QStringList { "Crane", "Crane" } << QStringList()
            << QStringList { "Answer \"Crane\" is not lowercase.", "Answer \"Crane\" is not lowercase.",
                             "Answer \"Crane\" is duplicated." };
        QTest::newRow("answers first, then entry order")
            << QStringList { "plant", "ab1de" } << QStringList { "", "Eerie" }
            << QStringList { "Answer \"ab1de\" must contain exactly five lowercase letters.",
                             "Accepted guess entry 1 is empty.", "Accepted guess \"Eerie\" is not lowercase." };
        // Validation lets an empty answer list through; it is selectAnswerIndex that refuses a
        // count of 0.
        QTest::newRow("empty answer list passes") << QStringList() << QStringList { "crane" } << QStringList();
    }
    void validate()
    {
        QFETCH(QStringList, answers);
        QFETCH(QStringList, accepted);
        QFETCH(QStringList, errors);
        QCOMPARE(WordDictionaryValidation().validate(answers, accepted), errors);
    }

    void load_data()
    {
        QTest::addColumn<QByteArray>("answers");
        QTest::addColumn<QByteArray>("accepted");
        QTest::addColumn<QString>("error");
        QTest::newRow("valid") << QByteArray(R"(["plant","crane"])") << QByteArray(R"(["eerie","crane"])") << QString();
        QTest::newRow("object top level") << QByteArray(R"({"words":["plant"]})") << QByteArray("[]")
                                          << "assets/word_challenge/answer_words.json must contain a JSON array.";
        QTest::newRow("number entry") << QByteArray(R"(["plant"])") << QByteArray(R"(["crane",12])")
                                      << "assets/word_challenge/accepted_guesses.json contains a non-text entry.";
        // Both lists are faulty here, the second by a duplicate, but the load reports only the
        // first error, and answers come first.
        QTest::newRow("first fault only") << QByteArray(R"(["plant","Crane"])") << QByteArray(R"(["eerie","eerie"])")
                                          << "Answer \"Crane\" is not lowercase.";
    }
    void load()
    {
        QFETCH(QByteArray, answers);
        QFETCH(QByteArray, accepted);
        QFETCH(QString, error);
        WordAssets assets;
        assets.write(WordDictionaryRepository::AnswersAsset, answers);
        assets.write(WordDictionaryRepository::AcceptedGuessesAsset, accepted);
        // A new repository for each row, because one that has loaded keeps its dictionary.
        WordDictionaryRepository repository;
        QCOMPARE(loadError(repository), error);
        if (error.isEmpty()) {
            const auto dictionary = awaitTask(repository.load());
            // The order of the file must survive, since the daily answer is chosen by its position
            // in this list.
            QCOMPARE(dictionary->answers, QStringList({ "plant", "crane" }));
            // The accepted words are the union of both lists: "plant" stands only among the
            // answers, and "crane", in both, counts once.
            QCOMPARE(dictionary->acceptedWords, QSet<QString>({ "eerie", "crane", "plant" }));
        }
    }

    // The dictionary is read once per repository; a failed load keeps nothing and reads again.
    void loadCachesOnlySuccess()
    {
        WordAssets assets;
        assets.write(WordDictionaryRepository::AnswersAsset, R"(["plant"])");
        WordDictionaryRepository repository;
        // Only the answers exist so far, so the load fails at the second asset.
        QCOMPARE(loadError(repository),
                 QStringLiteral("Unable to load asset: assets/word_challenge/accepted_guesses.json"));
        assets.write(WordDictionaryRepository::AcceptedGuessesAsset, R"(["crane"])");
        const auto first = awaitTask(repository.load());
        // With the answers gone, another read of the files would fail, so the next load can
        // succeed only from what was kept.
        assets.remove(WordDictionaryRepository::AnswersAsset);
        // Compares addresses, not contents. As first still holds the dictionary, its address
        // cannot have been reused for a new one.
        QCOMPARE(awaitTask(repository.load()).get(), first.get());
    }

    void dateKeysAndNumbers_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("key");
        QTest::addColumn<qint64>("number");
        QTest::newRow("epoch") << QDateTime(QDate(2025, 1, 1), QTime(0, 0)) << "2025-01-01" << qint64(1);
        // 31 days of January, 28 of February and 1 make 60. The last second of the day still
        // belongs to it, although in UTC it is already 2 March.
        QTest::newRow("1 March 2025") << QDateTime(QDate(2025, 3, 1), QTime(23, 59, 59)) << "2025-03-01" << qint64(60);
        QTest::newRow("7 March 2025") << QDateTime(QDate(2025, 3, 7), QTime(12, 0)) << "2025-03-07" << qint64(66);
        // The first local midnight after the clocks went forward (9 March in New York): a day of
        // 23 hours must not make this day 68.
        QTest::newRow("after daylight saving starts")
            << QDateTime(QDate(2025, 3, 10), QTime(0, 30)) << "2025-03-10" << qint64(69);
        QTest::newRow("1 January 2026") << QDateTime(QDate(2026, 1, 1), QTime(8, 0)) << "2026-01-01" << qint64(366);
        // Days before the epoch are counted on downwards, without an error: the epoch is 1, so the
        // day before it is 0.
        QTest::newRow("day before the epoch")
            << QDateTime(QDate(2024, 12, 31), QTime(23, 0)) << "2024-12-31" << qint64(0);
    }
    void dateKeysAndNumbers()
    {
        QFETCH(QDateTime, time);
        QFETCH(QString, key);
        QFETCH(qint64, number);
        // The daylight-saving row proves something only in this time zone, so the setting is
        // checked first.
        QCOMPARE(QString::fromLatin1(qgetenv("TZ")), QStringLiteral("America/New_York"));
        QCOMPARE(DailyWordSelector::dateKey(time), key);
        QCOMPARE(DailyWordSelector::getPuzzleId(time), QStringLiteral("daily-") + key);
        // At 00:30 on 10 March only 67 days and 23.5 hours have passed since the epoch's midnight.
        // Whole elapsed days plus one would give 68, while counting calendar dates gives 69.
        QCOMPARE(DailyWordSelector::getPuzzleNumber(time), number);
    }

    void dailyAnswerIndex()
    {
        const QDateTime newYear(QDate(2025, 1, 1), QTime(10, 0));
        // The hashed text is the date key, a colon and a fixed suffix. The literal pins the hash,
        // on which the choice of each day's word rests.
        QCOMPARE(DailyWordSelector::stableHash(QStringLiteral("2025-01-01:tutorella-word-challenge-v1")), 549235653u);
        // 549235653 leaves 53 when divided by 100, which fits the expected index.
        QCOMPARE(DailyWordSelector::selectAnswerIndex(100, newYear), qint64(53));
        // The whole local day gives the same word.
        QCOMPARE(DailyWordSelector::selectAnswerIndex(100, QDateTime(QDate(2025, 1, 1), QTime(23, 59))), qint64(53));
        QCOMPARE(DailyWordSelector::selectAnswerIndex(1, newYear), qint64(0));
        // Zero and a negative count are both refused with the same message.
        for (qint64 count : { 0, -3 }) {
            try {
                DailyWordSelector::selectAnswerIndex(count, newYear);
                QFAIL("no error");
            } catch (const std::invalid_argument &error) {
                QCOMPARE(QString::fromLatin1(error.what()), QStringLiteral("The answer list cannot be empty."));
            }
        }
    }

    void shareText_data()
    {
        // Holds all four kinds of mark. The expected texts show hidden with the same white square
        // as absent.
        const std::vector<LE> miss { LE::absent, LE::present, LE::correct, LE::hidden, LE::absent };
        const std::vector<LE> hit(5, LE::correct);
        QTest::addColumn<WordGameSession>("game");
        QTest::addColumn<qint64>("puzzle");
        QTest::addColumn<qint64>("streak");
        QTest::addColumn<QString>("text");
        QTest::newRow("daily won in 3, streak 2")
            << session(WordGameMode::daily, WordGameStatus::won, { miss, miss, hit }) << qint64(60) << qint64(2)
            << QStringLiteral("BrightPath Word Challenge\nDaily Puzzle #60\n3/6\n\U0001F525 2 day streak\n\n"
                              "\u2B1C\U0001F7E7\u2705\u2B1C\u2B1C\n\u2B1C\U0001F7E7\u2705\u2B1C\u2B1C\n\u2705\u2705"
                              "\u2705\u2705\u2705");
        // A lost game shows X in place of the number of guesses. The puzzle number 60 is passed
        // but does not appear for practice, and a streak of 0 leaves out its whole line.
        QTest::newRow("practice lost, no streak")
            << session(WordGameMode::practice, WordGameStatus::lost, std::vector(6, miss)) << qint64(60) << qint64(0)
            << QStringLiteral("BrightPath Word Challenge\nPractice Puzzle\nX/6\n\n")
                + QStringList(6, QStringLiteral("\u2B1C\U0001F7E7\u2705\u2B1C\u2B1C")).join(QLatin1Char('\n'));
        QTest::newRow("practice won keeps the daily streak")
            << session(WordGameMode::practice, WordGameStatus::won, { hit }) << qint64(9) << qint64(1)
            << QStringLiteral("BrightPath Word Challenge\nPractice Puzzle\n1/6\n\U0001F525 1 day "
                              "streak\n\n\u2705\u2705\u2705\u2705\u2705");
    }
    void shareText()
    {
        QFETCH(WordGameSession, game);
        QFETCH(qint64, puzzle);
        QFETCH(qint64, streak);
        QFETCH(QString, text);
        // As UTF-8 bytes, every symbol and line break has to agree, and no line break may follow
        // the last row of marks.
        QCOMPARE(ShareResultBuilder().build(QStringLiteral("BrightPath"), puzzle, game, streak).toUtf8(),
                 text.toUtf8());
    }
};

// The test class has Q_OBJECT inside a .cpp file, so its moc output must be included after the
// class, as the last line does.
BP_TEST_GUILESS_MAIN(TestWordRules)
#include "test_word_rules.moc"
