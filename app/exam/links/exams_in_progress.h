#pragma once

class QObject;

// The exams being answered right now (objective or theory): a page's exam controller enters when
// its exam starts and leaves once it is submitted or the page goes. Exam links wait while any is
// here, so that nothing is pushed over an exam being written.
class ExamsInProgress
{
public:
    static void begin(const QObject *exam);
    static void end(const QObject *exam);
    static bool any();
};
