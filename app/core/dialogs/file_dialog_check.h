#pragma once

#include "support/replaceable.h"

#include <QUrl>

class QQmlEngine;

// Whether a Qt Quick FileDialog can open in a QML engine. Where the platform offers no native
// dialog, Qt Quick Dialogs makes its own from QML that imports further modules (among them
// Qt.labs.folderlistmodel); when one is missing that dialog fails to load, and Qt 6.4 crashes
// opening it. The check loads the same QML in the same engine first.
class FileDialogCheck : public Replaceable<FileDialogCheck>
{
    friend Replaceable<FileDialogCheck>;
    static FileDialogCheck &processDefault();

public:
    // implementation: the QML of the dialog (Qt's own by default).
    explicit FileDialogCheck(QUrl implementation = QUrl(QStringLiteral(
                                 "qrc:/qt-project.org/imports/QtQuick/Dialogs/quickimpl/qml/FileDialog.qml")));

    // Whether the dialog's QML loads in engine; logs why when it does not. False without an engine.
    bool loads(QQmlEngine *engine) const;

private:
    QUrl _implementation;
};
