#pragma once

#include <QByteArray>
#include <QByteArrayView>

class QImageReader;

// The picture formats the program reads from outside itself (content packages, the servers'
// logos, the pictures views load over the network): those content uses, PNG, JPEG and GIF, known
// by their first bytes whatever the name says. The readers of the other formats Qt brings (BMP,
// XPM, ICO, SVG, KTX, ...) never see such a picture.
namespace ImageFormats {

// "png", "jpeg" or "gif" when the first bytes are those of such a picture; empty otherwise.
QByteArray formatOf(QByteArrayView head);
// Whether the reader reads one of those formats, decided by the bytes of its file or device; it
// is left set to read that format only.
bool admit(QImageReader &reader);

}
