#pragma once

#include "support/replaceable.h"

#include <QColor>
#include <QFuture>
#include <QImage>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <qcoro/qcorofwd.h>

class QThread;
class TexWorker;

// One typeset formula: its SVG (glyphs as paths, colour "currentColor") and its box in em, or the
// typesetter's message when the TeX cannot be parsed.
struct TexSvg
{
    QString svg;
    QString error;
    double width = 0;  // em
    double ascent = 0; // em above the baseline
    double depth = 0;  // em below the baseline

    bool ok() const { return error.isEmpty() && !svg.isEmpty(); }

    // Reads the box from the SVG's viewBox (1000 units to the em, y growing downwards from the
    // baseline). An SVG without a readable viewBox becomes an error.
    static TexSvg fromSvg(const QString &svg);
    static TexSvg failure(const QString &message);
};

// The bounds of the TeX renderer.
struct TexRendererLimits
{
    // The longest TeX (in UTF-16 units) that is typeset.
    int maxTexLength = 4000;
    // How long one formula may run in the typesetter.
    std::chrono::milliseconds timeLimit { 2000 };
    // The most bytes the disk cache keeps; past it, its oldest files are removed.
    qint64 diskCacheBytes = 64LL * 1024 * 1024;
    // The most bytes the drawn pictures kept in memory take; past it, the oldest are dropped.
    qint64 imageCacheBytes = 64LL * 1024 * 1024;
};

// The TeX renderer: TeX to SVG by the bundled typesetter script, in one script engine on its own
// thread, loaded once in the background; SVG to image by QtSvg at the asked font size, colour and
// device pixel ratio.
//
// Caches: the SVG (or the message) of each TeX in memory and, as a text file named after the TeX's
// hash, in the disk folder (beside the packs of the shipped formulas), so a formula is typeset once
// per content across runs; the images in memory by TeX, size, colour and ratio. Every member is
// safe to call from any thread.
//
// Bounds: a TeX longer than the limit is not typeset, a formula that runs past its time is stopped
// (both come back as a message), the disk cache drops its oldest files past its size, the picture
// cache its oldest pictures past its size, and an image never passes maxImageSide and maxImagePixels. When the renderer is destroyed the
// formulas still queued are dropped, the running one is stopped, and it waits for its thread to
// end (a load of the script under way ends first: its compile cannot be interrupted).
class TexRenderer : public QObject, public Replaceable<TexRenderer>
{
    Q_OBJECT

public:
    using Limits = TexRendererLimits;

    // The messages of formulas that were not typeset.
    static QString tooLongMessage();
    static QString timedOutMessage();
    static QString stoppedMessage();

    // The largest side and area of a drawn formula in device pixels: a larger picture is drawn at a
    // lower device pixel ratio (the same logical size, fewer pixels).
    static constexpr int maxImageSide = 4096;
    static constexpr double maxImagePixels = 4096.0 * 1024;

    // diskCacheFolder may be empty (no disk cache).
    TexRenderer(QString scriptPath, QString diskCacheFolder, Limits limits = {}, QObject *parent = nullptr);
    ~TexRenderer() override;

    // Loads the script engine on the renderer's thread once no formula is waiting; returns at once.
    // Without it the engine loads when the first formula that no cache holds is asked for.
    void preload();

    // Adds the formulas that ship with content (files of TeX -> SVG text, enciphered like the other
    // content files) as a read-only layer under the caches, a later file over an earlier one. Each
    // file is read once into its pack in the disk cache folder (see ShippedFormulaPack); a later
    // renderer only opens the pack, and a formula is read from it when it is asked for. The files
    // are opened on a worker thread; the future ends once they are. A formula asked for meanwhile
    // waits for them, not for the script engine. An entry that is not a readable picture is left
    // to the script engine.
    QFuture<void> addShippedFormulas(const QStringList &files);
    // How many formulas the shipped layer holds.
    int shippedCount() const;

    // The typeset formula (from the caches when it is there).
    QFuture<TexSvg> request(const QString &tex);
    // Queues formulas to be typeset ahead of their showing, in order, behind every formula that
    // request() asks for. Those already typeset or queued are skipped.
    void requestAhead(const QStringList &texs);
    QCoro::Task<TexSvg> typeset(QString tex);
    // The typeset formula when it is in the memory cache or among the shipped formulas read.
    std::optional<TexSvg> cached(const QString &tex) const;

    // The formula drawn for text of fontPx logical pixels: the SVG scaled so that 1 em is fontPx,
    // in colour, at the device pixel ratio (the image carries the ratio). The image is padded with
    // transparent rows so that the formula's baseline lies where an inline image placed with
    // align="middle" puts the text baseline (see imageLayout). Null for a failed formula.
    QImage image(const QString &tex, const TexSvg &svg, double fontPx, const QColor &color, qreal ratio);

    // The logical size of the image() above and how far its rows reach below the text baseline.
    struct Layout
    {
        double width = 0;
        double height = 0;
        double padTop = 0;
    };
    static Layout imageLayout(const TexSvg &svg, double fontPx);

    // How many formulas the script engine has typeset (or begun to) since the renderer was made.
    int typesetCount() const;
    int imageRenderCount() const;
    // How many formulas wait for the renderer's thread.
    int queuedCount() const;

    // Where the SVG of a TeX is kept on disk.
    QString diskCacheFile(const QString &tex) const;

    // What the renderer shares with its thread's jobs and the openings of shipped files.
    struct State;

private:
    friend Replaceable<TexRenderer>;
    // The process-wide renderer (the bundled script of the asset folder, the disk cache in the
    // application-data folder); made on first use, stopped when the application quits. Tests
    // install their own with setInstance.
    static TexRenderer &processDefault();

    QFuture<TexSvg> enqueue(const QString &tex, bool ahead);
    // Keeps a drawn picture within the picture cache's size.
    void keepImage(const QString &key, const QImage &image);

    std::shared_ptr<State> _state;
    QThread *_thread = nullptr;
    TexWorker *_worker = nullptr;
};
