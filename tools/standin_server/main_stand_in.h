#pragma once

#include "stand_in_server.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

// The stand-in main server: answers, on 127.0.0.1 only, the main-server requests of the
// application from samples of our own, so tests and newcomers can try every community page
// without the operator's server.
//  - POST /api/offline-app/register: a server id for the learner (a new one per unique_key).
//  - POST /api/offline-app/center-details: no centre for this device (success false).
//  - POST /api/announcements/<lastId>: the announcements whose id is above lastId.
//  - GET  /forum/api/threads: the first page of threads, newest first.
//  - POST /forum/api/threads/store: a new thread.
//  - GET  /forum/api/threads/<thread>/posts: the first page of its replies, oldest first.
//  - POST /forum/api/threads/<thread>/posts: a new reply.
//  - POST /forum/api/threads/<thread>/favourite, /forum/api/posts/<post>/likes, .../dislikes: one more.
//  - GET  /api/offline-app/challenge/events: the challenges with the server's time: one upcoming
//    (in two days), one live (four of five papers, one of them not installed), one completed, and
//    a 3-minute one of one paper that runs live from the stand-in's start (so a newcomer can sit a
//    short challenge and then find their row on its leaderboard).
//  - GET  /api/offline-app/challenge/leader-board/<event>: the event's ranked results, best
//    first, as a page of entries in the main server's form (seeded results plus every challenge
//    result uploaded for the event); 404 for another event.
//  - POST /api/centers/index: the centres of a state and LGA (all without a filter).
//  - POST /api/feedback/store: accepted.
//  - GET  /images/centers/<n>.png: the centres' logos.
//  - GET  /api/exams/<reference>/launch: the configuration of a linked exam over the built-in
//    sample content ("UTME-MOCK-1", "ENGLISH-STUDY", "NOT-INSTALLED"); 404 for another reference.
//  - POST /api/events/show: a teacher's event by event_code ("ENG-TEST-1": one of English or
//    Mathematics, results hidden; "MOCK-2": two of three subjects); 404 for another code.
//  - POST /api/offline-app/upload-individual-exam-result and .../upload-exam-result: accepted; a
//    challenge result (examType "challenge") joins its event's leaderboard (an upload of the same
//    exam again replaces its entry).
// Writes stay in memory. Every request is recorded (requests()) and reported (served()). Anything
// else answers 404.
class MainStandIn : public QObject
{
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    // now: the server's clock (events are timed from it); the current time when none is given.
    explicit MainStandIn(std::function<QDateTime()> now = {}, QObject *parent = nullptr);

    // Listens on 127.0.0.1, on the given port or an ephemeral one (0).
    bool start(quint16 port = 0);
    quint16 port() const { return _server.port(); }
    // "http://127.0.0.1:<port>/": the main server base address for the application.
    QUrl baseUrl() const;

    // The requests received so far, oldest first (a long-running server may clear them).
    const QList<StandInServer::Request> &requests() const { return _server.requests(); }
    void clearRequests() { _server.clearRequests(); }
    // The bodies of the requests received for a path, byte for byte as sent.
    QList<QByteArray> bodiesFor(const QString &path) const;

    // Answers the path with this reply from now on instead of its own (a failing path);
    // clearOverrides() restores them all.
    void answerWith(const QString &path, const StandInServer::Reply &reply);
    void clearOverrides() { _overrides.clear(); }

    // The samples' ids, for tests: the thread with replies, the thread without author.
    static constexpr qint64 threadWithReplies = 3;
    static constexpr qint64 authorlessThread = 2;
    // The challenges: upcoming, live (four subjects), completed, and the 3-minute one.
    static constexpr qint64 upcomingChallenge = 1;
    static constexpr qint64 liveChallenge = 2;
    static constexpr qint64 completedChallenge = 3;
    static constexpr qint64 quickChallenge = 4;
    static constexpr qint64 quickChallengeMinutes = 3;

    // The challenge events as served now.
    Json challengeEvents() const;

signals:
    // One line per request: method, target, status and body size.
    void served(const QString &line);

private:
    StandInServer::Reply replyFor(const StandInServer::Request &request);
    StandInServer::Reply forum(const StandInServer::Request &request, const Json &body);
    Json envelope(Json data, const QString &message = QStringLiteral("Successful")) const;
    Json page(const Json &items, const QString &path) const;
    Json author(qint64 id) const;
    QString stamp(qint64 minutesAgo = 0) const;
    QDateTime now() const;
    void seed();
    void seedLeaderboards();
    // Enters an uploaded challenge result on its event's leaderboard.
    void rankUpload(const Json &body);

    std::function<QDateTime()> _now;
    StandInServer _server;
    QHash<QString, StandInServer::Reply> _overrides;
    Json _announcements = Json::array();
    Json _threads = Json::array(); // newest last
    Json _posts = Json::array();
    Json _centers = Json::array();
    QHash<QString, qint64> _registered; // unique_key -> server id
    QHash<qint64, Json> _users;         // server id -> the learner as registered
    QHash<qint64, Json> _leaderboards;  // event id -> its entries, best first
    QDateTime _startedAt;               // the quick challenge starts here
    qint64 _nextUserId = 501;
    qint64 _nextThreadId = 10;
    qint64 _nextPostId = 100;
};
