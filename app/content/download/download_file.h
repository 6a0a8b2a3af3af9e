#pragma once

#include "support/replaceable.h"

#include <QString>
#include <qcoro/qcorofwd.h>

#include <chrono>
#include <functional>
#include <optional>

// The transfer of one file from a server to disk. The body streams into "<target>.part", which is
// renamed to the target only when the whole answer arrived with status 200; any failure removes
// the part file and leaves an existing target untouched. Redirects are not followed (a redirect
// is a failure), addresses follow the server client's rules (https, or http to a loopback host;
// TLS verified), and a transfer that receives nothing for the inactivity limit fails like any
// other. A transfer has a declared size: the smaller of the length the answer announces and the
// size the caller was told (the catalogue's); it fails when it announces or brings more than the
// caller's size, or brings more than the length. It also fails when it takes longer than its time
// limit: a base time plus the declared size at a minimum rate (counted from the answer's headers
// when they announce the length, else from the request), or with no size declared the total time
// limit counted from the request, so that a server trickling a byte now and then cannot hold the
// transfer (and the queue behind it) for long; whatever the sizes, no transfer runs longer than
// the total time limit counted from the request; when a minute of it (counted minute by minute
// from the request) brings less than the rate floor, so that such a server cannot hold it for
// long either; and when it announces or brings more than the byte limit. Every ended transfer
// closes its connection. A failure says what the transfer cost, whatever ended it (the server
// closing or resetting the connection, a stall, a time limit, the rate floor): one that ran for
// the inactivity limit or longer says that its server would hold each of its later transfers as
// long; a quick one (refused, or reset or closed soon after it began) says nothing of them. An
// answer without a length that the caller's check finds short is such a failure too.
// Progress is reported only when the answer announces its length.
class DownloadFile : public Replaceable<DownloadFile>
{
    friend Replaceable<DownloadFile>;
    static DownloadFile &processDefault();

public:
    // What a failed transfer cost, as far as its caller acts on it.
    enum class Failure {
        heldLong, // it ran for the inactivity limit or longer before it failed
        quick,
    };

    struct Callbacks
    {
        std::function<void(const QString &, Failure)> onError; // the reason, for the log, and its kind
        std::function<void()> onSuccess;
        std::function<void(double)> onProgress; // percent, 0 to 100
        std::function<void()> onStart;
        // For an answer that announced no length, whose end is only the server closing the
        // connection: whether the file that arrived is whole. When it is not, the server closed
        // it short, and the transfer fails as one cut off does. None: any such file is whole.
        std::function<bool(const QString &path)> isWhole;
    };

    static constexpr std::chrono::milliseconds defaultInactivityLimit { 60000 };
    static constexpr std::chrono::milliseconds defaultBaseTime { 60000 };
    static constexpr qint64 defaultMinimumRate = 4 * 1024; // bytes per second
    static constexpr qint64 defaultByteLimit = qint64(512) * 1024 * 1024;
    // The slowest rate a minute of a transfer may keep: far below the slowest mobile link a learner
    // downloads over, even as it falters, and far above a server that trickles.
    static constexpr qint64 defaultRateFloor = 1024; // bytes per second
    static constexpr std::chrono::milliseconds defaultRateWindow { 60000 };
    // The time limit of a transfer whose size nobody declared: about three times the limit of
    // the largest subject of the catalogue (2 MB).
    static constexpr std::chrono::milliseconds defaultTotalTimeLimit { 30 * 60 * 1000 };

    DownloadFile() = default;
    virtual ~DownloadFile() = default;

    // The time without a received byte after which a transfer fails (a setting; tests shorten it).
    void setInactivityLimit(std::chrono::milliseconds limit) { _inactivityLimit = limit; }
    std::chrono::milliseconds inactivityLimit() const { return _inactivityLimit; }
    // The time limit of a transfer of `bytes`: baseTime + bytes / minimumRate (settings; tests
    // shorten them), never more than the total time limit.
    void setTimeLimit(std::chrono::milliseconds baseTime, qint64 minimumRate)
    {
        _baseTime = baseTime;
        _minimumRate = minimumRate;
    }
    std::chrono::milliseconds timeLimitFor(qint64 bytes) const;
    // The time limit of a transfer with no declared size, and the longest any transfer runs (a
    // setting; tests shorten it).
    void setTotalTimeLimit(std::chrono::milliseconds limit) { _totalTimeLimit = limit; }
    std::chrono::milliseconds totalTimeLimit() const { return _totalTimeLimit; }
    // A transfer fails when one window of it brings less than floor bytes a second on average
    // (settings; tests shorten the window).
    void setRateFloor(qint64 bytesPerSecond, std::chrono::milliseconds window)
    {
        _rateFloor = bytesPerSecond;
        _rateWindow = window;
    }
    // The fewest bytes one window of a transfer must bring.
    qint64 windowFloorBytes() const { return _rateFloor * _rateWindow.count() / 1000; }
    // The most bytes a transfer takes (a setting; tests lower it).
    void setByteLimit(qint64 limit) { _byteLimit = limit; }
    qint64 byteLimit() const { return _byteLimit; }

    // Downloads url to target (an absolute path is used as it is, a relative one is joined to
    // folder); creates folder and the target's parent folders. declaredSize is the size the
    // caller was told the file has (none, or 0, when not known). Calls onStart first, then
    // onProgress while bytes arrive, then exactly one of onSuccess and onError. Never throws.
    virtual QCoro::Task<void> run(QString url, QString folder, QString target, Callbacks callbacks,
                                  std::optional<qint64> declaredSize = std::nullopt);

    // The path the body is written to while it arrives.
    static QString partPath(const QString &target) { return target + QStringLiteral(".part"); }

private:
    std::chrono::milliseconds _inactivityLimit = defaultInactivityLimit;
    std::chrono::milliseconds _baseTime = defaultBaseTime;
    qint64 _minimumRate = defaultMinimumRate;
    qint64 _byteLimit = defaultByteLimit;
    qint64 _rateFloor = defaultRateFloor;
    std::chrono::milliseconds _rateWindow = defaultRateWindow;
    std::chrono::milliseconds _totalTimeLimit = defaultTotalTimeLimit;
};
