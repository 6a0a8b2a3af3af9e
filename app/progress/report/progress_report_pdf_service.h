#pragma once

#include "progress_report.h"

#include <QDateTime>
#include <QString>
#include <qcoro/qcorofwd.h>

// Writes a progress report as an A4 PDF into the user's documents folder and shows the file in its
// folder (this desktop's share). Keeps no state.
class ProgressReportPdfService
{
public:
    // "progress_report_" + the local time "yyyyMMdd_HHmmss" + ".pdf"
    static QString fileName(const QDateTime &at);

    // Writes the document to path, all or nothing (a failed write leaves no partial file and keeps a
    // file that was there). Throws AppError with a message on failure. Safe on a worker thread.
    static void writePdf(const ProgressReport &report, const QString &appName, const QString &path);

    // Writes the report into the documents folder (made when missing) under fileName(now), on a
    // worker thread, and gives the file's path. A file of the same name is replaced.
    QCoro::Task<QString> createPdf(ProgressReport report) const;

    // createPdf, then shows the written file in its folder. Gives the message that names the file;
    // throws AppError when the file cannot be written or shown.
    QCoro::Task<QString> share(ProgressReport report) const;

    // "<app> progress report for <dates> saved as <file name> in <folder>."
    static QString sharedMessage(const ProgressReport &report, const QString &appName, const QString &path);
};
