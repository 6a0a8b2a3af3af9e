#pragma once

// Fills the interfaces the domain model and storage declare with the app core's services: the
// edition's values, the active package as the stores see it, the default-profile step of the user
// database, the preference store's active package and theme, and the base profile's background
// registration. Called once by the program's assembly after installStorage().
void installCore();
