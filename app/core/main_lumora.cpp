#include "main_lumora.h"

#include "core/partners/partner_params.h"

#include <QCoreApplication>
#include <QDebug>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>

namespace {

// Owns the QML engine and the root item; both go before the host's window does.
class RootView : public QObject
{
public:
    explicit RootView(QQuickWindow *window)
        : _engine(new QQmlEngine)
    {
        _engine->addImportPath(QStringLiteral("qrc:/"));
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &RootView::release);
        connect(window, &QObject::destroyed, this, &RootView::release);
    }

    ~RootView() override { release(); }

    bool load(QQuickWindow *window)
    {
        QQmlComponent component(_engine, QUrl(QString::fromLatin1(kRootViewUrl)));
        QObject *created = component.create();
        _item = qobject_cast<QQuickItem *>(created);
        if (!_item) {
            qCritical().noquote() << "The root view cannot be loaded:" << component.errorString();
            delete created;
            return false;
        }
        _item->setParentItem(window->contentItem());
        _item->setSize(window->size());
        connect(window, &QWindow::widthChanged, _item, [this](int width) { _item->setWidth(width); });
        connect(window, &QWindow::heightChanged, _item, [this](int height) { _item->setHeight(height); });
        return true;
    }

private:
    void release()
    {
        delete _item;
        _item = nullptr;
        delete _engine;
        _engine = nullptr;
    }

    QQmlEngine *_engine;
    QQuickItem *_item = nullptr;
};

}

int mainLumora(const bp_entry_args *args)
{
    // The edition of this build, fixed before anything reads the edition parameters.
    PartnerParams::_partner = QStringLiteral(BP_EDITION);
    if (!args || args->abi_version != BP_APP_ABI_VERSION || !args->window) {
        qCritical() << "The host passed no window or an unknown interface version.";
        return 1;
    }
    auto *window = static_cast<QQuickWindow *>(args->window);
    // The style can be chosen only before the first Qt Quick Controls view is loaded.
    if (QQuickStyle::name() != QLatin1String("Material"))
        QQuickStyle::setStyle(QStringLiteral("Material"));

    // Kept for the life of the process, parented to the application object.
    auto *root = new RootView(window);
    root->setParent(QCoreApplication::instance());
    if (!root->load(window)) {
        delete root;
        return 1;
    }
    return 0;
}
