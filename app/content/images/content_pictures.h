#pragma once

#include "content/images/picture_budget.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>

// The pictures of content (of content HTML: notes, questions, options, explanations, literature;
// and of the content image provider) decoded at the size a view draws them, in device pixels, and
// never at the size their file declares: a note of twenty pictures declaring 4096 x 4096 drawn 300
// wide holds twenty pictures of 300 x 300 (times the screen's pixel ratio), not twenty of 64 MiB.
// The drawn size is bounded on both sides, whatever a tag asks. Every picture decoded is held
// against the process's one PictureBudget: one that does not fit is not decoded. Every picture is
// read as every picture from outside is (ImageFormats::admit): of the program's formats and
// within its pixel bound. A JPEG decodes at a fraction of its size from the start; a picture of
// the other formats is read whole and then scaled, so pictures are decoded one at a time across
// the process, and the process holds at most one picture at its declared size for the time that
// picture is read.
namespace ContentPictures {

// Widest and tallest a content picture is drawn (logical pixels); larger ones are scaled down,
// their proportions kept.
constexpr int maxImageWidth = 700;
constexpr int maxImageHeight = 1000;
// The largest screen pixel ratio pictures are decoded for: on a denser screen they are drawn
// from that many pixels.
constexpr qreal maxPixelRatio = 3;
// The copies of its pixels the window holds for each place a text draws a picture at, beside the
// decoded picture: the window uploads each place from a copy of its own, and a renderer without
// a graphics card (where the process holds them) keeps two. Each is counted in the budget.
constexpr int windowCopies = 2;

// Where a picture's bytes are: a file of the content folders, or (no file) the bytes an inline
// picture carries.
struct Source
{
    QString file;
    QByteArray bytes;
};

// The size the picture's header declares, when it is a picture the program admits; an empty size
// otherwise.
QSize declaredSize(const Source &source);

// The size (logical pixels) content draws a picture of that natural size at: the width and the
// height its tag gives (one of them alone keeps the proportions; 0 or less for none), or the
// natural size without either; then, the proportions kept, no wider than `widest` (at most
// maxImageWidth: the width of the text that holds it) and no taller than maxImageHeight.
QSize drawnSize(QSize natural, double width, double height, double widest = maxImageWidth);

// The pixels a picture drawn at `drawn` on a screen of that pixel ratio is decoded at: the drawn
// size times the ratio (at most maxPixelRatio), rounded up, never more than the natural size on
// either side.
QSize decodedSize(QSize natural, QSize drawn, qreal ratio);

// What the picture is, by its bytes (a file's or the inline ones): the same for the same bytes
// under any name, another for any other picture. Reads a file whole.
QString identity(const Source &source);

// The name of the picture of that identity decoded at that size: one picture at two sizes has
// two names.
QString key(const QString &identity, QSize size);

// How a decode ended.
enum class Outcome {
    Decoded,
    // Not admitted, or its bytes do not decode (a damaged file); a picture that should have
    // decoded and could not be allocated is logged.
    Unreadable,
    // It does not fit in the budget beside the pictures held (not logged here: the view that
    // asked says so once for all its pictures).
    OverBudget,
    // Stopped before or while it was read (the view that asked for it went).
    Stopped,
};

struct Decoded
{
    Outcome outcome = Outcome::Unreadable;
    // The picture, held against the budget while this lives (Decoded only).
    PictureBudget::Held picture;
    // The room of the window's copies of it at the places asked for, while this lives.
    PictureBudget::Room drawn;
    QImage image() const { return picture ? *picture : QImage(); }
};

// The picture of that identity held already (by a view, or kept), at `size`; nothing otherwise.
PictureBudget::Held held(const QString &identity, QSize size);

// The bytes of the window's copies of a picture of `pixels` drawn at that many places.
qint64 drawnBytes(QSize pixels, qsizetype places);

// The picture decoded at `size` pixels and held against the budget, with the room of its window
// copies at `places` places; a picture held already (by another view, or kept) is not decoded
// again. When the two do not fit at `size`, the picture is decoded at `smaller` (a size that
// still draws it, less sharp) when they fit there. Stops as soon as `stop` holds (checked while
// the bytes are read), and as the application quits.
Decoded decode(const Source &source, const QString &identity, QSize size, QSize smaller = QSize(), qsizetype places = 0,
               const std::atomic_bool *stop = nullptr);

}
