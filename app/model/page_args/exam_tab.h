#pragma once

#include <QtGlobal>

// State of one subject tab of the exam page.
struct ExamTab
{
    qint64 currentIndex = 0; // position of the question shown
    qint64 numOfQuestions = 0;
};
