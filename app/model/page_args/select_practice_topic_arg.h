#pragma once

#include "model/content/classification.h"
#include "model/content/course.h"
#include "model/content/topic.h"
#include "model/json/json_types.h"

#include <optional>

// "/select-practice-topic-page" and the two topic-practice preparation pages: the subject and the
// topics chosen so far.
class SelectPracticeTopicArg
{
public:
    SelectPracticeTopicArg(qint64 examContentId, Course course,
                           std::optional<Classification> classification = std::nullopt,
                           std::optional<bool> isTheory = std::nullopt);

    qint64 examContentId = 0;
    Course course;
    std::optional<Classification> classification; // only topics linked to it are offered
    std::optional<bool> isTheory;
    IdMap<Topic> topics; // topic id -> chosen topic

    // Puts the topic under its id, replacing one with the same id.
    void addTopic(const Topic &topic) { topics.insert(topic.id, topic); }
};
