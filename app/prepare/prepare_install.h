#pragma once

// Fills the interfaces the lower layers declare with the exam preparation's parts (its pages, the pending-exam offer). Called once by the entry after installExam().
void installPrepare();
