/*
 * Reads events and their papers from server JSON, writes them back, and works out whether an event
 * is pending, active or ended at a given moment. An event requires its list of papers, and a paper
 * may in turn carry an event. The start time stays the text that was received and is parsed only
 * when a status is asked for, so an event whose start is no date-time still loads.
 */
#include "event.h"

#include "model/json/json_fields.h"
#include "model/model_log.h"
#include "support/async.h"

QString toString(EventStatus status)
{
    switch (status) {
    case EventStatus::pending:
        return QStringLiteral("EventStatus.pending");
    case EventStatus::active:
        return QStringLiteral("EventStatus.active");
    case EventStatus::ended:
        return QStringLiteral("EventStatus.ended");
    }
    // Reached only for a value outside the three enumerators. The switch has no default, so a
    // compiler can warn when a new enumerator is not handled.
    return QString();
}

std::optional<QDateTime> parseServerDateTime(const QString &text)
{
    QString iso = text.trimmed();
    // Index 10 is the place right after a ten-character "yyyy-MM-dd", so "yyyy-MM-dd hh:mm" gets
    // its "T" there. The size test must come first, because at(10) needs at least 11 characters.
    if (iso.size() > 10 && iso.at(10) == QLatin1Char(' '))
        iso[10] = QLatin1Char('T');
    const QDateTime parsed = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

Event::Event(qint64 id, QString code, QString title, QString status, qint64 num_of_subjects,
             std::chrono::minutes duration, std::vector<EventCourse> event_courses, qint64 exam_content_id)
    : id(id)
    , code(std::move(code))
    , title(std::move(title))
    , status(std::move(status))
    , num_of_subjects(num_of_subjects)
    , duration(duration)
    , event_courses(std::move(event_courses))
    , exam_content_id(exam_content_id)
{
}

Event Event::fromJson(const Json &json)
{
    const JsonReader r(json, QStringLiteral("Event"));
    Event event(r.required<qint64>("id"), r.required<QString>("code"), r.required<QString>("title"),
                r.required<QString>("status"), r.required<qint64>("num_of_subjects"),
                r.required<std::chrono::minutes>("duration"), r.required<std::vector<EventCourse>>("event_courses"),
                r.required<qint64>("exam_content_id"));
    // The constructor takes the required values; these are set afterwards, so an absent key leaves
    // the times empty and the result hidden.
    event.created_at = r.optional<QString>("created_at");
    event.starts_at = r.optional<QString>("starts_at");
    event.show_result = r.value<bool>("show_result", false);
    return event;
}

Json Event::toJson() const
{
    return JsonWriter()
        .put("created_at", created_at)
        .put("id", id)
        .put("code", code)
        .put("title", title)
        .put("status", status)
        .put("num_of_subjects", num_of_subjects)
        .put("starts_at", starts_at)
        .put("duration", duration)
        .put("show_result", show_result)
        .put("event_courses", event_courses)
        .put("exam_content_id", exam_content_id)
        .take();
}

EventStatus Event::getStatusByTime(const QDateTime &now) const
{
    // Tested before the start time, so a closed event is ended even inside its time window or with
    // an unreadable start. No other status text has an effect here.
    if (status == QLatin1String("ended"))
        return EventStatus::ended;
    if (!starts_at || starts_at->isEmpty())
        return EventStatus::active;
    const std::optional<QDateTime> start = parseServerDateTime(*starts_at);
    if (!start) {
        qCWarning(lcModel).noquote() << (QStringLiteral(
                                             "Event %1: start time \"%2\" is not a date-time; shown as upcoming")
                                             .arg(QString::number(id), *starts_at));
        return EventStatus::pending;
    }
    // Positive once the start has passed. msecsTo compares the two instants, so they may be in
    // different time zones.
    const qint64 elapsedMs = start->msecsTo(now);
    if (elapsedMs < 0)
        return EventStatus::pending;
    // Compared in milliseconds to keep the end exact: with 90 minutes the length is 5400000, so
    // 5400000 elapsed is still active and 5400001 is ended.
    const qint64 lengthMs = std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
    return elapsedMs <= lengthMs ? EventStatus::active : EventStatus::ended;
}

EventCourse::EventCourse(qint64 id, qint64 course_session_id, CourseSession course_session)
    : id(id)
    , course_session_id(course_session_id)
    , course_session(std::move(course_session))
{
}

EventCourse EventCourse::fromJson(const Json &json)
{
    const JsonReader r(json, QStringLiteral("EventCourse"));
    EventCourse course(r.required<qint64>("id"), r.required<qint64>("course_session_id"),
                       r.required<CourseSession>("course_session"));
    course.created_at = r.optional<QString>("created_at");
    course.num_of_questions = r.optional<qint64>("num_of_questions");
    // Kept as raw JSON, so the topics are written back in the form they were read.
    course.topics = r.optional<Json>("topics");
    course.event = r.optional<Event>("event");
    return course;
}

Json EventCourse::toJson() const
{
    return JsonWriter()
        .put("created_at", created_at)
        .put("id", id)
        .put("course_session_id", course_session_id)
        .put("num_of_questions", num_of_questions)
        .put("topics", topics)
        .put("event", event)
        .put("course_session", course_session)
        .take();
}
