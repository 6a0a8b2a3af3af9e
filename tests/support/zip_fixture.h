#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>

// Zip files made in a test: entries with any name (also hostile ones), folders and symbolic links.
namespace zipfixture {

struct Entry
{
    QString name;
    QByteArray data;
    enum class Kind { file, folder, symlink } kind = Kind::file;

    static Entry file(const QString &name, const QByteArray &data) { return { name, data, Kind::file }; }
    static Entry folder(const QString &name) { return { name, {}, Kind::folder }; }
    // A Unix symbolic link whose target is data.
    static Entry symlink(const QString &name, const QByteArray &target) { return { name, target, Kind::symlink }; }
};

// Writes the entries in order (names exactly as given, deflated); false when libzip refused.
// No entries: an empty zip (only the end-of-directory record).
bool write(const QString &path, const QList<Entry> &entries);

// Rewrites the uncompressed size of every entry (local and central headers) to size: a zip that
// declares far more than it holds.
bool declareSize(const QString &path, quint32 size);

}

// Zips as a data-table column.
Q_DECLARE_METATYPE(QList<zipfixture::Entry>)
