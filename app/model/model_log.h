#pragma once

#include <QLoggingCategory>

// The one logging category of the domain model: qCWarning(lcModel) << ...
Q_DECLARE_LOGGING_CATEGORY(lcModel)
