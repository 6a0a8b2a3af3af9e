#pragma once

#include "model/content/course.h"
#include "model/content/course_session.h"

#include <QtGlobal>

// The argument of "/flash-card-practice-page": the cards are drawn from one paper of one subject.
struct FlashCardPracticeDto
{
    Course course;
    CourseSession courseSession;
    int numOfQuestions = 5;   // 5, 10, 15 or 20 cards
    qint64 examContentId = 0; // whose reader supplies the questions and topic titles
};
