#pragma once

class Exam;

// The one check that every preparation page runs before it opens an exam: throws a StateError
// that says what is wrong with an exam that has no subject, a subject without questions, or a
// timed exam shorter than a minute.
class ExamStartCheck
{
public:
    static void require(const Exam &exam);
};
