#pragma once

#include <QLoggingCategory>

// The one logging category of the app core (start-up, server client, state, views): qCWarning(lcCore) << ...
Q_DECLARE_LOGGING_CATEGORY(lcCore)
