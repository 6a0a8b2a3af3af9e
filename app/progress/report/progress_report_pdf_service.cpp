/*
 * Lays a progress report out as an A4 PDF, saves it in the documents folder and hands it to the
 * share service. share() calls createPdf(), which runs writePdf() on a worker thread and waits for
 * it without blocking. writePdf() draws the parts from top to bottom on one PdfCanvas, whose
 * vertical position they all share: each part asks for room, paints at the current position and
 * moves it down. Text is measured and painted through the same layout routine, so boxes and rows
 * fit what is put in them. Failures travel as AppError, with a message meant for the user.
 */
#include "progress_report_pdf_service.h"

#include "core/custom/custom_param.h"
#include "core/platform/platform_folders.h"
#include "core/platform/share_service.h"
#include "support/clock.h"
#include "support/errors.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <functional>

namespace {

const QColor kAccent(15, 118, 110);
const QColor kLabelGrey(97, 97, 97);
constexpr qreal kMargin = 28;

QFont fontOf(qreal points, bool bold = false)
{
    QFont font;
    font.setPointSizeF(points);
    font.setBold(bold);
    // Unhinted glyph advances, so that measured and printed widths agree.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// A piece of text in one font.
struct Run
{
    QString text;
    QFont font;
    QColor color = Qt::black;
};

// Paints in points from the top of the printable area down, page after page.
class PdfCanvas
{
public:
    // Starts painting on the writer at once, so resolution and page layout must be set before a
    // canvas is made. The writer is held by reference and has to outlive the canvas.
    explicit PdfCanvas(QPdfWriter &writer)
        : _writer(writer)
        , _painter(&writer)
    {
        const QRectF page = writer.pageLayout().paintRect(QPageLayout::Point);
        _width = page.width();
        _height = page.height();
    }

    bool isActive() const { return _painter.isActive(); }
    // Ends the painting and gives whether that worked; nothing can be painted afterwards.
    bool finish() { return _painter.end(); }

    qreal width() const { return _width; }
    qreal y() const { return _y; }
    // Moves down without a page check. A gap that runs past the bottom is settled by the next
    // ensureSpace(), which then starts a page.
    void skip(qreal points) { _y += points; }
    QPainter &painter() { return _painter; }

    // Starts a new page unless height still fits below (or the page is still empty). Gives
    // whether a page was started.
    bool ensureSpace(qreal height)
    {
        // On a page 786 points high, a block of 20 at position 770 would end at 790 and moves to a
        // new page. The test for a position above 0 keeps a block taller than a whole page from
        // leaving an empty page before it.
        if (_y > 0 && _y + height > _height) {
            _writer.newPage();
            _y = 0;
            return true;
        }
        return false;
    }

    // Lays the runs out as one paragraph wrapped within [x, x + width] (a word wider than the
    // width breaks anywhere) and paints it line by line, each line on the page where it fits.
    // keepWith: room wanted below the first line (a heading stays with what follows);
    // firstLine: called with the top and height of the first line once its place is known.
    void paragraph(const QList<Run> &runs, qreal x, qreal width, qreal keepWith = 0,
                   const std::function<void(qreal top, qreal height)> &firstLine = {})
    {
        QTextLayout layout;
        lay(layout, runs, width);
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            // Each line asks for its own room, so a long paragraph can run over several pages;
            // only the first line also claims the room for what follows.
            ensureSpace(line.height() + (i == 0 ? keepWith : 0));
            // The callback runs after a possible page change and before the position moves, so a
            // mark painted by it lands beside the first line.
            if (i == 0 && firstLine)
                firstLine(_y, line.height());
            // A line carries its offset within the whole layout. Taking that offset away puts its
            // top at the current position, whichever page it falls on.
            line.draw(&_painter, QPointF(x, _y - line.y()));
            _y += line.height();
        }
    }

    // The height the runs take when wrapped to width.
    qreal measure(const QList<Run> &runs, qreal width)
    {
        QTextLayout layout;
        return lay(layout, runs, width);
    }

    // Paints the runs wrapped into width at (x, top), on this page.
    void paragraphAt(const QList<Run> &runs, qreal x, qreal top, qreal width)
    {
        QTextLayout layout;
        lay(layout, runs, width);
        layout.draw(&_painter, QPointF(x, top));
    }

private:
    // Joins the runs into one text, breaks it into lines of the given width and returns their
    // total height. The caller owns the layout, so the lines remain for painting.
    qreal lay(QTextLayout &layout, const QList<Run> &runs, qreal width)
    {
        QString text;
        QList<QTextLayout::FormatRange> formats;
        for (const Run &run : runs) {
            QTextLayout::FormatRange range;
            // The range starts where the joined text ends so far, so it must be taken before the
            // run is added: after "Weakest subject: " with its 17 characters, the value's range
            // starts at 17.
            range.start = int(text.size());
            range.length = int(run.text.size());
            range.format.setFont(run.font);
            range.format.setForeground(run.color);
            formats << range;
            text += run.text;
        }
        // Line breaks inside a title or topic would only confuse the layout.
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        layout.setText(text);
        // The first run's font is the base font of the layout; the ranges set the font of each run
        // over it.
        layout.setFont(runs.isEmpty() ? fontOf(11) : runs.first().font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.setFormats(formats);
        layout.beginLayout();
        qreal offset = 0;
        for (;;) {
            QTextLine line = layout.createLine();
            // An invalid line means that the text is used up.
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            // Each line is placed below the ones before it, so the offset after the last line is
            // the height of the paragraph.
            line.setPosition(QPointF(0, offset));
            offset += line.height();
        }
        layout.endLayout();
        return offset;
    }

    // The layout routines work in points, and the position counts from the top of the current
    // page, not of the document.
    QPdfWriter &_writer;
    QPainter _painter;
    qreal _width = 0;
    qreal _height = 0;
    qreal _y = 0;
};

// Paints a heading and the gap of 8 points below it. With the default, the heading line needs 28
// points free under it, or it moves to the next page.
void section(PdfCanvas &canvas, const QString &title, qreal keepWith = 20)
{
    // The heading keeps some of what follows on its page.
    canvas.paragraph({ { title, fontOf(15, true) } }, 0, canvas.width(), 8 + keepWith);
    canvas.skip(8);
}

void highlightLine(PdfCanvas &canvas, const QString &label, const QString &value)
{
    // Label and value are two runs of one paragraph, so a long value continues on the next line
    // from the left edge.
    canvas.paragraph({ { label + QStringLiteral(": "), fontOf(11, true) }, { value, fontOf(11) } }, 0, canvas.width());
    canvas.skip(6);
}

// Paints the four key figures as boxes of equal width. Each row is measured first, so that its
// boxes share the height of the tallest one.
void metrics(PdfCanvas &canvas, const ProgressReport &report)
{
    const QList<std::pair<QString, QString>> boxes {
        { QStringLiteral("Questions"), QString::number(report.questionsAnswered) },
        { QStringLiteral("Study time"), report.studyTimeLabel() },
        { QStringLiteral("Accuracy"), ReportText::percent(report.accuracy) },
        { QStringLiteral("Readiness"), ReportText::percent(report.readiness) },
    };
    constexpr qreal boxWidth = 120;
    constexpr qreal padding = 10;
    constexpr qreal gap = 10;
    const qreal inner = boxWidth - 2 * padding;
    // Boxes side by side, wrapping to a new row when the width is used up.
    qsizetype i = 0;
    while (i < boxes.size()) {
        qsizetype perRow = 0;
        qreal used = 0;
        // The first box of a row is taken whatever the width is, which keeps the outer loop
        // moving. On A4 with these margins about 539 points are free, and four boxes need 4 * 120
        // + 3 * 10 = 510, so they share one row.
        while (i + perRow < boxes.size() && (perRow == 0 || used + gap + boxWidth <= canvas.width())) {
            used += (perRow == 0 ? 0 : gap) + boxWidth;
            ++perRow;
        }
        qreal rowHeight = 0;
        for (qsizetype k = i; k < i + perRow; ++k) {
            // A box holds the label, a gap of 4 and the value, with padding above and below. Both
            // texts are measured at the inner width, so a wrapped value makes the whole row
            // taller.
            const qreal h = canvas.measure({ { boxes[k].first, fontOf(9) } }, inner) + 4
                + canvas.measure({ { boxes[k].second, fontOf(15, true) } }, inner);
            rowHeight = std::max(rowHeight, h + 2 * padding);
        }
        // Room is asked for the complete row before its top is read, because a new page sets the
        // position back to 0.
        canvas.ensureSpace(rowHeight);
        const qreal top = canvas.y();
        QPainter &painter = canvas.painter();
        for (qsizetype k = i; k < i + perRow; ++k) {
            const qreal left = qreal(k - i) * (boxWidth + gap);
            // The saved state keeps the frame's pen and brush away from whatever is painted next.
            painter.save();
            painter.setPen(QPen(QColor(189, 189, 189), 0.75));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(left, top, boxWidth, rowHeight), 6, 6);
            painter.restore();
            // The value starts below the real height of its label, so a label of two lines pushes
            // it down instead of being painted over.
            const qreal labelHeight = canvas.measure({ { boxes[k].first, fontOf(9) } }, inner);
            canvas.paragraphAt({ { boxes[k].first, fontOf(9), kLabelGrey } }, left + padding, top + padding, inner);
            canvas.paragraphAt({ { boxes[k].second, fontOf(15, true) } }, left + padding,
                               top + padding + labelHeight + 4, inner);
        }
        canvas.skip(rowHeight);
        i += perRow;
        // The gap belongs between rows only; after the last one the caller sets the distance.
        if (i < boxes.size())
            canvas.skip(gap);
    }
}

// Paints each topic as an indented paragraph with a bullet beside its first line.
void focusTopics(PdfCanvas &canvas, const QStringList &topics)
{
    constexpr qreal indent = 14;
    for (const QString &topic : topics) {
        canvas.paragraph({ { topic, fontOf(11) } }, indent, canvas.width() - indent, 0,
                         [&canvas](qreal top, qreal height) {
                             QPainter &painter = canvas.painter();
                             painter.save();
                             painter.setPen(Qt::NoPen);
                             painter.setBrush(Qt::black);
                             // The dot reaches from 2.25 to 6.75 points across, clear of the text
                             // that starts at 14, and sits at half the height of the first line.
                             painter.drawEllipse(QPointF(4.5, top + height / 2), 2.25, 2.25);
                             painter.restore();
                         });
        canvas.skip(4);
    }
}

QString studyTime(qint64 seconds)
{
    return ReportText::studyTime(seconds);
}

// Paints the periods as a table whose columns share the full width. Row heights come from the
// wrapped cells, and page breaks are decided here, between rows.
void comparison(PdfCanvas &canvas, const std::vector<ProgressReportPeriod> &periods)
{
    const QStringList header { QStringLiteral("Period"), QStringLiteral("Questions"), QStringLiteral("Study time"),
                               QStringLiteral("Accuracy"), QStringLiteral("Readiness") };
    // The shares add up to 1, one for each header cell in the same order. At a width of 539 points
    // the first column gets about 151 and the others about 97 each.
    const QList<qreal> shares { 0.28, 0.18, 0.18, 0.18, 0.18 };
    constexpr qreal padX = 6;
    constexpr qreal padY = 5;
    QList<qreal> widths;
    for (qreal share : shares)
        widths << share * canvas.width();

    // Gives the height of the tallest wrapped cell plus the padding. Bold text can wrap
    // differently, so the flag must match the way the row is painted.
    auto rowHeight = [&](const QStringList &cells, bool bold) {
        qreal h = 0;
        for (qsizetype c = 0; c < cells.size(); ++c)
            h = std::max(h, canvas.measure({ { cells[c], fontOf(9, bold) } }, widths[c] - 2 * padX));
        return h + 2 * padY;
    };
    // Paints one row at the current position and moves below it. It does not look for room itself,
    // so a call to ensureSpace() has to come before it.
    auto paintRow = [&](const QStringList &cells, bool isHeader) {
        const qreal h = rowHeight(cells, isHeader);
        const qreal top = canvas.y();
        QPainter &painter = canvas.painter();
        painter.save();
        if (isHeader) {
            // The header's background goes down first, because the white text is painted over it.
            painter.fillRect(QRectF(0, top, canvas.width(), h), kAccent);
        } else {
            painter.setPen(QPen(QColor(224, 224, 224), 0.5));
            painter.drawLine(QPointF(0, top + h), QPointF(canvas.width(), top + h));
        }
        painter.restore();
        qreal x = 0;
        for (qsizetype c = 0; c < cells.size(); ++c) {
            const QList<Run> run { { cells[c], fontOf(9, isHeader),
                                     isHeader ? QColor(Qt::white) : QColor(Qt::black) } };
            const qreal textHeight = canvas.measure(run, widths[c] - 2 * padX);
            // Half of the spare height goes above the text, which centres a short cell beside one
            // that wraps.
            canvas.paragraphAt(run, x + padX, top + (h - textHeight) / 2, widths[c] - 2 * padX);
            x += widths[c];
        }
        canvas.skip(h);
    };

    const qreal headerHeight = rowHeight(header, true);
    // The header asks for room together with the first row, judged by its label, so that it does
    // not end a page alone.
    canvas.ensureSpace(headerHeight + (periods.empty() ? 0 : rowHeight({ periods.front().label }, false)));
    paintRow(header, true);
    for (const ProgressReportPeriod &period : periods) {
        // The cells follow the order of the header, since column widths are found by index.
        const QStringList cells { period.label, QString::number(period.questions), studyTime(period.studySeconds),
                                  ReportText::percent(period.accuracy), ReportText::percent(period.readiness) };
        // Rows break between pages, never inside; a new page repeats the header.
        if (canvas.ensureSpace(rowHeight(cells, false)))
            paintRow(header, true);
        paintRow(cells, false);
    }
}

}

QString ProgressReportPdfService::fileName(const QDateTime &at)
{
    // The fields run from year to second with leading zeros, so names sort by time:
    // progress_report_20250307_140509.pdf.
    return QStringLiteral("progress_report_") + at.toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral(".pdf");
}

// Writes the whole document to the given path or throws an AppError. The work uses only its
// arguments, which lets createPdf() call it from a worker thread.
void ProgressReportPdfService::writePdf(const ProgressReport &report, const QString &appName, const QString &path)
{
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a failure on the
    // way leaves no half-written PDF at the path.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw AppError(QStringLiteral("The progress report PDF could not be written: ") + file.errorString());
    {
        // The inner block ends the canvas and the writer before the commit, while the file they
        // write to is still open. The canvas is declared last and therefore goes first, ahead of
        // the writer it paints on.
        QPdfWriter writer(&file);
        writer.setCreator(appName);
        writer.setTitle(appName + QStringLiteral(" Progress Report"));
        // At 72 dots per inch one painter unit is one point, so the sizes in the drawing code are
        // points.
        writer.setResolution(72);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(kMargin, kMargin, kMargin, kMargin), QPageLayout::Point));
        PdfCanvas canvas(writer);
        if (!canvas.isActive()) {
            // Cancelling makes sure that the unfinished content cannot be committed.
            file.cancelWriting();
            throw AppError(QStringLiteral("The progress report PDF could not be started."));
        }
        canvas.paragraph({ { appName + QStringLiteral(" Progress Report"), fontOf(22, true), kAccent } }, 0,
                         canvas.width());
        canvas.skip(4);
        canvas.paragraph({ { report.dateLabel(), fontOf(11) } }, 0, canvas.width());
        canvas.skip(18);
        metrics(canvas, report);

        canvas.skip(18);
        section(canvas, QStringLiteral("Highlights"));
        highlightLine(canvas, QStringLiteral("Strongest subject"), report.strongestSubject);
        highlightLine(canvas, QStringLiteral("Weakest subject"), report.weakestSubject);
        highlightLine(canvas, QStringLiteral("Biggest improvement"), report.biggestImprovement);
        highlightLine(canvas, QStringLiteral("Accuracy trend"),
                      ReportText::valueWithMovement(report.accuracy - report.previousAccuracy, report.accuracy));
        highlightLine(canvas, QStringLiteral("Readiness movement"),
                      ReportText::valueWithMovement(report.readiness - report.previousReadiness, report.readiness));

        canvas.skip(14);
        section(canvas, QStringLiteral("Topics to focus on next week"));
        focusTopics(canvas, report.topicsToFocus);

        // A report without periods gets neither the heading nor an empty table.
        if (!report.comparisonPeriods.empty()) {
            canvas.skip(18);
            // The heading asks for more room than the others, because a header row and a first row
            // follow it.
            section(canvas, QStringLiteral("Comparison"), 40);
            comparison(canvas, report.comparisonPeriods);
        }
        // Painting is ended explicitly because the destructor could not report a failure; the
        // commit below must only see a finished document.
        if (!canvas.finish()) {
            file.cancelWriting();
            throw AppError(QStringLiteral("The progress report PDF could not be finished."));
        }
    }
    if (!file.commit())
        throw AppError(QStringLiteral("The progress report PDF could not be written: ") + file.errorString());
}

// The report is taken by value, so the coroutine has its own copy while it is suspended.
QCoro::Task<QString> ProgressReportPdfService::createPdf(ProgressReport report) const
{
    const QString folder = PlatformFolders::documents();
    // mkpath() also succeeds when the folder is already there, so only a folder that cannot be
    // made stops the export.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        throw AppError(QStringLiteral("The documents folder is not available."));
    const QString path = QDir(folder).filePath(fileName(Clock::instance().now()));
    // The name, the time and the folder are fetched before the worker starts, which then works on
    // copies alone.
    const QString appName = CustomParam::instance().appName();
    // Painting the document off the UI thread keeps the page responsive.
    auto write = [report, appName, path]() -> QString {
        // An AppError leaves the worker as text, with an empty text for success, and is thrown
        // again below in the waiting coroutine.
        try {
            writePdf(report, appName, path);
            return {};
        } catch (const AppError &error) {
            return error.message();
        }
    };
    QFuture<QString> written = QtConcurrent::run(std::move(write));
    const QString failure = co_await written;
    if (!failure.isEmpty())
        throw AppError(failure);
    co_return path;
}

QCoro::Task<QString> ProgressReportPdfService::share(ProgressReport report) const
{
    // A failure to write the PDF leaves here as an exception, so the steps below can count on a
    // saved file.
    const QString path = co_await createPdf(report);
    const QString name = QFileInfo(path).fileName();
    // The PDF exists by now even if this step fails, so the message gives its name and the user
    // can still find it.
    if (!ShareService::instance().shareFile(path))
        throw AppError(QStringLiteral("The report was saved as ") + name
                       + QStringLiteral(" but its folder could not be opened."));
    co_return sharedMessage(report, CustomParam::instance().appName(), path);
}

QString ProgressReportPdfService::sharedMessage(const ProgressReport &report, const QString &appName,
                                                const QString &path)
{
    const QFileInfo file(path);
    // The file name and its folder are given apart, the folder with the platform's own separators,
    // so the sentence can be followed in a file manager.
    return appName + QStringLiteral(" progress report for ") + report.dateLabel() + QStringLiteral(" saved as ")
        + file.fileName() + QStringLiteral(" in ") + QDir::toNativeSeparators(file.absolutePath()) + QLatin1Char('.');
}
