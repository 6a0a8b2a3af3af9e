#pragma once

#include "stand_in_server.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

// The stand-in content server: answers, on 127.0.0.1 only, the two requests of the download road
// of the application.
//  - GET /api/contents/packages?partner=<code>: the catalogue, a JSON array of packages, read from
//    the catalogue file (the default catalogue of our own content); each subject whose zip is at
//    hand gets the zip's size as its file_size. The same catalogue is served for every partner.
//  - GET /api/contents/courses/<course id>/download: the subject zip <zips>/<exam content id>/<course id>.zip
//    (the first exam content folder that holds one), as application/zip.
//  - GET /api/topics/<topic id>/topic-questions?number_of_questions=<n>: n made-up questions of
//    the topic (at most 50).
// Files are read anew for each request, so a rebuild of the content is served without a restart.
// Anything else answers 404.
class ContentStandIn : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        QString catalogue; // the catalogue file (assets/json/all_packages.json)
        QString zips;      // the folder of subject zips (<build>/content-zips)
        // How subject zips are answered, for trying the download road's failures by hand:
        // without a length, cut off after so many bytes, or stalled after so many bytes (-1: no).
        bool zipsWithoutLength = false;
        qsizetype zipCutOffAfter = -1;
        qsizetype zipStallAfter = -1;
    };

    explicit ContentStandIn(Options options, QObject *parent = nullptr);

    // Listens on 127.0.0.1, on the given port or an ephemeral one (0).
    bool start(quint16 port = 0);
    quint16 port() const { return _server.port(); }
    // "http://127.0.0.1:<port>/": the content server base address for the application.
    QUrl baseUrl() const;

    // The catalogue as served; none (with the reason) when the file cannot be read or is not a
    // JSON array.
    std::optional<QByteArray> catalogue(QString *error = nullptr) const;
    // The zip of a subject, or an empty text when there is none.
    QString zipFile(qint64 courseId) const;

signals:
    // One line per request: method, target, status and body size.
    void served(const QString &line);

private:
    StandInServer::Reply replyFor(const StandInServer::Request &request) const;

    Options _options;
    StandInServer _server;
};
