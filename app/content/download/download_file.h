#pragma once

#include "support/replaceable.h"

#include <QString>
#include <qcoro/qcorofwd.h>

#include <chrono>
#include <functional>

// The transfer of one file from a server to disk. The body streams into "<target>.part", which is
// renamed to the target only when the whole answer arrived with status 200; any failure removes
// the part file and leaves an existing target untouched. Redirects are not followed (a redirect
// is a failure), addresses follow the server client's rules (https, or http to a loopback host;
// TLS verified), and a transfer that receives nothing for the inactivity limit fails like any
// other. Progress is reported only when the answer announces its length.
class DownloadFile : public Replaceable<DownloadFile>
{
    friend Replaceable<DownloadFile>;
    static DownloadFile &processDefault();

public:
    struct Callbacks
    {
        std::function<void(const QString &)> onError; // the reason, for the log
        std::function<void()> onSuccess;
        std::function<void(double)> onProgress; // percent, 0 to 100
        std::function<void()> onStart;
    };

    static constexpr std::chrono::milliseconds defaultInactivityLimit { 60000 };

    DownloadFile() = default;
    virtual ~DownloadFile() = default;

    // The time without a received byte after which a transfer fails (a setting; tests shorten it).
    void setInactivityLimit(std::chrono::milliseconds limit) { _inactivityLimit = limit; }
    std::chrono::milliseconds inactivityLimit() const { return _inactivityLimit; }

    // Downloads url to target (an absolute path is used as it is, a relative one is joined to
    // folder); creates folder and the target's parent folders. Calls onStart first, then
    // onProgress while bytes arrive, then exactly one of onSuccess and onError. Never throws.
    virtual QCoro::Task<void> run(QString url, QString folder, QString target, Callbacks callbacks);

    // The path the body is written to while it arrives.
    static QString partPath(const QString &target) { return target + QStringLiteral(".part"); }

private:
    std::chrono::milliseconds _inactivityLimit = defaultInactivityLimit;
};
