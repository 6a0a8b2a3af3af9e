#pragma once

#include <QString>
#include <qcoro/qcorofwd.h>

// Where the key-value boxes live: the edition folder inside the user's documents folder.
class EditionFolder
{
public:
    // The edition's display name made safe as a folder name.
    static QString folderName();
    // The edition folder (documents folder + folderName()): the one place that names it, for
    // the boxes, the error log and the content folders alike.
    static QString folder();
    // Points the box store at the edition folder. The first storage step of the start-up.
    static QCoro::Task<void> initBoxStore();

    // A display name as a folder name on Windows and Linux: characters those systems forbid
    // (and control characters) become "_", trailing dots and blanks are dropped, reserved
    // device names get a trailing "_", and an empty result is "_". Every folder named after the
    // edition goes through this.
    static QString safeFolderName(const QString &name);
};
