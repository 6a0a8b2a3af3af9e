/*
 * Maps the download state to its text and back. Reading goes through the writing function, so each
 * spelling stands in one place and the two directions cannot drift apart.
 */
#include "download_status.h"

#include "support/errors.h"

QString downloadStatusName(DownloadStatus status)
{
    switch (status) {
    case DownloadStatus::all:
        return QStringLiteral("all");
    case DownloadStatus::partial:
        return QStringLiteral("partial");
    case DownloadStatus::none:
        return QStringLiteral("none");
    }
    // Reached only by a value outside the three enumerators, such as a cast integer.
    return QStringLiteral("none");
}

DownloadStatus downloadStatusFromName(const QString &name)
{
    // The match is exact, case included; a new enumerator must be added to this list too.
    for (const DownloadStatus status : { DownloadStatus::all, DownloadStatus::partial, DownloadStatus::none }) {
        if (downloadStatusName(status) == name)
            return status;
    }
    throw JsonTypeError(QStringLiteral("downloadStatus"), QStringLiteral("one of \"all\", \"partial\", \"none\""),
                        QStringLiteral("\"%1\"").arg(name));
}

QString downloadStatusText(DownloadStatus status)
{
    return QStringLiteral("DownloadStatus.") + downloadStatusName(status);
}
