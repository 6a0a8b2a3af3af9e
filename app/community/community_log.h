#pragma once

#include <QLoggingCategory>

// The one logging category of community services: qCWarning(lcCommunity) << ...
Q_DECLARE_LOGGING_CATEGORY(lcCommunity)
