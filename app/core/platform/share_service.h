#pragma once

#include "support/qml_singleton.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>

// Sharing on this desktop: text goes to the clipboard ("Copied to the clipboard"); a file is shown
// in its folder by the file manager, its text (if any) on the clipboard. In QML the singleton
// ShareService.
class ShareService : public QObject, public QmlSingleton<ShareService>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static inline const QString kCopiedMessage = QStringLiteral("Copied to the clipboard");

    Q_INVOKABLE void shareText(const QString &text);
    // False when the file does not exist or no program opens its folder.
    Q_INVOKABLE bool shareFile(const QString &path, const QString &text = QString());

private:
    friend QmlSingleton<ShareService>;
    ShareService() = default;
};
