#pragma once

// Fills the interfaces the lower layers declare with the progress records: the study-day recorder
// behind RecordStreak, the mistake-review queue behind the exam engine's MistakeReviewQueue, the
// progress report's route argument of tapped notifications, the practice reminders (the
// notification presenter, the profile service with its after-switch planning and the start-up
// task), the smart review panel and the home dashboard's study plan. Called once by the program's
// assembly after installContent().
void installProgress();
