#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QUrl>

// The program's files: assets shipped beside the program or as resources, and QML views held as
// resources. Static in C++, and a singleton in QML.
class Assets : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit Assets(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // The file of a program asset ("assets/images/...") as a URL for an image source; empty for
    // a path outside the asset folder.
    Q_INVOKABLE static QUrl assetUrl(const QString &path);
    // Whether the program's text asset at the path can be read.
    Q_INVOKABLE static bool textAssetExists(const QString &path);
    // Whether the program holds the QML view at a "qrc:" URL (a view of a layer that may not be
    // linked, such as the content layer's views in a core-only test).
    Q_INVOKABLE static bool viewExists(const QUrl &url);
};
