#pragma once

// Fills the interfaces the lower layers declare with the community services' parts (the home
// dashboard's announcement fetch). Called once by the program's assembly after installProgress().
void installCommunity();
