#pragma once

// The exam-content chooser answered at once, without its dialog, for the tests of the pages that
// open it.

#include "content/chooser/exam_content_chooser.h"
#include "model/packages/exam_content.h"

#include <QString>
#include <QStringList>

#include <optional>

// Sources whose chooser appends each subtitle it is asked with to subtitles (when given) and runs
// the action with chosen; without chosen it leaves the action unrun, as a dismissed chooser does.
inline ExamContentChooser::Sources answeringChooser(std::optional<ExamContent> chosen, QStringList *subtitles = nullptr)
{
    return { .ask = [chosen = std::move(chosen), subtitles](ExamContentChooser::Action action,
                                                            const QString &subtitle) {
        if (subtitles)
            *subtitles << subtitle;
        if (chosen)
            action(*chosen);
    } };
}

// The same, choosing the exam content with that id.
inline ExamContentChooser::Sources answeringChooser(qint64 examContentId, QStringList *subtitles = nullptr)
{
    ExamContent chosen;
    chosen.id = examContentId;
    return answeringChooser(std::optional<ExamContent>(chosen), subtitles);
}
