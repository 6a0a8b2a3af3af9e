#pragma once

// Subject content as the content server ships it, for the tests of the download queue and the
// package set-up page: enciphered files, the entries of a subject's zip and the zip's bytes.

#include "zip_fixture.h"
#include "content/cipher/m_crypt.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QTemporaryDir>

// The bytes enciphered as the content files are.
inline QByteArray encipheredContent(const QByteArray &plain)
{
    return MCrypt::instance().encryptData(plain);
}

// A subject's course file at that version.
inline QByteArray subjectCourseFile(qint64 id, qint64 version)
{
    return encipheredContent(
        QStringLiteral(R"({"id":%1,"course_code":"C%1","version":%2})").arg(id).arg(version).toUtf8());
}

// The entries of a subject's zip: its course file and one paper (id * 10), then `padding` pictures
// of that paper, 4 KiB of noise each (a zip that does not shrink, so that its transfer takes a
// while).
inline QList<zipfixture::Entry> subjectZipEntries(qint64 id, qint64 version, int padding = 0)
{
    using zipfixture::Entry;
    QList<Entry> entries {
        Entry::folder("questions/"),
        Entry::file(QStringLiteral("questions/course_%1.json").arg(id), subjectCourseFile(id, version)),
        Entry::file(QStringLiteral("questions/course_%1_sessions.json").arg(id),
                    encipheredContent(
                        QStringLiteral(R"([{"id":%1,"course_id":%2,"session":"2020"}])").arg(id * 10).arg(id).toUtf8()))
    };
    for (int i = 0; i < padding; ++i) {
        QByteArray noise(4096, Qt::Uninitialized);
        for (char &c : noise)
            c = char(QRandomGenerator::global()->bounded(256));
        entries << Entry::file(QStringLiteral("images/session%1_noise_%2.png").arg(id * 10).arg(i), noise);
    }
    return entries;
}

// The bytes of a zip of those entries; empty when it could not be made.
inline QByteArray zipArchiveBytes(const QList<zipfixture::Entry> &entries)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("z.zip");
    if (!zipfixture::write(path, entries))
        return {};
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// A file's bytes; empty when it cannot be read.
inline QByteArray fileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
