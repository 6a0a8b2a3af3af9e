#pragma once

#include <QtGlobal>

class Course;
class QObject;
class Topic;
struct HtmlPageFile;

// The study-material road of one exam content: the subject grid ("Study Materials"), a subject's
// topics with a study note ("Study Materials for " + the subject's code), and a topic's note with
// its video and "Practice" (topic practice of that topic) under it.
class LoadStudyMaterials
{
public:
    explicit LoadStudyMaterials(qint64 examContentId)
        : examContentId(examContentId)
    {
    }

    const qint64 examContentId;

    // Opens the subject grid.
    void run() const;
    // Opens the subject's topic list.
    void onCourseSelected(QObject *page, const Course &course) const;
    // Opens the topic's study note.
    void onTopicSelected(const Topic &topic, const Course &course) const;
    // The study-note page of the topic: subtitle from the topic's own course record (its title,
    // else its code, else empty), images of the subject's exam content, the footer's buttons
    // owned by owner.
    HtmlPageFile htmlPageFile(const Topic &topic, const Course &course, QObject *owner) const;
    // Topic practice of the one topic.
    void practiceTopicQuestions(const Topic &topic, const Course &course) const;
};
