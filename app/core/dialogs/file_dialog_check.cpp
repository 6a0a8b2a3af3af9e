/*
 * Tries to load a file dialog's QML in the caller's engine and tells whether that worked.
 */
#include "file_dialog_check.h"

#include "core/core_log.h"

#include <QQmlComponent>
#include <QQmlEngine>

FileDialogCheck &FileDialogCheck::processDefault()
{
    static FileDialogCheck check;
    return check;
}

FileDialogCheck::FileDialogCheck(QUrl implementation)
    : _implementation(std::move(implementation))
{
}

bool FileDialogCheck::loads(QQmlEngine *engine) const
{
    if (!engine)
        return false;
    // Loading compiles the QML and resolves its imports without making a dialog.
    QQmlComponent component(engine, _implementation);
    // A qrc address loads synchronously, so the outcome is settled here; an address still loading
    // would count as a failure.
    if (component.isReady())
        return true;
    qCWarning(lcCore).noquote() << "the file dialog cannot be made:" << component.errorString().trimmed();
    return false;
}
