/*
 * Gives installGames() an empty body, so calling it has no effect.
 */
#include "games_install.h"

void installGames()
{
}
