#pragma once

#include <QString>
#include <qcoro/qcorofwd.h>

#include <memory>

class ExamPrepareDto;
struct ExamLaunchConfiguration;

// Maps a linked exam's configuration onto the content installed on this device: each subject and
// paper must be installed with at least the asked number of questions. Gives the preparation
// page's argument with the server's duration, mode and shuffle and the learner as candidate, or
// throws ExamLaunchPreparationException with the message for the learner.
class ExamLaunchPreparationService
{
public:
    static inline const QString notInstalledText =
        QStringLiteral("This exam needs content that is not installed on this device.");
    static inline const QString noSubjectsText = QStringLiteral("This exam has no valid subjects.");

    QCoro::Task<std::shared_ptr<ExamPrepareDto>> prepare(ExamLaunchConfiguration configuration, QString username) const;
};
