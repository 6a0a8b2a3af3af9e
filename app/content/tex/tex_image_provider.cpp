#include "tex_image_provider.h"

#include "content/html/rich_text_serialiser.h"
#include "content/tex/tex_renderer.h"

#include <QGuiApplication>

namespace {

class TexImageResponse : public QQuickImageResponse
{
public:
    TexImageResponse(const QString &id)
    {
        const QByteArray source = QByteArray("image://tex/") + id.toUtf8();
        const std::optional<MathPlaceholder> math =
            MathPlaceholder::fromSource(std::string_view(source.constData(), source.size()));
        // Only formulas the program placed, at a bounded size (see MathPlaceholder).
        if (!math || !MathPlaceholder::isPlaced(math->tex)) {
            QMetaObject::invokeMethod(this, &TexImageResponse::finished, Qt::QueuedConnection);
            return;
        }
        const QString tex = QString::fromStdString(math->tex);
        const double fontPx = math->fontSize;
        const QColor color = math->color.empty() ? QColor(Qt::black) : QColor(QString::fromStdString(math->color));
        const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1;
        // Drawn where the typesetting finished; delivered in this response's thread, and not at
        // all once the response is gone. A formula already typeset runs this at once, inside this
        // constructor: finished() is then queued, as the caller connects to it only afterwards.
        TexRenderer::instance().request(tex).then(this, [this, tex, fontPx, color, ratio](const TexSvg &svg) {
            _image =
                TexRenderer::instance().image(tex, svg, fontPx, color.isValid() ? color : QColor(Qt::black), ratio);
            QMetaObject::invokeMethod(this, &TexImageResponse::finished, Qt::QueuedConnection);
        });
    }

    QQuickTextureFactory *textureFactory() const override
    {
        return QQuickTextureFactory::textureFactoryForImage(_image);
    }

private:
    QImage _image;
};

} // namespace

QQuickImageResponse *TexImageProvider::requestImageResponse(const QString &id, const QSize &)
{
    return new TexImageResponse(id);
}
