/*
 * Builds the text of each server address from a base that AppSettings holds and a fixed path.
 * Endpoints without variable parts come back ready to request. Those with a name in braces come
 * back as templates, which the caller passes through url() with the values. Methods that take an
 * argument fill it in themselves, numbers through "%1" and texts through pathSegment(). No address
 * is kept between calls, so each call asks AppSettings again.
 */
#include "url.h"

#include "core/init/app_settings.h"

#include <QUrl>

namespace {

QString mainBase()
{
    return AppSettings::serverBases().main.toString();
}

QString contentBase()
{
    return AppSettings::serverBases().content.toString();
}

// A type that QVariant cannot turn into text gives an empty string, so the placeholder vanishes
// and its slashes stay: "threads/{thread}/posts" becomes "threads//posts".
QString valueText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(value.toLongLong());
    default:
        return value.toString();
    }
}

}

QString Url::mainBaseUrl()
{
    return mainBase();
}

QString Url::contentBaseUrl()
{
    return contentBase();
}

QString Url::apiBaseUrl()
{
    return mainBase() + QStringLiteral("api/");
}

QString Url::pathSegment(const QString &value)
{
    // The encoded bytes are plain ASCII, so Latin-1 loses nothing. A slash is encoded too, which
    // keeps the value within one segment: "a b/c" becomes "a%20b%2Fc".
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// Every occurrence of a name is replaced, and a name the template lacks changes nothing. Braces
// inside a value arrive encoded as "%7B" and "%7D", so a filled-in value cannot be taken for a
// later placeholder. With lastId 17, "api/announcements/{lastId}" ends as "api/announcements/17".
QString Url::url(const QString &templateText, const std::vector<std::pair<QString, QVariant>> &values)
{
    QString out = templateText;
    for (const auto &[name, value] : values)
        out.replace(QLatin1Char('{') + name + QLatin1Char('}'), pathSegment(valueText(value)));
    return out;
}

QString Url::registerUser()
{
    return mainBase() + QStringLiteral("api/offline-app/register");
}
QString Url::centerDetails()
{
    return mainBase() + QStringLiteral("api/offline-app/center-details");
}
QString Url::reportError()
{
    return mainBase() + QStringLiteral("api/report-error");
}
QString Url::announcements()
{
    return mainBase() + QStringLiteral("api/announcements/{lastId}");
}
QString Url::uploadIndividualExamResult()
{
    return mainBase() + QStringLiteral("api/offline-app/upload-individual-exam-result");
}
QString Url::uploadExamResult()
{
    return mainBase() + QStringLiteral("api/offline-app/upload-exam-result");
}
QString Url::showEvent()
{
    return mainBase() + QStringLiteral("api/events/show");
}
QString Url::challengeEvents()
{
    return mainBase() + QStringLiteral("api/offline-app/challenge/events");
}
QString Url::challengeLeaderBoard()
{
    return mainBase() + QStringLiteral("api/offline-app/challenge/leader-board/{event}");
}
QString Url::listCenters()
{
    return mainBase() + QStringLiteral("api/centers/index");
}
QString Url::storeFeedback()
{
    return mainBase() + QStringLiteral("api/feedback/store");
}
QString Url::forumThreads()
{
    return mainBase() + QStringLiteral("forum/api/threads");
}
QString Url::storeForumThread()
{
    return mainBase() + QStringLiteral("forum/api/threads/store");
}
QString Url::forumThreadPosts()
{
    return mainBase() + QStringLiteral("forum/api/threads/{thread}/posts");
}
QString Url::favouriteForumThread()
{
    return mainBase() + QStringLiteral("forum/api/threads/{thread}/favourite");
}
QString Url::likeForumPost()
{
    return mainBase() + QStringLiteral("forum/api/posts/{post}/likes");
}
QString Url::dislikeForumPost()
{
    return mainBase() + QStringLiteral("forum/api/posts/{post}/dislikes");
}

QString Url::examLaunch(const QString &reference)
{
    return apiBaseUrl() + QStringLiteral("exams/") + pathSegment(reference) + QStringLiteral("/launch");
}

QString Url::packages()
{
    return contentBase() + QStringLiteral("api/contents/packages");
}

QString Url::downloadCourse(qint64 courseId)
{
    // arg() works on the path literal alone, before the base is joined to it, so a percent sign in
    // the configured base is never read as a place marker.
    return contentBase() + QStringLiteral("api/contents/courses/%1/download").arg(courseId);
}

QString Url::listTopicQuestions(qint64 topicId)
{
    return contentBase() + QStringLiteral("api/topics/%1/topic-questions").arg(topicId);
}

QString Url::storeQuestionComment(qint64 questionId)
{
    return contentBase() + QStringLiteral("api/questions/%1/comments/store").arg(questionId);
}

QString Url::evaluateTheoryQuestions()
{
    return contentBase() + QStringLiteral("api/theory-questions/evaluate");
}

QString Url::departmentDetails(qint64 departmentId)
{
    return contentBase() + QStringLiteral("brochure/api/departments/%1/show").arg(departmentId);
}

QString Url::institutesOffering(qint64 departmentId, const QString &category)
{
    // The category is appended after arg() has run, because its encoding may hold sequences such
    // as "%20" that arg() could take for markers.
    return contentBase()
        + QStringLiteral("brochure/api/departments/%1/tertiary-institution-departments/").arg(departmentId)
        + pathSegment(category);
}

QString Url::findCoursesDepartments()
{
    return contentBase() + QStringLiteral("brochure/api/department-course-requirements/find-courses-departments");
}
