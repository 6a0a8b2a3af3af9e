#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// The pictures of content (of content HTML: notes, questions, options, explanations, literature;
// and of the content image provider) decoded at the size a view draws them, in device pixels, and
// never at the size their file declares: a note of twenty pictures declaring 4096 x 4096 drawn 300
// wide holds twenty pictures of 300 x 300 (times the screen's pixel ratio), not twenty of 64 MiB.
// Every picture is read as every picture from outside is (ImageFormats::admit): of the program's
// formats and within its pixel bound. A JPEG decodes at a fraction of its size from the start; a
// picture of the other formats is read whole and scaled a row or a frame at a time, so pictures
// are decoded one at a time across the process, and a page holds at most one picture at its
// declared size for the time that picture is read.
namespace ContentPictures {

// Widest a content picture is drawn (logical pixels); wider ones are scaled down.
constexpr int maxImageWidth = 700;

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
// natural size without either; no wider than maxImageWidth, the proportions kept.
QSize drawnSize(QSize natural, double width, double height);

// The pixels a picture drawn at `drawn` on a screen of that pixel ratio is decoded at: the drawn
// size times the ratio, rounded up, never more than the natural size on either side.
QSize decodedSize(QSize natural, QSize drawn, qreal ratio);

// A name of the picture at that size: the same for the same bytes (a file unchanged since, or the
// same inline bytes) at the same size, another for any other picture or size.
QString key(const Source &source, QSize size);

// The picture decoded at `size` pixels, or a null image when it cannot be read or is not admitted.
// The pictures decoded last are kept (a few MiB), so that a picture that several views show at
// one size (the same figure in each option of a question, a page shown again) is decoded once.
QImage decode(const Source &source, QSize size);

}
