#pragma once

#include <QLoggingCategory>

// The one logging category of exam preparation: qCWarning(lcPrepare) << ...
Q_DECLARE_LOGGING_CATEGORY(lcPrepare)
