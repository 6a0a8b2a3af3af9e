#pragma once

#include "model/record_fields.h"

#include <QString>

// How many subjects of an exam content are downloaded.
enum class DownloadStatus { all, partial, none };

// "all", "partial", "none".
QString downloadStatusName(DownloadStatus status);
// Fails with a JsonTypeError naming the value and the three supported texts.
DownloadStatus downloadStatusFromName(const QString &name);
// "DownloadStatus.all" and so on.
QString downloadStatusText(DownloadStatus status);

// Written by name in JSON.
template <>
struct recordfield::JsonText<DownloadStatus>
{
    static constexpr bool isText = true;
    static QString write(DownloadStatus status) { return downloadStatusName(status); }
    static DownloadStatus read(const QString &name) { return downloadStatusFromName(name); }
};
