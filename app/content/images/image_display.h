#pragma once

#include <QString>
#include <QtGlobal>

// One content image of an exam content: the file in the exam content's extracted folder when it is
// there, else the built-in asset of the same name. A name that would leave either folder (absolute,
// "..", back-slashes, drive letters) has neither and shows nothing.
class ImageDisplay
{
public:
    // archivePath = the exam content's folder + "images/" + name; assetPath =
    // "assets/content/main/images/" + name.
    static ImageDisplay make(qint64 examContentId, const QString &imageName);

    QString archivePath() const { return _archivePath; }
    QString assetPath() const { return _assetPath; }

    // Whether the extracted file exists (asked of the disk at every call).
    bool useArchive() const;
    // archivePath when useArchive, else assetPath; empty for a name that leaves the folders.
    QString path() const;
    // The file to read: archivePath when useArchive, else the asset's file in the asset folder;
    // empty when there is none.
    QString filePath() const;

    // The image-provider form for views: "image://content/<exam content id>/<name>" (the name
    // percent-encoded), served by ContentImageProvider.
    static QString imageUrl(qint64 examContentId, const QString &imageName);

private:
    QString _archivePath;
    QString _assetPath;
};

// Where the image sources of content HTML may be read from.
namespace ContentImages {
// The file of an image source: a source that begins with "assets" is a built-in asset; any other is
// a file path, read only inside the extract folder (FileHandler::extractDir) or the asset folder.
// Empty (and logged) for a source that leads anywhere else.
QString fileFor(const QString &source);
}
