/*
 * Arguments for the pages that list subjects and topics or show one topic's performance. The list
 * arguments carry a callback for the selection, so whoever opens the page decides what follows.
 */
#pragma once

#include "model/content/course.h"
#include "model/content/topic.h"
#include "model/practice/user_performance.h"

#include <QObject>
#include <QString>

#include <functional>

// "/list-courses-page", "/list-theory-courses-page", "/list-courses-grid-page".
struct ListCourseDetail
{
    qint64 examContentId = 0;
    QString title;
    // Receives the page as well as the subject, unlike onTopicSelected, which gets the topic
    // alone.
    std::function<void(QObject *page, const Course &course)> onCourseSelected;
};

// "/list-topics-page": the topics of one subject.
struct ListTopicDetail
{
    qint64 examContentId = 0;
    QString title;
    Course course;
    std::function<void(const Topic &topic)> onTopicSelected;
};

// "topic-performance-detail-page".
struct CourseTopicPerformance
{
    Course course;
    Topic topic;
    UserPerformance performance;
};
