#pragma once

#include "qml_items.h"
#include "qml_view.h"

#include "core/dialogs/dialog_service.h"

// The application's dialog host (DialogHost.qml) alone in a test window: the dialogs DialogService
// opens show here. Every dialog still open is closed before the window goes.
class DialogHostView : public QmlView
{
public:
    ~DialogHostView()
    {
        while (DialogService::instance().isDialogOpen())
            DialogService::instance().closeTop();
    }

    // False when the host cannot be loaded (errors() says why) or the service did not take it.
    bool loadHost()
    {
        return load(QStringLiteral("qrc:/BrightPath/Core/dialogs/DialogHost.qml"))
            && DialogService::instance().hasHost();
    }

    // The dialog shown under the id DialogService gave, or nullptr.
    QObject *dialog(int id) const { return hostedDialog(root(), id); }
    // Waits until that dialog is fully open and gives its item of that name (hostedDialogItem).
    QQuickItem *item(int id, const QString &name) const { return hostedDialogItem(root(), id, name); }
};
