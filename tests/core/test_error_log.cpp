#include "core/init/error_hooks.h"
#include "core/init/error_log.h"
#include "support/async.h"
#include "test_registry.h"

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
        QStringList writer = threadsOfThisProcess();
        for (const QString &thread : before)
            writer.removeAll(thread);
        QCOMPARE(writer.size(), 1);
        QStringList expected;
        for (int i = 0; i < 300; ++i) {
            log->append(QStringLiteral("entry %1").arg(i));
            expected << QStringLiteral("2026-03-04 09:05:07.123 - entry %1").arg(i);
        }
        log->finish();
        QVERIFY2(!threadsOfThisProcess().contains(writer.first()), "the writer thread still runs");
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
        // A FIFO in the log's place that no one reads: opening it for writing would wait for a
        // reader.
        QTest::newRow("a FIFO in the log's place") << true;
        // The log's folder on a mount that does not answer: the writer is held up in it.
        QTest::newRow("a folder that does not answer") << false;
    }

    // At the process's end a log that takes no entry does not hold the end: finish() returns, and
    // an entry that comes later returns as well, without waiting for the log.
    void aLogThatTakesNoEntryDoesNotHoldTheEnd()
    {
        QFETCH(bool, fifo);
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
        ErrorLog log([&]() -> QString {
            std::unique_lock lock(gate);
            if (std::this_thread::get_id() != testThread) {
                holding = true;
                changed.notify_all();
                changed.wait(lock, [&] { return released; });
            }
            return folder;
        });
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
        // Let go of the writer: the folder answers, the FIFO gets a reader.
        {
            std::lock_guard lock(gate);
            released = true;
        }
        changed.notify_all();
        int reader = -1;
        if (fifo && !endedInTime)
            reader = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NONBLOCK);
        ending.join();
        if (reader >= 0)
            ::close(reader);
        QVERIFY2(endedInTime, "the end waited for a log that takes no entry");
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
