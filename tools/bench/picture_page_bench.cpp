// Pages of content pictures in a real window (HtmlDisplay in a Flickable, as the note and question
// pages show them): the resident memory of the process before the page, at its peak and once its
// pictures have settled, and the time from setting the page to its text shown (the blocks
// published) and to every picture settled (decoded, or a box past the budget). One case a run:
//   picture_page_bench CASE [WIDTH] [SHOT.png]     (under Xvfb; QT_SCALE_FACTOR=2 for a dense screen)
// CASE: tall-tags   one PNG declaring 4096 x 4096 in 60 tags 700 wide, 4000 to 4059 high
//       strips      twenty PNGs of 700 x 23967 without a size
//       inline      sixty inline PNGs declaring 4096 x 4096 at distinct heights
//       names       the same PNG declaring 4096 x 4096 under 200 file names
//       question    a question of 151 distinct PNGs declaring 4096 x 4096, each in its paragraph
//       paragraph   the same 151 in one paragraph
//       note        a note of 40 honest pictures of 800 x 600
//       back        the question's page closed 1 s after it opened: memory over the next 5 s
//       labels      a figure of 600 x 400 with labels at its right edge (for the screenshot)
#include "content/content_install.h"
#include "content/display/html_display_controller.h"
#include "content/files/file_handler.h"
#include "support/asset_folder.h"
#include "../../tests/support/declared_pictures.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickTextDocument>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

const char *const benchPage = R"(
import QtQuick
import BrightPath.Content
Flickable {
    id: scroller
    property string html
    property ImageSourceRule rule: null
    contentHeight: display.implicitHeight
    clip: true
    HtmlDisplay {
        id: display
        objectName: "display"
        x: 16
        width: scroller.width - 32
        html: scroller.html
        imageRule: scroller.rule
    }
}
)";

qint64 statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(QByteArray(field) + ':'))
            return line.mid(qstrlen(field) + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// A PNG of that size, a few KB to a few hundred (as a server can send one), made once for each
// size (the pictures of a case differ by bytes after the picture's end). Opaque green: a picture
// drawn shows in the window's pixels (a box, or black, does not).
QByteArray declaringPng(QSize size)
{
    static QHash<QPair<int, int>, QByteArray> made;
    const QPair<int, int> key(size.width(), size.height());
    if (const auto found = made.constFind(key); found != made.cend())
        return *found;
    return made[key] = pngDeclaring(size, qRgba(0x30, 0xa0, 0x40, 0xff));
}

// An honest picture: a figure with an axis, its labels and ticks to the right edge.
QByteArray figurePng(QSize size, int seed)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(40, size.height() - 40, size.width() - 10, size.height() - 40);
    painter.drawLine(40, 10, 40, size.height() - 40);
    QFont font = painter.font();
    font.setPixelSize(18);
    painter.setFont(font);
    for (int x = 0; x <= 8; ++x) {
        const int at = 40 + x * (size.width() - 90) / 8;
        painter.drawLine(at, size.height() - 40, at, size.height() - 32);
        painter.drawText(at - 12, size.height() - 12, QString::number(x * 10));
    }
    painter.drawText(size.width() - 150, size.height() - 50, QStringLiteral("distance (cm)"));
    painter.setPen(QPen(QColor::fromHsv(seed * 37 % 360, 255, 200), 3));
    painter.drawLine(40, size.height() - 40, size.width() - 10, 20 + seed % 50);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct Case
{
    QString html;
    QByteArray inlineBytes; // for the inline case: the bytes every "inline:" source carries
};

Case makeCase(const QString &name, const QString &folder)
{
    Case made;
    const auto write = [&folder](const QString &file, const QByteArray &bytes) {
        QFile out(folder + QLatin1Char('/') + file);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        return out.fileName();
    };
    QString &html = made.html;
    html = QStringLiteral("<p>Question 29. The graph shows how the force varies with distance.</p>");
    if (name == QLatin1String("tall-tags")) {
        const QString file = write(QStringLiteral("tall.png"), declaringPng(QSize(4096, 4096)));
        for (int i = 0; i < 60; ++i)
            html += QStringLiteral("<p><img src=\"%1\" width=\"700\" height=\"%2\"></p>").arg(file).arg(4000 + i);
    } else if (name == QLatin1String("strips")) {
        for (int i = 0; i < 20; ++i) {
            const QString file =
                write(QStringLiteral("strip%1.png").arg(i), declaringPng(QSize(700, 23967)) + QByteArray::number(i));
            html += QStringLiteral("<p><img src=\"%1\"></p>").arg(file);
        }
    } else if (name == QLatin1String("inline")) {
        made.inlineBytes = declaringPng(QSize(4096, 4096));
        for (int i = 0; i < 60; ++i)
            html += QStringLiteral("<p><img src=\"inline:%1\" width=\"700\" height=\"%2\"></p>").arg(i).arg(300 + i);
    } else if (name == QLatin1String("names")) {
        const QByteArray bytes = declaringPng(QSize(4096, 4096));
        for (int i = 0; i < 200; ++i)
            html += QStringLiteral("<p><img src=\"%1\"></p>").arg(write(QStringLiteral("name%1.png").arg(i), bytes));
    } else if (name == QLatin1String("question") || name == QLatin1String("back")) {
        for (int i = 0; i < 151; ++i) {
            const QString file =
                write(QStringLiteral("q%1.png").arg(i), declaringPng(QSize(4096, 4096)) + QByteArray::number(i));
            html += QStringLiteral("<p>(%1) <img src=\"%2\" width=\"300\"></p>").arg(i).arg(file);
        }
    } else if (name == QLatin1String("paragraph")) {
        html += QStringLiteral("<p>");
        for (int i = 0; i < 151; ++i) {
            const QString file =
                write(QStringLiteral("q%1.png").arg(i), declaringPng(QSize(4096, 4096)) + QByteArray::number(i));
            html += QStringLiteral("(%1) <img src=\"%2\" width=\"300\"> ").arg(i).arg(file);
        }
        html += QStringLiteral("</p>");
    } else if (name == QLatin1String("note")) {
        for (int i = 0; i < 40; ++i)
            html += QStringLiteral("<p>Figure %1</p><p><img src=\"%2\"></p>")
                        .arg(i)
                        .arg(write(QStringLiteral("n%1.png").arg(i), figurePng(QSize(800, 600), i)));
    } else if (name == QLatin1String("labels")) {
        html += QStringLiteral("<p><img src=\"%1\"></p><p>Which reading gives the force at 80 cm?</p>")
                    .arg(write(QStringLiteral("figure.png"), figurePng(QSize(600, 400), 3)));
    }
    return made;
}

// The content pictures of the view as the window draws them.
struct PictureCount
{
    int waiting = 0; // a faint box in the text, its picture not decoded yet
    int unshown = 0; // a box of a stronger tint: past the budget, or unreadable
    int decoded = 0;
    // Of those whose middle is in the window: drawn as their picture, a box there (not decoded,
    // or decoded and not drawn yet), drawn black.
    int drawnInWindow = 0;
    int boxInWindow = 0;
    int blackInWindow = 0;
    // The fewest device pixels a decoded picture has for each pixel it is drawn on.
    qreal sharpness = 1e9;
};

PictureCount countPictures(QQuickItem *root, QQuickWindow &window)
{
    PictureCount count;
    const QImage shown = window.grabWindow();
    const qreal ratio = window.effectiveDevicePixelRatio();
    QList<QQuickItem *> edits;
    const std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
        if (item->objectName() == QLatin1String("htmlBlockText"))
            edits.append(item);
        for (QQuickItem *child : item->childItems())
            collect(child);
    };
    collect(root);
    for (QQuickItem *edit : std::as_const(edits)) {
        auto *document = edit->property("textDocument").value<QQuickTextDocument *>();
        if (!document)
            continue;
        QTextDocument *text = document->textDocument();
        for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const QTextCharFormat format = fragment.charFormat();
                if (!format.isImageFormat()
                    || !format.toImageFormat().name().startsWith(QLatin1String("content-image:")))
                    continue;
                const QTextImageFormat picture = format.toImageFormat();
                const QImage image = text->resource(QTextDocument::ImageResource, QUrl(picture.name())).value<QImage>();
                const bool box = image.size() == QSize(1, 1);
                if (box && qAlpha(image.pixel(0, 0)) < 30)
                    ++count.waiting;
                else if (box)
                    ++count.unshown;
                else {
                    ++count.decoded;
                    count.sharpness = std::min(count.sharpness, image.width() / picture.width());
                }
                // Where the text lays it out (the tallest of its line, starting where the text view
                // puts its position): its middle, in the window's pixels.
                QRectF place;
                QMetaObject::invokeMethod(edit, "positionToRectangle", Q_RETURN_ARG(QRectF, place),
                                          Q_ARG(int, fragment.position()));
                const QPointF middle = place.topLeft() + QPointF(picture.width() / 2, picture.height() / 2);
                const QPoint at = (edit->mapToScene(middle) * ratio).toPoint();
                if (!shown.rect().contains(at))
                    continue;
                // Drawn when the window shows the picture's own middle there.
                const QColor seen = shown.pixelColor(at);
                const QColor own = box ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
                if (own.isValid() && qAbs(seen.red() - own.red()) < 24 && qAbs(seen.green() - own.green()) < 24
                    && qAbs(seen.blue() - own.blue()) < 24)
                    ++count.drawnInWindow;
                else if (seen.lightness() < 40)
                    ++count.blackInWindow;
                else
                    ++count.boxInWindow;
            }
        }
    }
    return count;
}

// Warnings of pictures not shown or not decoded, counted.
int picturesLogged = 0;
QtMessageHandler previousHandler = nullptr;

void countPictureWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("not shown")) || message.contains(QLatin1String("could not be decoded"))
        || message.contains(QLatin1String("out of memory"), Qt::CaseInsensitive))
        ++picturesLogged;
    previousHandler(type, context, message);
}

void waitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    previousHandler = qInstallMessageHandler(countPictureWarnings);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    const QString name = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("question");
    const int width = argc > 2 ? std::max(200, atoi(argv[2])) : 1280;
    const QString shot = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    const AssetFolder assets(QCoreApplication::applicationDirPath() + QStringLiteral("/../data"));
    AssetFolder::setInstance(&assets);
    QTemporaryDir dir;
    FileHandler::extractDir = dir.path();
    const Case made = makeCase(name, dir.path());
    ImageSourceRule rule([](const QString &src, const QString &) { return src; },
                         [&made](const QString &src, const QString &) {
                             return src.startsWith(QLatin1String("inline:")) ? made.inlineBytes + src.mid(7).toLatin1()
                                                                             : QByteArray();
                         });

    QQuickWindow window;
    window.resize(width, 720);
    window.show();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    installContentImageProviders(&engine);
    QQmlComponent component(&engine);
    component.setData(benchPage, QUrl());
    auto *root = qobject_cast<QQuickItem *>(component.create());
    if (!root) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    root->setParentItem(window.contentItem());
    root->setSize(window.size());
    root->setProperty("rule", QVariant::fromValue(&rule));
    waitMs(500);

    const qint64 before = statusKiB("VmRSS");
    resetPeak();
    QObject *display = root->findChild<QObject *>(QStringLiteral("display"));
    auto *controller = qobject_cast<HtmlDisplayController *>(display->property("controller").value<QObject *>());
    QElapsedTimer clock;
    qint64 textMs = -1;
    QObject::connect(controller, &HtmlDisplayController::rendered, [&] {
        if (textMs < 0)
            textMs = clock.elapsed();
    });
    clock.start();
    root->setProperty("html", made.html);
    while (textMs < 0 && clock.elapsed() < 120000)
        waitMs(5);
    if (name == QLatin1String("back")) {
        waitMs(1000);
        const qint64 open = statusKiB("VmRSS");
        delete root;
        root = nullptr;
        QElapsedTimer after;
        after.start();
        qint64 most = open;
        while (after.elapsed() < 5000) {
            waitMs(100);
            most = std::max(most, statusKiB("VmRSS"));
        }
        std::printf("back: text after %lld ms; resident %lld MiB before, %lld MiB at the close, at most %lld MiB "
                    "in the 5 s after, %lld MiB at their end\n",
                    textMs, before / 1024, open / 1024, most / 1024, statusKiB("VmRSS") / 1024);
        return 0;
    }
    // Settled once no picture waits and every picture in the window is drawn there (its own
    // pixels, or its box when it is not shown).
    PictureCount count;
    for (;;) {
        count = countPictures(root, window);
        if ((count.waiting == 0 && count.boxInWindow <= count.unshown && count.blackInWindow == 0)
            || clock.elapsed() > 120000)
            break;
        waitMs(20);
    }
    const qint64 settledMs = clock.elapsed();
    waitMs(300);
    const qint64 after = statusKiB("VmRSS");
    const qint64 peak = statusKiB("VmHWM");
    std::printf("%s (width %d, ratio %.1f): text after %lld ms, pictures settled after %lld ms; resident %lld MiB "
                "before, %lld MiB after (+%lld), peak %lld MiB (+%lld)\n",
                qPrintable(name), width, window.effectiveDevicePixelRatio(), textMs, settledMs, before / 1024,
                after / 1024, (after - before) / 1024, peak / 1024, (peak - before) / 1024);
    std::printf("  pictures: %d decoded (at least %.2f pixels a drawn pixel), %d shown as a box, %d still "
                "waiting; in the window %d drawn, %d boxes, %d black; %d lines logged\n",
                count.decoded, count.decoded > 0 ? count.sharpness : 0.0, count.unshown, count.waiting,
                count.drawnInWindow, count.boxInWindow, count.blackInWindow, picturesLogged);
    if (!shot.isEmpty())
        window.grabWindow().save(shot);
    delete root;
    return 0;
}
