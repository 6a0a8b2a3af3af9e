#pragma once

#include <QLoggingCategory>

// The one logging category of progress analytics: qCWarning(lcProgress) << ...
Q_DECLARE_LOGGING_CATEGORY(lcProgress)
