#pragma once

#include <QByteArray>
#include <QByteArrayView>

class QImageReader;

// The picture formats the program reads from outside itself (content packages, the servers'
// logos, the pictures views load over the network): those content uses, PNG, JPEG and GIF, known
// by their first bytes whatever the name says. The readers of the other formats Qt brings (BMP,
// XPM, ICO, SVG, KTX, ...) never see such a picture.
namespace ImageFormats {

// The most pixels a picture from outside may declare: more than any view draws (a content
// picture at its own size, a window on a 4K screen), far less than a few small files can declare
// (a PNG or JPEG of 130 KB declares 5792 x 5792 pixels, 128 MiB decoded). A picture that declares
// more is refused before it is decoded, as decoding at a smaller size still takes the memory of
// the whole picture (PNG) or a multiple of it (progressive JPEG).
constexpr qint64 maxPixels = qint64(4096) * 4096;

// "png", "jpeg" or "gif" when the first bytes are those of such a picture; empty otherwise.
QByteArray formatOf(QByteArrayView head);
// Whether the reader reads one of those formats, decided by the bytes of its file or device, and
// its header declares a size of at most maxPixels; it is left set to read that format only.
bool admit(QImageReader &reader);
// Bounds every picture the process decodes (Qt's image readers, wherever the picture comes
// from) to the memory of maxPixels pixels of four bytes: a larger one is refused as its reader
// allocates it. Set once at start-up, before views load pictures.
void boundDecoding();

}
