#pragma once

// Fills the interfaces the lower layers declare with the learning games' parts. Called once by the entry after installCommunity().
void installGames();
