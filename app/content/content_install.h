#pragma once

// Fills the interfaces the lower layers declare with the content subsystem's parts: the default
// catalogue that seeds an empty package box and the confirmation dialog of subject downloads.
// Called once by the program's assembly after installCore().
void installContent();

class QQmlEngine;
// Adds the content image providers to an engine: "tex" (formulas) and "content" (content images).
void installContentImageProviders(QQmlEngine *engine);
