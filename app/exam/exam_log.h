#pragma once

#include <QLoggingCategory>

// The one logging category of the exam engine: qCWarning(lcExam) << ...
Q_DECLARE_LOGGING_CATEGORY(lcExam)
