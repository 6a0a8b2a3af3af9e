#pragma once

#include <QFile>
#include <QString>

// The program's own files and folders: for this user alone, and never reached through a symbolic
// link that someone else put in their place.
namespace OwnFiles {

// From now on every file this process makes is 0600 and every folder 0700 (the process's umask
// becomes 077).
void restrictNewFiles();

// Takes group and other access away from an existing folder of the program (0700). Does nothing
// to a missing folder; refuses a symbolic link. False when the folder could not be made private.
bool makeFolderPrivate(const QString &folder);

// Opens the file for writing (the mode's WriteOnly/ReadWrite, Append and Truncate are kept) without
// following a symbolic link in its last part, made 0600 when new. False when it cannot be opened,
// also when the name is a symbolic link or anything else than a plain file (a FIFO, a device):
// error then says why. The open never waits for a reader of a FIFO.
bool openForWriting(QFile &file, QIODevice::OpenMode mode, QString *error = nullptr);

// Writes the whole of bytes; false when it could not. A write the system stops part way (a disk
// that fills) is carried on from there until the system refuses, so that the file's error is the
// system's reason (Qt keeps none for a short write).
bool writeAll(QFileDevice &file, QByteArrayView bytes);
// Flushes the file's buffer the same way; false when it could not.
bool flushAll(QFileDevice &file);
// Whether the file's last failed write failed for want of room: its disk, or the user's share of
// it, is full.
bool failedForRoom(const QFileDevice &file);

}
