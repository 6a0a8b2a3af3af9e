#include "content_image_provider.h"

#include "content/content_log.h"
#include "content/images/content_pictures.h"
#include "content/images/image_display.h"

#include <QGuiApplication>
#include <QUrl>

#include <limits>

namespace {

// The pixels to decode a picture of that natural size at for the size a view asks (device
// pixels): within both sides asked, the proportions kept; one side alone gives the other in
// proportion; none: the size content draws it at, times the screen's pixel ratio.
QSize requestedPixels(QSize natural, QSize requested)
{
    if (requested.width() > 0 || requested.height() > 0) {
        // A side not asked is as long as the proportions make it.
        const QSize within(requested.width() > 0 ? requested.width() : std::numeric_limits<int>::max(),
                           requested.height() > 0 ? requested.height() : std::numeric_limits<int>::max());
        return ContentPictures::decodedSize(natural, natural.scaled(within, Qt::KeepAspectRatio), 1);
    }
    return ContentPictures::decodedSize(natural, ContentPictures::drawnSize(natural, 0, 0),
                                        qGuiApp ? qGuiApp->devicePixelRatio() : 1);
}

} // namespace

ContentImageProvider::ContentImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image, QQmlImageProviderBase::ForceAsynchronousImageLoading)
{
}

QImage ContentImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    const qsizetype slash = id.indexOf(QLatin1Char('/'));
    bool ok = false;
    const qint64 examContentId = slash > 0 ? id.left(slash).toLongLong(&ok) : 0;
    QImage image;
    if (ok) {
        const QString name = QUrl::fromPercentEncoding(id.mid(slash + 1).toUtf8());
        const ContentPictures::Source source { ImageDisplay::make(examContentId, name).filePath(), {} };
        ContentPictures::Outcome outcome = ContentPictures::Outcome::Unreadable;
        if (const QSize natural = ContentPictures::declaredSize(source); !natural.isEmpty()) {
            // Held by the view's own cache once handed over: here it is only kept.
            const ContentPictures::Decoded decoded = ContentPictures::decode(source, ContentPictures::identity(source),
                                                                             requestedPixels(natural, requestedSize));
            outcome = decoded.outcome;
            image = decoded.image();
        }
        if (outcome == ContentPictures::Outcome::Unreadable)
            qCWarning(lcContent) << "Content image not found or unreadable:" << name;
        else if (outcome == ContentPictures::Outcome::OverBudget)
            qCWarning(lcContent).noquote() << PictureBudget::instance().notShownMessage(1, 1);
    }
    if (size)
        *size = image.size();
    return image;
}
