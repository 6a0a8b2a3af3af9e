#pragma once

#include "support/errors.h"

// No usable launch configuration could be had from the main server: the message for the learner,
// and whether it was a failed connection (the page then shows its offline state).
class ExamLaunchException : public AppError
{
public:
    ExamLaunchException(const QString &message, bool networkFailure)
        : AppError(message)
        , networkFailure(networkFailure)
    {
    }
    bool networkFailure;
};

// A launch configuration that cannot be mapped onto this device's content or learner.
class ExamLaunchPreparationException : public AppError
{
public:
    using AppError::AppError;
};
