/*
 * Builds passages and instructions from JSON and writes them back through one shared pair of
 * helpers. Each fromJson and toJson passes its own text key, "passage" or "instruction", so the
 * remaining keys are handled in a single place. A key added to one helper must be added to the
 * other, or it is lost in a round trip.
 */
#include "passage.h"

#include "model/json/json_fields.h"

namespace {

// Reads or writes the keys a passage and an instruction share, around the text key.
template <typename Run>
Run readRun(const Json &json, const char *textKey, const QString &what)
{
    const JsonReader r(json, what);
    // Run's constructor must take its arguments in this order: range, text, course, paper. Four of
    // them are qint64, so a swapped pair would still compile.
    Run run(r.required<qint64>("from_"), r.required<qint64>("to_"), r.required<QString>(textKey),
            r.required<qint64>("course_id"), r.required<qint64>("course_session_id"));
    run.created_at = r.optional<QString>("created_at");
    run.id = r.optional<qint64>("id");
    return run;
}

// The text comes as a separate argument because QuestionRun has no text member of its own.
Json writeRun(const QuestionRun &run, const char *textKey, const QString &text)
{
    return JsonWriter()
        .put("created_at", run.created_at)
        .put("id", run.id)
        .put("from_", run.from_)
        .put("to_", run.to_)
        .put(textKey, text)
        .put("course_id", run.course_id)
        .put("course_session_id", run.course_session_id)
        .take();
}

}

QuestionRun::QuestionRun(qint64 from_, qint64 to_, qint64 course_id, qint64 course_session_id)
    : from_(from_)
    , to_(to_)
    , course_id(course_id)
    , course_session_id(course_session_id)
{
}

Passage::Passage(qint64 from_, qint64 to_, QString passage, qint64 course_id, qint64 course_session_id)
    : QuestionRun(from_, to_, course_id, course_session_id)
    , passage(std::move(passage))
{
}

Passage Passage::fromJson(const Json &json)
{
    return readRun<Passage>(json, "passage", QStringLiteral("Passage"));
}

Json Passage::toJson() const
{
    return writeRun(*this, "passage", passage);
}

Instruction::Instruction(qint64 from_, qint64 to_, QString instruction, qint64 course_id, qint64 course_session_id)
    : QuestionRun(from_, to_, course_id, course_session_id)
    , instruction(std::move(instruction))
{
}

Instruction Instruction::fromJson(const Json &json)
{
    return readRun<Instruction>(json, "instruction", QStringLiteral("Instruction"));
}

Json Instruction::toJson() const
{
    return writeRun(*this, "instruction", instruction);
}
