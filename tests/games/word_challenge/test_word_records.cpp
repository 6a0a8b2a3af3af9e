// The Word Challenge's records: the statistics rule, the JSON codecs and the per-profile storage
// in a real preference box.
#include "await_task.h"
#include "games/word_challenge/word_game_models.h"
#include "games/word_challenge/word_game_storage_repository.h"
#include "model/json/json_fields.h"
#include "storage/boxes/box.h"
#include "storage/users/active_user_service.h"
#include "support/async.h"
#include "temporary_prefs.h"
#include "test_registry.h"

#include <QTest>

Q_DECLARE_METATYPE(WordGameStatistics)
Q_DECLARE_METATYPE(WordGameMode)

namespace {

WordGameStatistics stats(qint64 played, qint64 won, qint64 streak, qint64 maximum, std::optional<QString> last,
                         std::map<qint64, qint64> distribution = {}, qint64 practice = 0)
{
    WordGameStatistics s;
    s.gamesPlayed = played;
    s.gamesWon = won;
    s.currentDailyStreak = streak;
    s.maximumDailyStreak = maximum;
    s.lastCompletedDailyDate = std::move(last);
    s.guessDistribution = std::move(distribution);
    s.practiceGamesPlayed = practice;
    return s;
}

QString text(const Json &json)
{
    return QString::fromUtf8(jsonText(json));
}

const QString FullSession =
    QStringLiteral(R"({"schemaVersion":1,"puzzleId":"daily-2025-03-07","mode":"daily","answerIndex":53,)"
                   R"("guesses":[{"word":"crane","evaluations":["absent","present","correct","absent","absent"]}],)"
                   R"("currentInput":"pl","status":"playing","startedAt":"2025-03-07T08:15:02.250",)"
                   R"("completedAt":null,"statisticsCounted":false})");

// Collects what reaches the ErrorSink while it lives.
class SinkCapture
{
public:
    SinkCapture()
    {
        ErrorSink::setHandler([this](const QString &text) { reports.append(text); });
    }
    ~SinkCapture() { ErrorSink::setHandler({}); }
    QStringList reports;
};

} // namespace

class TestWordRecords : public QObject
{
    Q_OBJECT

private slots:
    void recordResult_data()
    {
        QTest::addColumn<WordGameStatistics>("before");
        QTest::addColumn<int>("attempts");
        QTest::addColumn<QString>("date");
        QTest::addColumn<WordGameMode>("mode");
        QTest::addColumn<bool>("won");
        QTest::addColumn<WordGameStatistics>("after");
        const auto daily = WordGameMode::daily;
        const WordGameStatistics onSeventh = stats(10, 8, 4, 6, "2025-03-07", { { 3, 5 } }, 2);
        QTest::newRow("win the next day: 4 -> 5")
            << onSeventh << 3 << "2025-03-08" << daily << true << stats(11, 9, 5, 6, "2025-03-08", { { 3, 6 } }, 2);
        QTest::newRow("win after a gap: 1")
            << stats(10, 8, 4, 6, "2025-03-06", { { 3, 5 } }, 2) << 2 << "2025-03-08" << daily << true
            << stats(11, 9, 1, 6, "2025-03-08", { { 2, 1 }, { 3, 5 } }, 2);
        QTest::newRow("loss: 0, maximum kept")
            << onSeventh << 6 << "2025-03-08" << daily << false << stats(11, 8, 0, 6, "2025-03-08", { { 3, 5 } }, 2);
        QTest::newRow("same date: unchanged") << onSeventh << 2 << "2025-03-07" << daily << true << onSeventh;
        QTest::newRow("0 attempts: counted, no entry")
            << stats(0, 0, 0, 0, std::nullopt) << 0 << "2025-03-08" << daily << true << stats(1, 1, 1, 1, "2025-03-08");
        QTest::newRow("7 attempts: counted, no entry")
            << stats(0, 0, 0, 0, std::nullopt) << 7 << "2025-03-08" << daily << true << stats(1, 1, 1, 1, "2025-03-08");
        QTest::newRow("practice: only its count") << onSeventh << 4 << "2025-03-08" << WordGameMode::practice << true
                                                  << stats(10, 8, 4, 6, "2025-03-07", { { 3, 5 } }, 3);
        QTest::newRow("new maximum") << stats(5, 5, 6, 6, "2025-02-28") << 1 << "2025-03-01" << daily << true
                                     << stats(6, 6, 7, 7, "2025-03-01", { { 1, 1 } });
        QTest::newRow("unreadable last date: 1") << stats(5, 5, 6, 6, "2025-02-30") << 1 << "2025-03-01" << daily
                                                 << true << stats(6, 6, 1, 6, "2025-03-01", { { 1, 1 } });
    }
    void recordResult()
    {
        QFETCH(WordGameStatistics, before);
        QFETCH(int, attempts);
        QFETCH(QString, date);
        QFETCH(WordGameMode, mode);
        QFETCH(bool, won);
        QFETCH(WordGameStatistics, after);
        const WordGameStatistics result = before.recordResult(attempts, date, mode, won);
        QCOMPARE(text(result.toJson()), text(after.toJson()));
    }

    void winPercentage_data()
    {
        QTest::addColumn<int>("won");
        QTest::addColumn<int>("played");
        QTest::addColumn<int>("percent");
        QTest::newRow("2 of 3") << 2 << 3 << 67;
        QTest::newRow("1 of 8, half up") << 1 << 8 << 13;
        QTest::newRow("none played") << 0 << 0 << 0;
        QTest::newRow("all") << 4 << 4 << 100;
    }
    void winPercentage()
    {
        QFETCH(int, won);
        QFETCH(int, played);
        QFETCH(int, percent);
        QCOMPARE(stats(played, won, 0, 0, std::nullopt).winPercentage(), percent);
    }

    // Written compact, keys in order, a null completion time written back as null.
    void sessionRoundTrip()
    {
        const WordGameSession game = WordGameSession::fromJson(parseJson(FullSession));
        QCOMPARE(game.startedAt, QDateTime(QDate(2025, 3, 7), QTime(8, 15, 2, 250)));
        QVERIFY(!game.completedAt);
        QCOMPARE(game.guesses.size(), std::size_t(1));
        QCOMPARE(text(game.toJson()), FullSession);
    }

    void sessionRead_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("error");
        const QString base = QStringLiteral(
            R"("puzzleId":"practice-1","mode":"practice","answerIndex":2,"status":"won","startedAt":"2025-03-07T08:15:02.123456")");
        QTest::newRow("minimal") << "{\"schemaVersion\":1," + base + "}" << QString();
        QTest::newRow("version 2") << "{\"schemaVersion\":2," + base + "}"
                                   << "Unsupported word game session version.";
        QTest::newRow("no version") << "{" + base + "}"
                                    << "Unsupported word game session version.";
        QTest::newRow("unknown status")
            << R"({"schemaVersion":1,"puzzleId":"p","mode":"daily","answerIndex":2,"status":"paused","startedAt":"2025-03-07T08:15:02"})"
            << "JSON key \"status\": \"paused\" names no value";
        QTest::newRow("bad time")
            << R"({"schemaVersion":1,"puzzleId":"p","mode":"daily","answerIndex":2,"status":"won","startedAt":"yesterday"})"
            << "JSON key \"startedAt\": \"yesterday\" is not a date and time";
        QTest::newRow("bad mark") << "{\"schemaVersion\":1," + base
                + R"(,"guesses":[{"word":"crane","evaluations":["green"]}]})"
                                  << "JSON key \"evaluations\": \"green\" names no value";
    }
    void sessionRead()
    {
        QFETCH(QString, json);
        QFETCH(QString, error);
        try {
            const WordGameSession game = WordGameSession::fromJson(parseJson(json));
            QVERIFY2(error.isEmpty(), "no error");
            // Absent input and flag take their defaults; micro-seconds are cut to milliseconds.
            QCOMPARE(game.currentInput, QString());
            QCOMPARE(game.statisticsCounted, false);
            QVERIFY(game.guesses.empty());
            QCOMPARE(game.startedAt.time(), QTime(8, 15, 2, 123));
            QCOMPARE(game.status, WordGameStatus::won);
        } catch (const AppError &failure) {
            QCOMPARE(failure.message(), error);
        }
    }

    void statisticsAndSettingsRead()
    {
        const WordGameStatistics partial = WordGameStatistics::fromJson(parseJson(QByteArray(R"({"gamesPlayed":3})")));
        QCOMPARE(
            text(partial.toJson()),
            QStringLiteral(
                R"({"gamesPlayed":3,"gamesWon":0,"currentDailyStreak":0,"maximumDailyStreak":0,"guessDistribution":{},"practiceGamesPlayed":0,"lastCompletedDailyDate":null})"));
        const QByteArray full =
            R"({"gamesPlayed":4,"gamesWon":3,"currentDailyStreak":2,"maximumDailyStreak":3,"guessDistribution":{"2":1,"4":2},"practiceGamesPlayed":5,"lastCompletedDailyDate":"2025-03-07"})";
        QCOMPARE(jsonText(WordGameStatistics::fromJson(parseJson(full)).toJson()), full);
        QVERIFY_THROWS_EXCEPTION(
            AppError, WordGameStatistics::fromJson(parseJson(QByteArray(R"({"guessDistribution":{"three":1}})"))));
        QVERIFY_THROWS_EXCEPTION(
            AppError, WordGameStatistics::fromJson(parseJson(QByteArray(R"({"guessDistribution":{"3":"1"}})"))));

        const WordGameSettings defaults = WordGameSettings::fromJson(parseJson(QByteArray("{}")));
        QCOMPARE(jsonText(defaults.toJson()),
                 QByteArray(
                     R"({"hapticsEnabled":true,"highContrast":false,"reducedMotion":false,"instructionsSeen":false})"));
        QCOMPARE(WordGameSettings::fromJson(parseJson(QByteArray(R"({"hapticsEnabled":null,"highContrast":true})")))
                     .highContrast,
                 true);
    }

    // Everything lives under the active profile's namespace; another profile sees nothing of it.
    void repositoryKeepsProfilesApart()
    {
        TemporaryPrefs prefs;
        WordGameStorageRepository repository;
        const auto box = awaitTask(prefs.prefs.getBox());
        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_a"));
        WordGameSession practice = WordGameSession::fromJson(parseJson(FullSession));
        practice.puzzleId = QStringLiteral("practice-1741335302000000");
        practice.mode = WordGameMode::practice;
        awaitTask(repository.saveSession(practice));
        awaitTask(repository.saveStatistics(stats(3, 2, 1, 2, "2025-03-07")));
        WordGameSettings settings;
        settings.highContrast = true;
        awaitTask(repository.saveSettings(settings));
        const BoxValue pointer = box->get(QStringLiteral("word_challenge_v1:usr_a:current_practice"));
        QVERIFY(pointer.as<QString>());
        QCOMPARE(*pointer.as<QString>(), practice.puzzleId);
        const BoxValue stored = box->get(QStringLiteral("word_challenge_v1:usr_a:session:practice-1741335302000000"));
        QVERIFY(stored.as<QString>());

        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_b"));
        QVERIFY(!awaitTask(repository.loadCurrentPracticeSession()));
        QCOMPARE(awaitTask(repository.loadStatistics()), WordGameStatistics());
        QCOMPARE(awaitTask(repository.loadSettings()), WordGameSettings());

        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_a"));
        QCOMPARE(awaitTask(repository.loadCurrentPracticeSession()), std::optional(practice));
        QCOMPARE(awaitTask(repository.loadStatistics()).gamesPlayed, qint64(3));
        QCOMPARE(awaitTask(repository.loadSettings()), settings);

        // Clearing statistics keeps games and settings; a practice reset removes game and pointer.
        awaitTask(repository.clearStatistics());
        QCOMPARE(awaitTask(repository.loadStatistics()), WordGameStatistics());
        QVERIFY(awaitTask(repository.loadSession(practice.puzzleId)));
        awaitTask(repository.resetPractice());
        QVERIFY(!awaitTask(repository.loadSession(practice.puzzleId)));
        QVERIFY(!box->contains(QStringLiteral("word_challenge_v1:usr_a:current_practice")));
        QCOMPARE(awaitTask(repository.loadSettings()), settings);
        ActiveUserService::instance().setLocalUserId(std::nullopt);
    }

    // Without a profile, or with a stored value that does not read, the learner gets defaults and
    // nothing else happens; each failure is logged with its key.
    void repositoryFailuresAreLoggedNotThrown()
    {
        TemporaryPrefs prefs;
        SinkCapture sink;
        WordGameStorageRepository repository;
        ActiveUserService::instance().setLocalUserId(std::nullopt);
        QCOMPARE(awaitTask(repository.loadStatistics()), WordGameStatistics());
        awaitTask(repository.saveSettings(WordGameSettings()));
        QCOMPARE(sink.reports.size(), 2);
        QVERIFY2(sink.reports[0].contains(QStringLiteral("word_challenge_v1:<no active profile>:statistics")),
                 qPrintable(sink.reports[0]));
        QVERIFY2(sink.reports[1].contains(QStringLiteral("No active user is available.")), qPrintable(sink.reports[1]));
        const auto box = awaitTask(prefs.prefs.getBox());
        QCOMPARE(box->size(), std::size_t(2)); // the version and the settings of the start-up only

        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_a"));
        sink.reports.clear();
        awaitTask(box->put(QStringLiteral("word_challenge_v1:usr_a:session:daily-2025-03-07"),
                           QString(FullSession).replace("\"schemaVersion\":1", "\"schemaVersion\":2")));
        awaitTask(box->put(QStringLiteral("word_challenge_v1:usr_a:statistics"), QStringLiteral("{not json")));
        QVERIFY(!awaitTask(repository.loadSession(QStringLiteral("daily-2025-03-07"))));
        QCOMPARE(awaitTask(repository.loadStatistics()), WordGameStatistics());
        QCOMPARE(sink.reports.size(), 2);
        QVERIFY2(sink.reports[0].contains(QStringLiteral("word_challenge_v1:usr_a:session:daily-2025-03-07"))
                     && sink.reports[0].contains(QStringLiteral("Unsupported word game session version.")),
                 qPrintable(sink.reports[0]));
        ActiveUserService::instance().setLocalUserId(std::nullopt);
    }
};

BP_TEST_GUILESS_MAIN(TestWordRecords)
#include "test_word_records.moc"
