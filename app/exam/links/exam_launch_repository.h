#pragma once

#include "exam_launch_configuration.h"

#include <QString>
#include <qcoro/qcorofwd.h>

// Fetches the launch configuration of a linked exam from the main server. Every failure is an
// ExamLaunchException with the message for the learner; server messages are plain text cut to
// 300 characters, and a failure body that carries no message reads as retrievalFailedText.
class ExamLaunchRepository
{
public:
    static inline const QString retrievalFailedText = QStringLiteral("Unable to retrieve this exam. Please try again.");
    static inline const QString invalidConfigurationText =
        QStringLiteral("The exam configuration is invalid or incomplete.");
    static constexpr int maxMessageLength = 300;

    QCoro::Task<ExamLaunchConfiguration> fetch(QString reference) const;

    // The message for a failure sentence of the server client: the server's own message, the
    // client's sentence, or retrievalFailedText for nothing.
    static QString messageFromFailure(const QString &text);
};
