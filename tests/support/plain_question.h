#pragma once

// A question record as the content files hold it, for tests that need its key and ids only
// (header only).

#include "model/content/question.h"
#include "model/json/json_fields.h"

#include <optional>

// Question id of the paper: text "Q", options "a" to "d", the given key; numbered as its id unless
// number is given, in the topic when one is given.
inline Question plainQuestion(qint64 id, qint64 paperId, const char *answer = "A",
                              std::optional<qint64> topicId = std::nullopt, std::optional<qint64> number = std::nullopt)
{
    Json json { { "id", id },        { "course_session_id", paperId },
                { "question", "Q" }, { "question_no", number.value_or(id) },
                { "option_a", "a" }, { "option_b", "b" },
                { "option_c", "c" }, { "option_d", "d" },
                { "answer", answer } };
    if (topicId)
        json["topic_id"] = *topicId;
    return Question::fromJson(json);
}
