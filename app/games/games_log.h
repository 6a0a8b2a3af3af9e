#pragma once

#include <QLoggingCategory>

// The one logging category of the learning games: qCWarning(lcGames) << ...
Q_DECLARE_LOGGING_CATEGORY(lcGames)
