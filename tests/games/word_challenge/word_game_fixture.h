#pragma once

// What the Word Challenge's controller and page tests share: small word lists in a throw-away
// asset folder, the real preference store in a throw-away folder with an active profile, a
// standing clock, hand-driven timers, a seeded random source and recording haptics.

#include "asset_folder_fixture.h"
#include "await_task.h"
#include "core/platform/haptics.h"
#include "core/theme/app_theme.h"
#include "fake_desktop_appearance.h"
#include "fake_time.h"
#include "games/word_challenge/daily_word_selector.h"
#include "games/word_challenge/word_game_models.h"
#include "model/json/json_fields.h"
#include "storage/boxes/box.h"
#include "storage/users/active_user_service.h"
#include "support/asset_folder.h"
#include "support/random_source.h"
#include "temporary_prefs.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class RecordingHaptics final : public Haptics
{
public:
    RecordingHaptics() { Haptics::setInstance(this); }
    ~RecordingHaptics() override { Haptics::setInstance(nullptr); }
    void selectionClick() override { calls.append(QStringLiteral("selection")); }
    void vibrate() override { calls.append(QStringLiteral("vibrate")); }
    void mediumImpact() override { calls.append(QStringLiteral("medium")); }
    void heavyImpact() override { calls.append(QStringLiteral("heavy")); }
    QStringList calls;
};

// Holds the write lock of a box's file while it lives, from a connection of its own: the box's
// next write waits for it (SQLite's busy wait, five seconds), so whatever awaits that write is
// still under way until the hold ends.
class HeldBoxFile
{
public:
    explicit HeldBoxFile(const QString &path)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Connection);
        db.setDatabaseName(path);
        held = db.open() && QSqlQuery(db).exec(QStringLiteral("BEGIN IMMEDIATE"));
        if (!held)
            qWarning() << "The box file could not be held:" << db.lastError().text();
    }
    ~HeldBoxFile()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(Connection, false);
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(Connection);
    }
    HeldBoxFile(const HeldBoxFile &) = delete;
    HeldBoxFile &operator=(const HeldBoxFile &) = delete;

    bool held = false;

private:
    static inline const QString Connection = QStringLiteral("heldBoxFile");
};

class WordGameFixture
{
public:
    static inline const QString Profile = QStringLiteral("usr_7b0e2c1e-8f7a-4b6e-9d1c-3a5f0e2b4c6d");
    static inline const QStringList Answers { "plant", "crane", "speed", "apple", "house" };
    static inline const QStringList Guesses { "plain", "geese", "eerie", "paper", "those", "sword", "chair",
                                              "table", "mouse", "water", "light", "dance", "clamp" };

    explicit WordGameFixture(QStringList answers = Answers)
        : random(20261214)
    {
        RandomSource::setInstance(&random);
        useAssetFolder(_assets.path());
        QDir(_assets.path()).mkpath(QStringLiteral("assets/word_challenge"));
        writeList(QStringLiteral("answer_words.json"), answers);
        writeList(QStringLiteral("accepted_guesses.json"), Guesses);
        ActiveUserService::instance().setLocalUserId(Profile);
    }
    ~WordGameFixture()
    {
        settleWrites();
        ActiveUserService::instance().setLocalUserId(std::nullopt);
        useAssetFolder(QString());
        RandomSource::setInstance(nullptr);
    }

    std::shared_ptr<Box> box() { return awaitTask(prefs.prefs.getBox()); }
    QString key(const QString &suffix) const { return QStringLiteral("word_challenge_v1:") + Profile + suffix; }
    QString todayId() const { return DailyWordSelector::getPuzzleId(clock.now()); }
    // The stored text under the profile's key suffix; empty when absent.
    QString stored(const QString &suffix)
    {
        const BoxValue value = box()->get(key(suffix));
        const QString *text = value.as<QString>();
        return text ? *text : QString();
    }
    std::optional<WordGameSession> storedSession(const QString &puzzleId)
    {
        const QString text = stored(QStringLiteral(":session:") + puzzleId);
        if (text.isEmpty())
            return std::nullopt;
        return WordGameSession::fromJson(parseJson(text));
    }
    void store(const QString &suffix, const QString &text) { awaitTask(box()->put(key(suffix), text)); }
    // Holds the preference file: the game's next write, and a load that awaits one, waits.
    std::unique_ptr<HeldBoxFile> holdPrefsFile() { return std::make_unique<HeldBoxFile>(box()->path()); }
    // Today's answer with these lists.
    QString todaysAnswer(const QStringList &answers = Answers) const
    {
        return answers.at(DailyWordSelector::selectAnswerIndex(answers.size(), clock.now()));
    }

    TemporaryPrefs prefs;
    FakeClock clock;
    FakeTimerFactory timers { &clock };
    SeededRandom random;
    RecordingHaptics haptics;
    // The platform's reduced-motion setting.
    FakeDesktopAppearance desktop { false };

private:
    // The box's keys with their texts (records only by key).
    QStringList boxContents()
    {
        const std::shared_ptr<Box> shown = box();
        QStringList contents;
        for (const BoxKey &key : shown->keys()) {
            const BoxValue value = shown->get(key);
            const QString *text = value.as<QString>();
            contents << boxKeyText(key) + QLatin1Char('=') + (text ? *text : QStringLiteral("<record>"));
        }
        return contents;
    }
    // Lets the writes a test left under way reach the box before it goes. A write of nothing
    // queues behind them (the box writes in order), and while it is awaited the code awaiting
    // them goes on, which may write again: again, until a round leaves the box as it found it.
    void settleWrites()
    {
        try {
            for (int round = 0; round < 10; ++round) {
                const QStringList before = boxContents();
                awaitTask(box()->removeAll({}));
                if (boxContents() == before)
                    break;
            }
        } catch (const std::exception &error) {
            qWarning() << "The box's writes did not settle:" << error.what();
        }
    }

    void writeList(const QString &name, const QStringList &words)
    {
        QFile file(_assets.path() + QStringLiteral("/assets/word_challenge/") + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        Json list = Json::array();
        for (const QString &word : words)
            list.push_back(word.toStdString());
        file.write(jsonText(list));
    }

    QTemporaryDir _assets;
};
