#pragma once

#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

// The two servers' base addresses and every endpoint of the system. Each endpoint is a base
// address (ending in "/") followed by a path without a leading slash; a value in the middle of a
// path comes from a placeholder in braces filled by url(), or from one of the builders below.
// Values placed into a path are percent-encoded.
class Url
{
public:
    // The base addresses in force (configured in AppSettings), each ending in "/".
    static QString mainBaseUrl();
    static QString contentBaseUrl();
    // mainBaseUrl() followed by "api/".
    static QString apiBaseUrl();

    // Fills the placeholders of a template: each "{name}" of the values, in their order, becomes
    // the value's text (integers in decimal), percent-encoded as one path segment. Placeholders
    // without a value stay as they are.
    static QString url(const QString &templateText, const std::vector<std::pair<QString, QVariant>> &values);

    // Main server.
    static QString registerUser();               // POST
    static QString centerDetails();              // POST
    static QString reportError();                // POST
    static QString announcements();              // POST, {lastId}
    static QString uploadIndividualExamResult(); // POST
    static QString uploadExamResult();           // POST
    static QString showEvent();                  // POST
    static QString challengeEvents();            // GET
    static QString challengeLeaderBoard();       // GET, {event}
    static QString listCenters();                // POST
    static QString storeFeedback();              // POST
    static QString forumThreads();               // GET
    static QString storeForumThread();           // POST
    static QString forumThreadPosts();           // GET and POST, {thread}
    static QString favouriteForumThread();       // POST, {thread}
    static QString likeForumPost();              // POST, {post}
    static QString dislikeForumPost();           // POST, {post}
    // GET: apiBaseUrl() + "exams/" + the reference + "/launch".
    static QString examLaunch(const QString &reference);

    // Content server.
    static QString packages();                              // GET; the caller appends "?partner=" and the code
    static QString downloadCourse(qint64 courseId);         // download client
    static QString listTopicQuestions(qint64 topicId);      // GET; the caller appends "?number_of_questions="
    static QString storeQuestionComment(qint64 questionId); // POST
    static QString evaluateTheoryQuestions();               // POST
    static QString departmentDetails(qint64 departmentId);  // GET
    static QString institutesOffering(qint64 departmentId, const QString &category); // GET
    static QString findCoursesDepartments();                                         // POST

    // One path segment, percent-encoded (everything but the unreserved characters).
    static QString pathSegment(const QString &value);
};
