/*
 * Converts a topic to and from JSON, along with its nested course and its lists of question
 * references. Id, course and title are required, while the order, the counts and the reference
 * lists fall back to 0 or an empty list, so callers can use them without a presence check.
 */
#include "topic.h"

#include "model/json/json_fields.h"

Topic::Topic(qint64 id, qint64 course_id, QString title)
    : id(id)
    , course_id(course_id)
    , title(std::move(title))
{
}

Topic Topic::fromJson(const Json &json)
{
    const JsonReader r(json, QStringLiteral("Topic"));
    Topic topic(r.required<qint64>("id"), r.required<qint64>("course_id"), r.required<QString>("title"));
    topic.created_at = r.optional<QString>("created_at");
    topic.topic_group_id = r.optional<qint64>("topic_group_id");
    topic.order = r.value<qint64>("order", 0);
    // The counts are read from their own keys and not derived from the lists. With questions_count
    // 12 and no question_ids, the topic reports 12 questions and holds an empty list.
    topic.questions_count = r.value<qint64>("questions_count", 0);
    topic.theory_questions_count = r.value<qint64>("theory_questions_count", 0);
    topic.description = r.optional<QString>("description");
    topic.course = r.optional<Course>("course");
    topic.content = r.optional<QString>("content");
    topic.video_link = r.optional<QString>("video_link");
    topic.question_ids = r.value<std::vector<QuestionIdentifier>>("question_ids", {});
    topic.theory_question_ids = r.value<std::vector<QuestionIdentifier>>("theory_question_ids", {});
    return topic;
}

Json Topic::toJson() const
{
    return JsonWriter()
        .put("created_at", created_at)
        .put("id", id)
        .put("course_id", course_id)
        .put("topic_group_id", topic_group_id)
        .put("order", order)
        .put("title", title)
        .put("questions_count", questions_count)
        .put("theory_questions_count", theory_questions_count)
        .put("description", description)
        .put("course", course)
        .put("content", content)
        .put("video_link", video_link)
        .put("question_ids", question_ids)
        .put("theory_question_ids", theory_question_ids)
        .take();
}
