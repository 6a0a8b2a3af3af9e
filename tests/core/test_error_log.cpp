#include "core/init/error_hooks.h"
#include "core/init/error_log.h"
#include "support/async.h"
#include "test_registry.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <qcoro/qcorotask.h>

#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class TestErrorLog : public QObject
{
    Q_OBJECT

    static QString readAll(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll());
    }

    // The ids of this process's threads.
    static QStringList threadsOfThisProcess()
    {
        return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }

    // The id of the one thread of this process that is not among before; empty when there is not
    // exactly one.
    static QString newThreadSince(const QStringList &before)
    {
        QStringList added = threadsOfThisProcess();
        for (const QString &thread : before)
            added.removeAll(thread);
        return added.size() == 1 ? added.first() : QString();
    }

    // Whether the thread of this process has ended, waiting for it at most timeoutMs (a thread
    // that was joined may still be seen for a moment as it leaves).
    static bool threadEnds(const QString &thread, int timeoutMs)
    {
        const QDeadlineTimer giveUp(timeoutMs);
        while (threadsOfThisProcess().contains(thread)) {
            if (giveUp.hasExpired())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

private slots:
    void entryFormat_data()
    {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<int>("micros");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QDateTime at(QDate(2026, 3, 4), QTime(9, 5, 7, 123));
        QTest::newRow("milliseconds only") << at << 0 << "boom"
                                           << "2026-03-04 09:05:07.123 - boom\n";
        QTest::newRow("microseconds when not zero") << at << 45 << "boom"
                                                    << "2026-03-04 09:05:07.123045 - boom\n";
        QTest::newRow("zero milliseconds") << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 0)) << 0 << "x"
                                           << "2026-12-31 23:59:59.000 - x\n";
        QTest::newRow("multi-line text") << at << 0 << "Error: bad\n#0 frame\n#1 frame"
                                         << "2026-03-04 09:05:07.123 - Error: bad\n#0 frame\n#1 frame\n";
    }

    void entryFormat()
    {
        QFETCH(QDateTime, at);
        QFETCH(int, micros);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(ErrorLog::formatEntry({ at, micros }, text), expected);
    }

    void createsTheFolderAndAppendsEntriesInOrder()
    {
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("docs/Brightpath"));
        const QDateTime at(QDate(2026, 3, 4), QTime(9, 5, 7, 123));
        ErrorLog log([folder] { return folder; }, [at] { return ErrorLog::Stamp { at, 0 }; });
        log.append(QStringLiteral("first"));
        log.append(QStringLiteral("second\nline two"));
        QVERIFY(log.flush());
        QCOMPARE(log.path(), folder + QStringLiteral("/error_log.txt"));
        QCOMPARE(readAll(log.path()),
                 QStringLiteral("2026-03-04 09:05:07.123 - first\n"
                                "2026-03-04 09:05:07.123 - second\nline two\n"));
    }

    void aLogThatCannotBeWrittenLosesTheEntryQuietly()
    {
        QTemporaryDir root;
        QFile blocker(root.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The folder would have to be made below a plain file.
        ErrorLog log([&] { return root.filePath(QStringLiteral("file/sub")); });
        log.append(QStringLiteral("lost"));
        QVERIFY(log.flush());
    }

    // The log put in place by someone else as a symbolic link is not written through: the link's
    // target keeps its contents and the entry is lost.
    void aLogReplacedByALinkIsNotFollowed()
    {
        QTemporaryDir root;
        const QString elsewhere = root.filePath(QStringLiteral("elsewhere.txt"));
        QFile other(elsewhere);
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("untouched\n");
        other.close();
        const QString folder = root.filePath(QStringLiteral("docs"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::link(elsewhere, folder + QStringLiteral("/error_log.txt")));
        ErrorLog log([folder] { return folder; });
        log.append(QStringLiteral("secret"));
        QVERIFY(log.flush());
        QCOMPARE(readAll(elsewhere), QStringLiteral("untouched\n"));
    }

    void rotatesAtFiveMegabytesKeepingOneOldFile()
    {
        QTemporaryDir root;
        const QString folder = root.path();
        {
            QFile big(folder + QStringLiteral("/error_log.txt"));
            QVERIFY(big.open(QIODevice::WriteOnly));
            big.write(QByteArray(ErrorLog::kRotateBytes - 10, 'a'));
        }
        {
            QFile older(folder + QStringLiteral("/error_log.1.txt"));
            QVERIFY(older.open(QIODevice::WriteOnly));
            older.write("oldest");
        }
        ErrorLog log([folder] { return folder; });
        log.append(QStringLiteral("this entry does not fit"));
        QVERIFY(log.flush());
        QCOMPARE(QFileInfo(folder + QStringLiteral("/error_log.1.txt")).size(), ErrorLog::kRotateBytes - 10);
        QVERIFY(readAll(folder + QStringLiteral("/error_log.txt"))
                    .endsWith(QStringLiteral(" - this entry does not fit\n")));
    }

    void manyThreadsAppendWholeEntries()
    {
        QTemporaryDir root;
        const QString folder = root.path();
        ErrorLog log([folder] { return folder; });
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&log, t] {
                for (int i = 0; i < 50; ++i)
                    log.append(QStringLiteral("thread %1 entry %2").arg(t).arg(i));
            });
        for (auto &thread : threads)
            thread.join();
        QVERIFY(log.flush());
        const QStringList lines = readAll(log.path()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 200);
        for (const QString &line : lines)
            QVERIFY2(line.contains(QStringLiteral(" - thread ")), qPrintable(line));
    }

    // While the writer is held up, the waiting entries are bounded: the ones past the bound are
    // dropped, and one entry in their place says how many, before the entries that came after.
    void entriesPastTheQueueBoundAreDroppedWithACount()
    {
        QTemporaryDir root;
        const QString folder = root.path();
        // The writer's first look at the folder waits until the test lets it go on.
        std::mutex gate;
        std::condition_variable changed;
        bool holding = false;
        bool released = false;
        bool first = true;
        const std::thread::id testThread = std::this_thread::get_id();
        const QDateTime at(QDate(2026, 3, 4), QTime(9, 5, 7, 123));
        ErrorLog log(
            [&]() -> QString {
                std::unique_lock lock(gate);
                if (first && std::this_thread::get_id() != testThread) {
                    first = false;
                    holding = true;
                    changed.notify_all();
                    changed.wait(lock, [&] { return released; });
                }
                return folder;
            },
            [at] {
                return ErrorLog::Stamp { at, 0 };
            });
        log.append(QStringLiteral("entry 0"));
        {
            std::unique_lock lock(gate);
            QVERIFY(changed.wait_for(lock, std::chrono::seconds(10), [&] { return holding; }));
        }
        const int dropped = 250;
        for (int i = 1; i <= int(ErrorLog::kQueueEntries) + dropped; ++i)
            log.append(QStringLiteral("entry %1").arg(i));
        {
            std::lock_guard lock(gate);
            released = true;
        }
        changed.notify_all();
        QVERIFY(log.flush(20000));
        log.append(QStringLiteral("after"));
        QVERIFY(log.flush(20000));

        QStringList expected;
        for (int i = 0; i <= int(ErrorLog::kQueueEntries); ++i)
            expected << QStringLiteral("2026-03-04 09:05:07.123 - entry %1").arg(i);
        expected << QStringLiteral("2026-03-04 09:05:07.123 - ") + ErrorLog::droppedText(dropped);
        expected << QStringLiteral("2026-03-04 09:05:07.123 - after");
        QCOMPARE(readAll(folder + QStringLiteral("/error_log.txt")).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 expected);
    }

    // At the process's end the log writes every entry it holds and its writer thread ends before
    // finish() returns; an entry that comes later is in the file as append() returns.
    void finishingWritesEverythingAndEndsTheWriter()
    {
        QTemporaryDir root;
        const QString folder = root.path();
        const QDateTime at(QDate(2026, 3, 4), QTime(9, 5, 7, 123));
        const QStringList before = threadsOfThisProcess();
        auto log = std::make_unique<ErrorLog>([folder] { return folder; }, [at] { return ErrorLog::Stamp { at, 0 }; });
        const QString writer = newThreadSince(before);
        QVERIFY(!writer.isEmpty());
        QStringList expected;
        for (int i = 0; i < 300; ++i) {
            log->append(QStringLiteral("entry %1").arg(i));
            expected << QStringLiteral("2026-03-04 09:05:07.123 - entry %1").arg(i);
        }
        log->finish();
        QVERIFY2(threadEnds(writer, 30000), "the writer thread still runs");
        const QString file = folder + QStringLiteral("/error_log.txt");
        QCOMPARE(readAll(file).split(QLatin1Char('\n'), Qt::SkipEmptyParts), expected);
        log->append(QStringLiteral("after"));
        expected << QStringLiteral("2026-03-04 09:05:07.123 - after");
        QCOMPARE(readAll(file).split(QLatin1Char('\n'), Qt::SkipEmptyParts), expected);
        QVERIFY(log->flush(0));
        log.reset();
    }

    void aLogThatTakesNoEntryDoesNotHoldTheEnd_data()
    {
        QTest::addColumn<bool>("fifo");
        QTest::addColumn<bool>("writerEnds"); // or finish() gives it up
        // A FIFO in the log's place that no one reads: opening it for writing would wait for a
        // reader. It is not opened, so the writer ends.
        QTest::newRow("a FIFO in the log's place") << true << true;
        // The log's folder on a mount that does not answer: the writer is held up in it.
        QTest::newRow("a folder that does not answer") << false << false;
    }

    // At the process's end a log that takes no entry does not hold the end: finish() returns, and
    // an entry that comes later returns as well, without waiting for the log. A writer that is not
    // held up has ended when finish() returns; one that is held up ends once it is let go.
    void aLogThatTakesNoEntryDoesNotHoldTheEnd()
    {
        QFETCH(bool, fifo);
        QFETCH(bool, writerEnds);
        QTemporaryDir root;
        const QString folder = root.path();
        const QString file = folder + QStringLiteral("/error_log.txt");
        if (fifo)
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        // With no FIFO, the writer's look at the folder waits until the test lets it go on.
        std::mutex gate;
        std::condition_variable changed;
        bool holding = false;
        bool released = fifo;
        const std::thread::id testThread = std::this_thread::get_id();
        const QStringList before = threadsOfThisProcess();
        ErrorLog log([&]() -> QString {
            std::unique_lock lock(gate);
            if (std::this_thread::get_id() != testThread) {
                holding = true;
                changed.notify_all();
                changed.wait(lock, [&] { return released; });
            }
            return folder;
        });
        const QString writer = newThreadSince(before);
        QVERIFY(!writer.isEmpty());
        log.append(QStringLiteral("first"));
        if (!fifo) {
            std::unique_lock lock(gate);
            QVERIFY(changed.wait_for(lock, std::chrono::seconds(60), [&] { return holding; }));
        }
        // finish() and a later append() on a thread of their own, so that a log that holds them
        // is let go below and the test ends either way.
        std::promise<void> done;
        std::future<void> ended = done.get_future();
        std::thread ending([&log, &done] {
            log.finish();
            log.append(QStringLiteral("after the end"));
            done.set_value();
        });
        const bool endedInTime = ended.wait_for(std::chrono::seconds(120)) == std::future_status::ready;
        // The held-up writer cannot end before it is let go.
        const bool writerRan = writerEnds ? !threadEnds(writer, 30000) : threadsOfThisProcess().contains(writer);
        // Let go of the writer: the folder answers, the FIFO gets a reader.
        {
            std::lock_guard lock(gate);
            released = true;
        }
        changed.notify_all();
        int reader = -1;
        if (fifo && (!endedInTime || writerRan))
            reader = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NONBLOCK);
        ending.join();
        // A writer given up still uses the folder source: it is let go and ends before the test.
        const bool writerLeft = !threadEnds(writer, 60000);
        if (reader >= 0)
            ::close(reader);
        QVERIFY2(endedInTime, "the end waited for a log that takes no entry");
        QVERIFY2(writerRan != writerEnds,
                 writerEnds ? "finish() gave up on a writer that is not held up: it waited for the log"
                            : "the writer held up in its folder ended before finish() returned");
        QVERIFY2(!writerLeft, "the writer let go did not end");
    }

    // A log that goes while its writer is held up (its folder does not answer) goes within the
    // limit of the end, whether or not finish() gave the writer up before. The writer left behind
    // keeps what it uses and ends once the folder answers.
    void aLogGoesWithoutWaitingForAHeldUpWriter_data()
    {
        QTest::addColumn<bool>("finishedBefore");
        QTest::newRow("given up by finish()") << true;
        QTest::newRow("without finish()") << false;
    }

    void aLogGoesWithoutWaitingForAHeldUpWriter()
    {
        QFETCH(bool, finishedBefore);
        QTemporaryDir root;
        // Held by the folder source, which the writer left behind keeps: the writer's look at the
        // folder waits until the test lets it go on.
        struct Gate
        {
            std::mutex mutex;
            std::condition_variable changed;
            bool holding = false;
            bool released = false;
        };
        const auto gate = std::make_shared<Gate>();
        const QString folder = root.path();
        const QStringList before = threadsOfThisProcess();
        auto log = std::make_unique<ErrorLog>([gate, folder]() -> QString {
            std::unique_lock lock(gate->mutex);
            gate->holding = true;
            gate->changed.notify_all();
            gate->changed.wait(lock, [&gate] { return gate->released; });
            return folder;
        });
        const QString writer = newThreadSince(before);
        QVERIFY(!writer.isEmpty());
        log->append(QStringLiteral("held"));
        {
            std::unique_lock lock(gate->mutex);
            QVERIFY(gate->changed.wait_for(lock, std::chrono::seconds(60), [&gate] { return gate->holding; }));
        }
        // The log goes on a thread of its own, so that a log that waits for its writer is let go
        // below and the test ends either way.
        std::promise<void> done;
        std::future<void> gone = done.get_future();
        std::thread ending([&log, &done, finishedBefore] {
            if (finishedBefore)
                log->finish();
            log.reset();
            done.set_value();
        });
        const bool goneInTime = gone.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
        const bool writerRan = threadsOfThisProcess().contains(writer);
        {
            std::lock_guard lock(gate->mutex);
            gate->released = true;
        }
        gate->changed.notify_all();
        ending.join();
        const bool writerLeft = !threadEnds(writer, 60000);
        QVERIFY2(goneInTime, "the log waited for its writer held up in the folder");
        QVERIFY2(writerRan, "the writer held up in its folder ended before it was let go");
        QVERIFY2(!writerLeft, "the writer left behind did not end once let go");
    }

    // The writer keeps the file open between entries (no open per entry).
    void theFileStaysOpenBetweenEntries()
    {
        QTemporaryDir root;
        const QString folder = root.path();
        ErrorLog log([folder] { return folder; });
        log.append(QStringLiteral("first"));
        QVERIFY(log.flush());
        const QString path = QFileInfo(log.path()).canonicalFilePath();
        bool open = false;
        for (const QFileInfo &fd : QDir(QStringLiteral("/proc/self/fd"))
                                       .entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
            open = open || fd.symLinkTarget() == path;
        QVERIFY(open);
        // A file moved away is begun again where it belongs.
        QVERIFY(QFile::rename(log.path(), folder + QStringLiteral("/moved.txt")));
        log.append(QStringLiteral("second"));
        QVERIFY(log.flush());
        QVERIFY(readAll(log.path()).endsWith(QStringLiteral(" - second\n")));
        QVERIFY(!readAll(folder + QStringLiteral("/moved.txt")).contains(QStringLiteral("second")));
    }

    // Kept last: the hooks stay installed for the rest of the process.
    void hooksSendSpawnFailuresAndWarningsToTheLog()
    {
        QTemporaryDir root;
        const QString folder = root.path();
        static ErrorLog *log = nullptr;
        log = new ErrorLog([folder] { return folder; });
        ErrorHooks::install(*log);
        QVERIFY(ErrorHooks::isInstalled());
        spawn([]() -> QCoro::Task<> {
            throw StateError(QStringLiteral("No active user is available."));
            co_return;
        }());
        qWarning("a framework warning");
        qDebug("debug output is not an error");
        QVERIFY(log->flush());
        const QString text = readAll(log->path());
        QVERIFY2(text.contains(QStringLiteral(" - No active user is available.\n")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral(" - a framework warning")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("debug output")));
        QCOMPARE(text.count(QRegularExpression(
                     QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}(\\d{3})? - "),
                     QRegularExpression::MultilineOption)),
                 2);
    }
};

BP_TEST_GUILESS_MAIN(TestErrorLog)
#include "test_error_log.moc"
