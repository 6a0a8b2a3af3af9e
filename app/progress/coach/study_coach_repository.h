#pragma once

#include "study_coach_context.h"

#include <QHash>
#include <qcoro/qcorofwd.h>

#include <memory>
#include <optional>
#include <vector>

class ExamResult;
class QuestionAttempt;

// Builds the study coach's snapshot of the learner's records. The installed subjects and topics
// of the active package are read once (on the first load that finds a package) and kept for the
// life of the repository, as are the parsed times of the answers; the learner's records are read
// afresh for every context.
class StudyCoachRepository
{
public:
    StudyCoachRepository();

    static constexpr int examResultLimit = 50;
    static constexpr int bookmarkLimit = 200;

    // Answer times by their stored text (none: unreadable), kept between the contexts of one
    // repository; emptied when it reaches parsedTimesLimit texts.
    using ParsedTimes = QHash<QString, std::optional<QDateTime>>;
    static constexpr qsizetype parsedTimesLimit = 4096;

    // Never fails: any failure of a read gives the empty context (logged).
    QCoro::Task<StudyCoachContext> buildContext();

    // The snapshot of what was read (the summaries, counts and accuracy).
    static StudyCoachContext summarize(const std::vector<QuestionAttempt> &attempts,
                                       const std::vector<ExamResult> &results, int bookmarkCount, qint64 streakDays,
                                       std::vector<StudyCoachLocalContent> localContents, ParsedTimes *times = nullptr);

    // The installed subjects and topics: every exam content of the active package in the package's
    // order, each subject followed by its topics. No package: empty (and not kept). An exam content
    // that fails to read keeps what it added and the next one is read; a subject whose topics fail
    // to read keeps only its own entry.
    QCoro::Task<std::vector<StudyCoachLocalContent>> loadLocalContents();

private:
    // Shared with the loads under way, so a load that ends after the repository went stays safe.
    std::shared_ptr<std::optional<std::vector<StudyCoachLocalContent>>> _localContents;
    std::shared_ptr<ParsedTimes> _times;
};
