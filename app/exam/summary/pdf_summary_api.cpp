/*
 * Turns a result summary into A4 pages, a print job and a saved PDF. generate() first renders the
 * PDF bytes, then opens the print dialog, then writes the bytes to disk, and what it returns
 * depends on the saving alone. The writer and the printer share one drawing path, paint(), so both
 * outputs have the same layout. A painter object lives for one document and works down the page
 * with a cursor, _y, that the drawing steps advance.
 */
#include "pdf_summary_api.h"

#include "exam_result_summary.h"

#include "core/partners/partner_params.h"
#include "exam/exam_log.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// The colours as the document takes them: red, green and blue, alpha dropped.
QColor opaque(const QColor &color)
{
    return QColor(color.red(), color.green(), color.blue());
}

constexpr double headerHeight = 100;
constexpr double bandHeight = 50;
constexpr double rowHeight = 30;
// One centimetre in points: 72 / 2.54 = 28.346...
constexpr double oneCm = 28.346456692913385;
constexpr double bottomSpace = 20;

// Draws one document in one run(). It keeps references to the summary and the device, so both must
// outlive it, and it begins painting in its constructor, so the page layout must be set on the
// device before that.
class SummaryPainter
{
public:
    SummaryPainter(const ExamResultSummary &summary, QPagedPaintDevice &device)
        : _summary(summary)
        , _device(device)
        , _painter(&device)
    {
        // Points as the painter's unit, whatever the device's resolution.
        const double scale = device.logicalDpiX() / 72.0;
        // At 300 dpi the factor is 300 / 72 = 4.17, so 72 units make one inch on paper.
        _painter.scale(scale, scale);
        const QRectF page = device.pageLayout().fullRectPoints();
        _width = page.width();
        _height = page.height();
        _light = opaque(PartnerParams::instance().primary50());
        _dark = opaque(PartnerParams::instance().primary900());
    }

    // Draws the blocks from top to bottom. The order matters because each block starts where the
    // previous one left _y.
    void run()
    {
        header();
        // header() does not move _y, so the cursor is set here to one centimetre below the header
        // band.
        _y = headerHeight + oneCm;
        info();
        _y += oneCm;
        // band() does not look for room itself, so space is secured first; otherwise the band
        // could run over the page's end.
        ensure(bandHeight);
        band(QStringLiteral("Result Details"), _dark, Qt::white);
        table();
        _y += 5;
        ensure(bandHeight);
        band(QStringLiteral("Total    ") + _summary.total, _light, Qt::black);
        _painter.end();
    }

private:
    // Makes a font whose size is meant in the painter's scaled units. At 300 dpi, 12 points become
    // 12 * 72 / 300 = 2.88; the device turns that into 12 pixels, and the painter's scale enlarges
    // them to 12 points on paper. Without the correction the scale would be applied twice.
    QFont font(double points, bool bold)
    {
        QFont f(QStringLiteral("DejaVu Sans"));
        // The painter is already scaled to points: undo the device's own point-to-pixel step.
        f.setPointSizeF(points * 72.0 / _device.logicalDpiY());
        f.setBold(bold);
        return f;
    }

    // Draws at the top of the current page whatever _y is, so ensure() can call it again right
    // after a page break.
    void header()
    {
        _painter.fillRect(QRectF(0, 0, _width, headerHeight), _light);
        double textLeft = 10;
        if (!_summary.logo.isNull()) {
            QPainterPath oval;
            oval.addEllipse(QRectF(0, 0, headerHeight, headerHeight));
            // The clip holds for the logo alone; without the restore, the title and all that
            // follows would be cut to the oval.
            _painter.save();
            _painter.setClipPath(oval);
            // The logo keeps its proportions and is centred in the square: 400 x 200 pixels become
            // 100 x 50, placed 25 units down.
            const QSize fitted = _summary.logo.size().scaled(QSize(100, 100), Qt::KeepAspectRatio);
            const QRectF target((headerHeight - fitted.width()) / 2, (headerHeight - fitted.height()) / 2,
                                fitted.width(), fitted.height());
            _painter.drawImage(target, _summary.logo);
            _painter.restore();
            textLeft = headerHeight + 10;
        }
        _painter.setPen(Qt::black);
        _painter.setFont(font(18, true));
        _painter.drawText(QRectF(textLeft, 0, _width - textLeft - 15, headerHeight), Qt::AlignCenter | Qt::TextWordWrap,
                          _summary.title);
    }

    // A new page, with its header, when the next height does not fit.
    void ensure(double needed)
    {
        // An A4 page is 842 points high, so content may reach 822. A 50-point band at 780 would
        // end at 830 and moves to a new page, where _y restarts at 110.
        if (_y + needed <= _height - bottomSpace)
            return;
        _device.newPage();
        header();
        _y = headerHeight + 10;
    }

    // Prints label and value pairs, the label in bold and the value wrapped beside it. Each pair
    // is measured before it is drawn, since a long list of subjects can take several lines.
    void info()
    {
        const QList<QPair<QString, QString>> lines { { QStringLiteral("User:"), _summary.info.user },
                                                     { QStringLiteral("Subjects:"), _summary.info.subjects },
                                                     { QStringLiteral("Score:"), _summary.info.score } };
        for (const auto &[label, value] : lines) {
            _painter.setPen(Qt::black);
            _painter.setFont(font(12, true));
            // Measured while the bold font is set, because the value's left edge depends on the
            // width of the bold label.
            const double labelWidth = QFontMetricsF(_painter.font()).horizontalAdvance(label);
            _painter.setFont(font(12, false));
            const double valueLeft = 10 + labelWidth + 10;
            // The height is just a generous limit for measuring, so that wrapping depends on the
            // width alone.
            const QRectF valueBox(valueLeft, 0, _width - valueLeft - 10, 10000);
            const QRectF bounds = _painter.boundingRect(valueBox, Qt::TextWordWrap, value);
            // An empty value measures no height; the line height then still leaves room for the
            // label.
            const double lineHeight = std::max(bounds.height(), QFontMetricsF(_painter.font()).height());
            // This may break the page and reset _y, so it has to come before the first drawText()
            // of the pair.
            ensure(lineHeight);
            _painter.setFont(font(12, true));
            _painter.drawText(QRectF(10, _y, labelWidth + 1, lineHeight), Qt::AlignLeft | Qt::AlignTop, label);
            _painter.setFont(font(12, false));
            _painter.drawText(QRectF(valueLeft, _y, valueBox.width(), lineHeight), Qt::TextWordWrap, value);
            _y += lineHeight + 10;
        }
    }

    // Fills the full page width at _y and moves the cursor below the band. Callers must have
    // secured bandHeight with ensure().
    void band(const QString &text, const QColor &fill, const QColor &ink)
    {
        _painter.fillRect(QRectF(0, _y, _width, bandHeight), fill);
        _painter.setPen(ink);
        _painter.setFont(font(14, true));
        _painter.drawText(QRectF(10, _y, _width - 20, bandHeight), Qt::AlignLeft | Qt::AlignVCenter,
                          text + QLatin1Char(' '));
        _y += bandHeight;
    }

    // Draws one table line in two equal columns and moves _y down by rowHeight. It does not check
    // for room; table() does that before each call.
    void row(const QString &title, const QString &score, bool bold)
    {
        const double column = _width / 2;
        _painter.setPen(Qt::black);
        _painter.setFont(font(10, bold));
        const QFontMetricsF metrics(_painter.font());
        // The title stays on one line: on A4 the column is 297.5 points wide, so a title wider
        // than 277.5 ends in an ellipsis.
        _painter.drawText(QRectF(10, _y, column - 20, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                          metrics.elidedText(title, Qt::ElideRight, column - 20));
        _painter.drawText(QRectF(column + 10, _y, column - 20, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, score);
        _y += rowHeight;
        _painter.setPen(QPen(QColor(0x9e, 0x9e, 0x9e), 0.5));
        // _y has already moved on, so the line is the lower edge of the row just drawn.
        _painter.drawLine(QPointF(0, _y), QPointF(_width, _y));
    }

    void table()
    {
        // Room for two rows keeps the column titles from standing alone at the foot of a page.
        ensure(2 * rowHeight);
        row(QStringLiteral("Subject"), QStringLiteral("Score"), true);
        for (const SummarySubject &subject : _summary.subjects) {
            // The same test as in ensure(), made here as well because a page break must also
            // repeat the column titles. A continuation page holds 23 rows between 110 and 822: the
            // titles and 22 subjects.
            if (_y + rowHeight > _height - bottomSpace) {
                ensure(rowHeight);
                row(QStringLiteral("Subject"), QStringLiteral("Score"), true);
            }
            row(subject.title, subject.score, false);
        }
    }

    const ExamResultSummary &_summary;
    QPagedPaintDevice &_device;
    QPainter _painter;
    double _width = 0;
    double _height = 0;
    double _y = 0;
    QColor _light;
    QColor _dark;
};

// Opens the dialog without waiting for an answer. Printer and dialog therefore live on the heap
// and go away together once the dialog closes.
void openSystemPrintDialog(const QString &jobName, const ExamResultSummary &summary)
{
    auto *printer = new QPrinter(QPrinter::HighResolution);
    printer->setDocName(jobName);
    auto *dialog = new QPrintDialog(printer);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // QObject emits destroyed() from its own destructor, after the dialog's destructor has run, so
    // the printer outlives the dialog that refers to it.
    QObject::connect(dialog, &QObject::destroyed, [printer] { delete printer; });
    // The summary is captured by value because the caller's object may be gone by the time the
    // user accepts.
    QObject::connect(dialog, &QDialog::accepted, [printer, summary] { PdfSummaryApi::paint(summary, *printer); });
    dialog->open();
}

}

void PdfSummaryApi::paint(const ExamResultSummary &summary, QPagedPaintDevice &device)
{
    // Must come before the painter is made, which reads the page size and starts the first page.
    // Without margins the bands can reach the paper's edges.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    SummaryPainter(summary, device).run();
}

QByteArray PdfSummaryApi::document(const ExamResultSummary &summary)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block destroys the writer while its buffer still exists, so the PDF is
        // finished before the bytes are returned.
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setTitle(summary.title);
        writer.setCreator(summary.title);
        paint(summary, writer);
    }
    return bytes;
}

std::optional<QString> PdfSummaryApi::generate(const ExamResultSummary &summary)
{
    const QByteArray bytes = document(summary);
    const QString jobName = summary.title + QStringLiteral(".pdf");
    // The dialog gets the summary rather than the bytes: it is drawn again for the chosen printer,
    // and cancelling it does not affect the saved copy.
    SummaryPrintDialog::instance().open(jobName, summary);
    return PdfApi::saveDocument(jobName, bytes);
}

SummaryPrintDialog &SummaryPrintDialog::processDefault()
{
    static SummaryPrintDialog dialog;
    return dialog;
}

void SummaryPrintDialog::open(const QString &jobName, const ExamResultSummary &summary)
{
    openSystemPrintDialog(jobName, summary);
}

QString PdfApi::safeFileName(const QString &fileName)
{
    static const QString unsafe = QStringLiteral("/\\:*?\"<>|");
    QString safe;
    safe.reserve(fileName.size());
    for (const QChar c : fileName)
        safe.append(c.unicode() < 0x20 || unsafe.contains(c) ? QLatin1Char('-') : c);
    while (!safe.isEmpty() && (safe.front() == QLatin1Char('.') || safe.front().isSpace()))
        safe.remove(0, 1);
    // A name of nothing but dots and blanks ends up empty and takes the fixed name.
    return safe.isEmpty() ? QStringLiteral("Result.pdf") : safe;
}

std::optional<QString> PdfApi::saveDocument(const QString &fileName, const QByteArray &bytes)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // mkpath() also succeeds when the folder already exists.
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        qCWarning(lcExam) << "no documents folder for the result summary";
        return std::nullopt;
    }
    const QString safe = safeFileName(fileName);
    const QFileInfo name(safe);
    // Only the last extension is split off: "a.b.pdf" gives "a.b" and ".pdf", so the second copy
    // is "a.b (2).pdf".
    const QString base = name.completeBaseName();
    const QString suffix = name.suffix().isEmpty() ? QString() : QLatin1Char('.') + name.suffix();
    // Tries the plain name and then " (2)" to " (999)"; when all are taken, the result is none.
    for (int n = 1; n < 1000; ++n) {
        const QString candidate = QDir(folder).filePath(n == 1 ? safe : base + QStringLiteral(" (%1)").arg(n) + suffix);
        if (QFileInfo::exists(candidate))
            continue;
        QFile file(candidate);
        // NewOnly: a file made meanwhile by someone else is never overwritten.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // If the file exists now, it appeared after the check above and the next number is
            // tried. Any other failure would repeat for every number, so it ends the search.
            if (QFileInfo::exists(candidate))
                continue;
            qCWarning(lcExam) << "the result summary could not be written:" << file.errorString();
            return std::nullopt;
        }
        // QFile buffers its writes, so a full disk may show only at the flush. The partial file is
        // removed, and the path is returned only after both steps succeed.
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            qCWarning(lcExam) << "the result summary could not be written:" << file.errorString();
            file.close();
            file.remove();
            return std::nullopt;
        }
        file.close();
        return candidate;
    }
    return std::nullopt;
}
