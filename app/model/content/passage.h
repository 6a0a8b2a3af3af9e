#pragma once

#include "model/json/json_types.h"
#include "model/model.h"

#include <QString>

#include <optional>

// HTML shared by the questions of one paper whose question_no lies from from_ to to_, both
// inclusive: a comprehension passage (Passage) or a section instruction (Instruction). The two
// differ only in the key of their text.
class QuestionRun : public Model
{
public:
    QuestionRun(qint64 from_, qint64 to_, qint64 course_id, qint64 course_session_id);

    std::optional<qint64> id;
    qint64 from_;
    qint64 to_;
    qint64 course_id;
    qint64 course_session_id;

    // True when question_no lies from from_ to to_; a run whose from_ is after to_ covers nothing.
    bool covers(qint64 question_no) const { return from_ <= question_no && to_ >= question_no; }
};

class Passage : public QuestionRun
{
public:
    Passage(qint64 from_, qint64 to_, QString passage, qint64 course_id, qint64 course_session_id);

    QString passage;

    static Passage fromJson(const Json &json);
    Json toJson() const;
};

class Instruction : public QuestionRun
{
public:
    Instruction(qint64 from_, qint64 to_, QString instruction, qint64 course_id, qint64 course_session_id);

    QString instruction;

    static Instruction fromJson(const Json &json);
    Json toJson() const;
};
