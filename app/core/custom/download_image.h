#pragma once

#include <QString>
#include <qcoro/qcorofwd.h>

#include <chrono>
#include <optional>

// Saves an image from a web address to a file. Only a success answer whose body decodes as an
// image is kept; the file is replaced atomically, so a failed or partial download never leaves a
// broken file behind.
class DownloadImage
{
public:
    // Longest wait for the next bytes of the answer.
    static constexpr std::chrono::milliseconds inactivityLimit { 30000 };
    // Longest time the whole exchange takes, however steadily bytes arrive: a picture a server
    // trickles in does not hold its download for ever.
    static constexpr std::chrono::milliseconds timeLimit { 60000 };

    // The path on success; none when the address is refused, the exchange fails or outlasts its
    // time limit (`total`; logged), the answer is a redirect (never followed; logged with its
    // target), not a success, larger than maxBytes (by default AppSettings::logoDownloadLimit();
    // logged) or not an image, or the file cannot be written. The bytes are decoded as an image
    // off the UI thread.
    static QCoro::Task<std::optional<QString>> run(QString url, QString path,
                                                   std::chrono::milliseconds inactivity = inactivityLimit,
                                                   std::optional<qint64> maxBytes = std::nullopt,
                                                   std::chrono::milliseconds total = timeLimit);
};
