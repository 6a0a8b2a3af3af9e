#pragma once

// Fills the interfaces the domain model declares with the stores of this layer: the package and
// settings records reach the preference and package stores. Called once by the entry, before the
// higher layers install theirs.
void installStorage();
