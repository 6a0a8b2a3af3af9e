#pragma once

// Fills the interfaces the lower layers declare with the progress records: the study-day recorder
// behind RecordStreak, the mistake-review queue behind the exam engine's MistakeReviewQueue, the
// progress report's route argument of tapped notifications, and the practice reminders (the
// notification presenter, the profile-switch hook and the start-up task).
// Called once by the entry after installPrepare().
void installProgress();
