#pragma once

#include "model/json/json_types.h"
#include "model/model.h"

#include <QString>

#include <optional>

class CourseSession;

// An objective question with four options, or five when option_e is present and not empty.
class Question : public Model
{
public:
    Question(qint64 id, qint64 course_session_id, QString question, qint64 question_no, QString option_a,
             QString option_b, QString option_c, QString option_d, QString answer);

    qint64 id;
    qint64 course_session_id;
    std::optional<qint64> topic_id;
    QString question;
    qint64 question_no;
    QString option_a;
    QString option_b;
    QString option_c;
    QString option_d;
    std::optional<QString> option_e;
    QString answer; // the correct letter, "A" to "E", compared exactly
    std::optional<QString> answer_meta;
    std::optional<QString> video_link;
    // The instructions and passages of the question's own paper that cover it, carried with the
    // question where it is shown without that paper (a retake); not part of its JSON.
    std::optional<QString> instruction;
    std::optional<QString> passage;

    static Question fromJson(const Json &json);
    Json toJson() const;

    // The texts of the paper's passages (instructions) that cover this question, in list order,
    // each followed by "<br>"; without a paper, the carried ones (else empty).
    QString getPassage(const CourseSession *paper) const;
    QString getPassage(const std::optional<CourseSession> &paper) const;
    QString getInstruction(const CourseSession *paper) const;
    QString getInstruction(const std::optional<CourseSession> &paper) const;
};
