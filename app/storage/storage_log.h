#pragma once

#include <QLoggingCategory>

// The one logging category of local storage: qCWarning(lcStorage) << ...
Q_DECLARE_LOGGING_CATEGORY(lcStorage)
