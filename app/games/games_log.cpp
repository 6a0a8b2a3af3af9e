/*
 * Defines the category object that the games' logging statements go through.
 */
#include "games_log.h"

Q_LOGGING_CATEGORY(lcGames, "brightpath.games")
