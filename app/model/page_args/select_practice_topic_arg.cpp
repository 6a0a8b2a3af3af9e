/*
 * Moves the subject and the optional filters into the argument; topics starts empty and is filled
 * afterwards through addTopic.
 */
#include "select_practice_topic_arg.h"

SelectPracticeTopicArg::SelectPracticeTopicArg(qint64 examContentId_, Course course_,
                                               std::optional<Classification> classification_,
                                               std::optional<bool> isTheory_)
    : examContentId(examContentId_)
    , course(std::move(course_))
    , classification(std::move(classification_))
    , isTheory(isTheory_)
{
}
