#pragma once

// Fills the interfaces the lower layers declare with the progress records: the practice reminders
// (the profile service with its after-switch planning, and the start-up task). Called once by the
// program's assembly after installContent().
void installProgress();
