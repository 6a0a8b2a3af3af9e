#pragma once

#include "stand_in_server.h"

#include <QHash>
#include <QList>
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
//  - Guidance counselling ("brochure"), answered in the guidance envelope {ok, data} from the
//    department list file (ids, names, descriptions, faculties) and the stand-in's own samples:
//    GET /brochure/api/departments/<id>/show: the department with its faculty and its UTME and
//      SSCE subject requirements;
//    GET /brochure/api/departments/<id>/tertiary-institution-departments/<category>: the sample
//      institutions of that category that offer it (possibly none: no monotechnic offers Law);
//    POST /brochure/api/department-course-requirements/find-courses-departments with
//      {"course_ids": [...]}: every department whose UTME subjects are all among those ids.
//    An unknown department or category answers 404, a body without a list of ids 422.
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
        // The catalogue answered as 1 GiB of zeros compressed for the transfer with this
        // Content-Encoding ("gzip" or "deflate", about 1 MB), 16 KB every 200 ms; empty: the file.
        QByteArray catalogueZeros {};
        QString departments {};    // the department list (assets/content/gc_content/departments.json)
        bool keepRequests = false; // tests: keep every request for requests()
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

    // Tests: answers a path (exact, without query) with this reply instead of the stand-in's own.
    void answerWith(const QString &path, const StandInServer::Reply &reply);
    // Tests: delays every guidance answer by so many milliseconds.
    void setBrochureDelay(int milliseconds) { _brochureDelayMs = milliseconds; }
    // The requests received, in order, when keepRequests is set.
    const QList<StandInServer::Request> &requests() const { return _server.requests(); }
    // The bodies of the requests received on a path (keepRequests).
    QList<QByteArray> bodiesFor(const QString &path) const;

signals:
    // One line per request: method, target, status and body size.
    void served(const QString &line);

private:
    StandInServer::Reply replyFor(const StandInServer::Request &request) const;

    StandInServer::Reply brochureReply(const StandInServer::Request &request) const;

    Options _options;
    StandInServer _server;
    QHash<QString, StandInServer::Reply> _overrides;
    int _brochureDelayMs = 0;
};
