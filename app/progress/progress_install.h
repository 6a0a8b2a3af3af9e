#pragma once

// Fills the interfaces the lower layers declare with the progress records: the study-day recorder
// behind RecordStreak and the mistake-review queue behind the exam engine's MistakeReviewQueue.
// Called once by the entry after installPrepare().
void installProgress();
