#include "exam_install.h"

void installExam()
{
    // The exam engine declares its own hooks (the mistake-review queue) and fills none of the
    // lower layers' yet; the exam links and pending-exam launch action come with their pages.
}
