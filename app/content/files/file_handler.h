#pragma once

#include "support/replaceable.h"

#include <QString>
#include <qcoro/qcorofwd.h>

// Where content lives on disk: the zip folder (downloaded subject archives, one sub-folder per
// exam content) and the extract folder (the unpacked question banks, one folder per exam content,
// shared by all its subjects). Paths use "/" as the separator on every platform.
class FileHandler : public Replaceable<FileHandler>
{
public:
    FileHandler() = default;

    // The application-support folder + "/content"; created with its parents when missing. Computed
    // once, then the same text is returned. A folder that cannot be had or made raises an AppError
    // and nothing is cached.
    QCoro::Task<QString> getZipDir();
    // The edition folder (EditionFolder::folder(): the documents folder + "/" + the edition's
    // display name made safe as a folder name) + "/content"; as above.
    QCoro::Task<QString> getExtractDir();

    // Set once by the start-up from getExtractDir and getZipDir; read by the path builders.
    static QString extractDir;
    static QString zipDir;

    // extractDir + "/" + exam content id + "/" (always ends with "/"). Creates nothing.
    static QString getCourseContentDir(qint64 examContentId);
    // zipDir + "/" + exam content id + "/" + course id + ".zip". Creates nothing.
    static QString getCourseZipFile(qint64 examContentId, qint64 courseId);

    // folder + "/" + name for a name that comes from content (an image or entry name), or an empty
    // text when the name would leave the folder: absolute, "..", back-slashes, drive letters.
    static QString confinedPath(const QString &folder, const QString &name);

private:
    friend Replaceable<FileHandler>;
    // The shared instance, made at first use.
    static FileHandler &processDefault();

    QString _zipDir;
    QString _extractDir;
};
