#pragma once

#include <QString>

// The spoken texts of a subject's question column and tile panel.
namespace QuestionPanelTexts {

// "Question 3 of 40".
QString position(int index, int count);
// The progress bar's value: (index + 1) / count as a whole percentage, halves up ("8 percent"
// for the third of 40); 0 without questions.
QString progressValue(int index, int count);
// A tile: "Question 5" then "current" when on screen, then in review "correct", "incorrect" or
// "unanswered", elsewhere "answered" when answered; joined with ", ".
QString tileLabel(int index, bool current, bool review, bool answered, bool correct);

}
