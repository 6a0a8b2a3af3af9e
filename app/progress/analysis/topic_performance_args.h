#pragma once

#include "model/content/course.h"
#include "model/practice/user_performance.h"

// What the subject performance page hands the topic performance page it pushes: the subject and
// the subject's tally as the subject page showed it.
struct TopicPerformancePageArgs
{
    Course course;
    UserPerformance performance;
};
