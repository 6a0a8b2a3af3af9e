#pragma once

#include "model/json/json_types.h"
#include "model/model.h"

#include <QString>

#include <chrono>
#include <optional>

// A written-answer question with its model answer; it also carries a learner's answer, a mark
// and a marker's comment when its JSON holds them.
class TheoryQuestion : public Model
{
public:
    TheoryQuestion(qint64 id, qint64 course_session_id, qint64 question_no, QString question, QString answer);

    qint64 id;
    std::optional<qint64> topic_id;
    qint64 course_session_id;
    qint64 question_no;
    std::optional<QString> sub_question_no;
    QString question;
    QString answer;
    std::optional<QString> answer_meta;
    std::optional<QString> providedAnswer;
    std::optional<qint64> score_percent;
    std::optional<QString> comment;
    // Written as microseconds under "time_taken".
    std::optional<std::chrono::microseconds> time_taken;
    std::optional<QString> video_link;

    static TheoryQuestion fromJson(const Json &json);
    Json toJson() const;
    // "TheoryQuestion{id: 4, topic_id: null, course_session_id: 9}"
    QString toString() const;
};
