#pragma once

#include "model/json/json_types.h"

#include <QString>

#include <vector>

class Exam;

// The ranked results of a challenge as the main server sends them: one page object whose "data"
// lists the entries, best first. Each entry is held as a review exam of type "challenge" with its
// result already totalled (nothing is marked here).
//
// Entry keys: "username" and "name" (texts, optional; the name shown is the first present, else
// "User"), "duration", "exam_content_id", "score", "num_of_questions" (integers, required),
// "exam_no" (text, optional), "event_id" (integer, optional), "exam_courses" (list, required). Each
// subject: "course_session" (object, required, carrying its "course"), "num_of_questions" and
// "score" (integers, required), "id" and "exam_id" (integers, optional).
namespace LeaderboardEntry {

inline const QString fallbackName = QStringLiteral("User");

// One entry; a missing or mistyped key fails with a JsonTypeError naming it.
Exam fromJson(const Json &json);

// The entries of a page object in the server's order; the page keys are required as for every
// paged list, and one bad entry fails the whole page.
std::vector<Exam> pageFromJson(const Json &json);

// The mean of the entry's subject percentages (each rounded to the nearest 0.05), rounded to a
// whole number, halves away from zero; 0 for an entry without subjects.
qint64 meanPercent(const Exam &entry);

// The score shown on a row: the mean followed by "%" ("63%").
QString scoreText(const Exam &entry);

// The course codes of the entry's subjects joined with ", ".
QString courseCodes(const Exam &entry);

}
