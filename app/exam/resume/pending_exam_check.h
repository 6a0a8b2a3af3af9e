#pragma once

#include <qcoro/qcorofwd.h>

// Whether the active learner has a pending exam of the active package to offer. A copy whose
// exam already has a stored result (the program ended between storing the result and removing
// the copy) is removed here and not offered.
class PendingExamCheck
{
public:
    static QCoro::Task<bool> hasOfferablePendingExam();
};
