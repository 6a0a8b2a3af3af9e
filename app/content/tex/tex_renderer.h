#pragma once

#include <QColor>
#include <QFuture>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>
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

// The TeX renderer: TeX to SVG by the bundled typesetter script, in one script engine on its own
// thread, loaded once in the background; SVG to image by QtSvg at the asked font size, colour and
// device pixel ratio.
//
// Caches: the SVG (or the message) of each TeX in memory and, as a text file named after the TeX's
// hash, in the disk folder, so a formula is typeset once per content across runs; the images in
// memory by TeX, size, colour and ratio. Every member is safe to call from any thread.
class TexRenderer : public QObject
{
    Q_OBJECT

public:
    // The process-wide renderer (the bundled script of the asset folder, the disk cache in the
    // application-data folder); made on first use, stopped when the application quits. Tests
    // install their own with setInstance.
    static TexRenderer &instance();
    static void setInstance(TexRenderer *renderer);

    // diskCacheFolder may be empty (no disk cache).
    TexRenderer(QString scriptPath, QString diskCacheFolder, QObject *parent = nullptr);
    ~TexRenderer() override;

    // Starts loading the script engine on the renderer's thread; returns at once.
    void preload();

    // The typeset formula (from the caches when it is there).
    QFuture<TexSvg> request(const QString &tex);
    QCoro::Task<TexSvg> typeset(QString tex);
    // The typeset formula when it is in the memory cache.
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

    // How many formulas the script engine has typeset since the renderer was made.
    int typesetCount() const { return _typesetCount.load(); }
    int imageRenderCount() const { return _imageRenderCount.load(); }

    // Where the SVG of a TeX is kept on disk.
    QString diskCacheFile(const QString &tex) const;

private:
    friend class TexWorker;
    void storeResult(const QString &tex, const TexSvg &result);

    QString _diskCacheFolder;
    QThread *_thread = nullptr;
    TexWorker *_worker = nullptr;
    mutable QMutex _lock;
    QHash<QString, TexSvg> _svgCache;
    QHash<QString, QFuture<TexSvg>> _pending;
    QHash<QString, QImage> _imageCache;
    std::atomic<int> _typesetCount { 0 };
    std::atomic<int> _imageRenderCount { 0 };
};
