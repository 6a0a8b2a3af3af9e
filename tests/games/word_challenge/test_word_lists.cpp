// The word lists the build ships (build/data/assets/word_challenge): they load and pass the
// game's rules, and the daily words of some fixed dates stay what they were. A change to the answer
// list moves every later day's word; this test says so before learners see it.
#include "asset_folder_fixture.h"
#include "await_task.h"
#include "games/word_challenge/daily_word_selector.h"
#include "games/word_challenge/word_dictionary_repository.h"
#include "support/asset_folder.h"
#include "test_registry.h"

#include <QTest>

class TestWordLists : public QObject
{
    Q_OBJECT

    std::shared_ptr<const WordDictionary> _dictionary;

private slots:
    void initTestCase()
    {
        useAssetFolder(qEnvironmentVariable("BP_BUILD_DIR") + QStringLiteral("/data"));
        _dictionary = awaitTask(WordDictionaryRepository().load());
    }
    void cleanupTestCase() { useAssetFolder(QString()); }

    void shippedListsAreValid()
    {
        const QStringList guesses = WordDictionaryRepository::loadWords(WordDictionaryRepository::AcceptedGuessesAsset);
        QCOMPARE(WordDictionaryValidation().validate(_dictionary->answers, guesses), QStringList());
        QVERIFY2(_dictionary->answers.size() >= 500, "a year and more of daily words without a repeat of the list");
        QVERIFY(guesses.size() > 2000);
        for (const QString &answer : _dictionary->answers)
            QVERIFY(_dictionary->acceptedWords.contains(answer));
        // Common guesses a learner will try are accepted.
        for (const char *word : { "crane", "about", "house", "water", "words" })
            QVERIFY2(_dictionary->acceptedWords.contains(QString::fromLatin1(word)), word);
    }

    void dailyWords_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("word");
        QTest::newRow("2025-01-01") << QDate(2025, 1, 1) << "ahead";
        QTest::newRow("2026-12-15") << QDate(2026, 12, 15) << "march";
        QTest::newRow("2027-01-01") << QDate(2027, 1, 1) << "adult";
        QTest::newRow("2027-06-30") << QDate(2027, 6, 30) << "plate";
    }
    void dailyWords()
    {
        QFETCH(QDate, date);
        QFETCH(QString, word);
        const qint64 index =
            DailyWordSelector::selectAnswerIndex(_dictionary->answers.size(), QDateTime(date, QTime(12, 0)));
        QCOMPARE(_dictionary->answers.at(index), word);
    }
};

BP_TEST_GUILESS_MAIN(TestWordLists)
#include "test_word_lists.moc"
