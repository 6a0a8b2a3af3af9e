#pragma once

// Fills the interfaces the lower layers declare with the progress records: the study-day recorder
// behind RecordStreak, the mistake-review queue behind the exam engine's MistakeReviewQueue, the
// progress report's route argument of tapped notifications, and the practice reminders (the
// notification presenter, the profile-switch hook and the start-up task), and the ways into the
// performance pages and the readiness estimate (the drawer and home hooks, the launch invitation).
// Called once by the entry after installPrepare().
void installProgress();
