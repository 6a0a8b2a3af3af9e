#pragma once

// Fills the interfaces the lower layers declare with the community services' parts. Called once by the entry after installProgress().
void installCommunity();
