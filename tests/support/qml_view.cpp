#include "qml_view.h"

#include "test_wait.h"

#include "core/theme/app_theme.h"
#include "core/util/image_formats.h"
#include "core/util/round_picture_provider.h"

#include <QDir>
#include <QQmlComponent>
#include <QQuickStyle>
#include <QTest>

QmlView::QmlView()
{
    // As the program does: the style is chosen before the first Controls view (a later call only
    // warns),
    if (QQuickStyle::name() != QLatin1String("Material"))
        QQuickStyle::setStyle(QStringLiteral("Material"));
    // the theme's typeface is the application's font before the style's plugin loads,
    loadThemeFonts();
    // no picture takes more memory than the largest the program admits,
    ImageFormats::boundDecoding();
    _window = std::make_unique<QQuickWindow>();
    _window->resize(1280, 720);
    _engine = std::make_unique<QQmlEngine>();
    _engine->addImportPath(QStringLiteral("qrc:/"));
    // and the program's own image providers serve the views.
    _engine->addImageProvider(QString::fromLatin1(RoundPictureProvider::providerId), new RoundPictureProvider);
}

QmlView::~QmlView()
{
    delete _root;
    _engine.reset();
    _window.reset();
}

bool QmlView::load(const QString &url, const QVariantMap &initialProperties)
{
    QQmlComponent component(_engine.get(), QUrl(url));
    if (!component.isReady()) {
        _errors = component.errorString();
        return false;
    }
    QObject *created = component.createWithInitialProperties(initialProperties);
    _root = qobject_cast<QQuickItem *>(created);
    if (!_root) {
        _errors = component.errorString();
        delete created;
        return false;
    }
    _root->setParentItem(_window->contentItem());
    _root->setSize(_window->size());
    _window->show();
    // Keys go to the active window only (a popup's Escape is a shortcut of its window): on a
    // display without a window manager nothing activates a shown window but the window itself.
    _window->requestActivate();
    return QTest::qWaitForWindowExposed(_window.get()) && QTest::qWaitForWindowActive(_window.get());
}

QObject *QmlView::find(const QString &objectName) const
{
    if (!_root)
        return nullptr;
    if (_root->objectName() == objectName)
        return _root;
    return _root->findChild<QObject *>(objectName);
}

bool QmlView::grab(const QString &path)
{
    return grabSettled(*_window).save(path, "PNG");
}

bool QmlView::shoot(const QString &name)
{
    const QString folder = qEnvironmentVariable("BP_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return true;
    waitSettled(_root);
    return grab(QDir(folder).filePath(name));
}
