#pragma once

#include "support/replaceable.h"

#include <QByteArray>
#include <QString>

#include <optional>

struct ExamResultSummary;
class QPagedPaintDevice;

// Lays the printed result summary out on A4 pages without margin: the header band (logo clipped
// to an oval, title) on every page, then the info block, the "Result Details" band, the subject
// table and the total band, flowing on to further pages as needed.
class PdfSummaryApi
{
public:
    // Paints the summary onto a paged device (a PDF writer or a printer).
    static void paint(const ExamResultSummary &summary, QPagedPaintDevice &device);
    // The summary as PDF bytes.
    static QByteArray document(const ExamResultSummary &summary);
    // Opens the print dialog (not awaited) and saves the document into the documents folder;
    // gives the saved file or none.
    static std::optional<QString> generate(const ExamResultSummary &summary);
};

// Hands a summary to the system print dialog with a job name; the dialog prints what
// PdfSummaryApi::paint draws on the chosen printer. Tests install their own.
class SummaryPrintDialog : public Replaceable<SummaryPrintDialog>
{
public:
    virtual ~SummaryPrintDialog() = default;
    virtual void open(const QString &jobName, const ExamResultSummary &summary);

private:
    friend Replaceable<SummaryPrintDialog>;
    static SummaryPrintDialog &processDefault();
};

// Writes documents into the user's documents folder.
class PdfApi
{
public:
    // Never overwrites: when the name is taken, " (2)", " (3)" ... go before the extension. The
    // name is made safe for a file name first. Gives the written file or none on any failure.
    static std::optional<QString> saveDocument(const QString &fileName, const QByteArray &bytes);
    // Characters that a file name cannot hold (path separators, ":", "*", "?", quotes, "<", ">",
    // "|", control characters) become "-"; leading dots and blanks are dropped.
    static QString safeFileName(const QString &fileName);
};
