#pragma once

#include "model/exam/exam.h"
#include "model/json/json_types.h"

#include <qcoro/qcorofwd.h>

#include <functional>
#include <memory>
#include <optional>

class FileReader;

// Rebuilds the pending exam of the active learner and package from its lean copy: each subject
// gets its questions back from the installed content in the order their activities were first
// recorded (the order before any shuffling), and its paper gets its instructions and passages
// back. The answers, visits, times and the seconds left are those of the copy.
class ReloadSavedExam
{
public:
    using ReaderFactory = std::function<std::unique_ptr<FileReader>(qint64 examContentId)>;
    // FileReader::make when no factory is given.
    explicit ReloadSavedExam(ReaderFactory makeReader = {});

    // None when there is no pending exam. Fails (JsonTypeError, StateError) when the copy cannot
    // be read or one of its questions is no longer installed.
    QCoro::Task<std::optional<Exam>> run();
    // The same from a copy's JSON.
    QCoro::Task<Exam> rebuild(Json copy);

private:
    ReaderFactory _makeReader;
};
