#pragma once

// Fills the interfaces the lower layers declare with the exam engine's parts. Called once by the
// entry after installContent().
void installExam();
