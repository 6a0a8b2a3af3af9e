#pragma once

#include "model/content/question.h"

#include <qcoro/qcorofwd.h>

#include <vector>

class FileReader;

// Gives each question the instructions and passages of its own paper (read once per paper), for
// questions shown without that paper: the subject of a retake has none, and a comprehension
// question without its passage cannot be answered.
QCoro::Task<void> carryPaperTexts(std::vector<Question> &questions, qint64 courseId, FileReader &reader);
