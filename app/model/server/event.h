#pragma once

#include "model/content/course_session.h"
#include "model/json/json_fields.h"
#include "model/model.h"

#include <QDateTime>
#include <QString>

#include <chrono>
#include <optional>
#include <vector>

// The state of an event at a given time, in this order.
enum class EventStatus { pending, active, ended };

// "EventStatus.pending", "EventStatus.active" or "EventStatus.ended".
QString toString(EventStatus status);

// A date-time text of the server (ISO-8601, "T" or a blank between date and time, with or without
// fractions of a second and an offset or "Z"); without an offset it is local time. Nothing when
// the text is not such a date-time. Event start times and the server time of an answer are both
// read this way.
std::optional<QDateTime> parseServerDateTime(const QString &text);

class EventCourse;

// A timed challenge or teacher event of the main server.
class Event : public Model
{
public:
    Event(qint64 id, QString code, QString title, QString status, qint64 num_of_subjects, std::chrono::minutes duration,
          std::vector<EventCourse> event_courses, qint64 exam_content_id);

    qint64 id;
    QString code;
    QString title;
    QString status; // the server's status; "ended" closes the event whatever the time
    qint64 num_of_subjects;
    std::optional<QString> starts_at;
    std::chrono::minutes duration; // written as whole minutes under "duration"
    bool show_result = false;
    std::vector<EventCourse> event_courses;
    qint64 exam_content_id;

    static Event fromJson(const Json &json);
    Json toJson() const;

    // Ended when the server says so; otherwise pending while now is before the start, active
    // from the start until start + duration inclusive, ended after it. Without starts_at the event
    // is active; a starts_at that is not a date-time is logged and gives pending.
    EventStatus getStatusByTime(const QDateTime &now) const;
};

// One subject paper of an event.
class EventCourse : public Model
{
public:
    EventCourse(qint64 id, qint64 course_session_id, CourseSession course_session);

    qint64 id;
    qint64 course_session_id;
    std::optional<qint64> num_of_questions;
    std::optional<Json> topics; // the paper's topic ids as served (a list of decimal texts)
    std::optional<Event> event;
    CourseSession course_session;

    static EventCourse fromJson(const Json &json);
    Json toJson() const;
};
