#pragma once

#include "prepare_exam_options.h"

#include "model/content/course.h"
#include "model/content/topic.h"
#include "model/practice/question_attempt.h"

#include <QString>

#include <optional>
#include <vector>

// The argument of the retake page: the answers whose questions are to be taken again.
class RetakeExamDto
{
public:
    RetakeExamDto(Course course, qint64 exam_content_id, std::vector<QuestionAttempt> questions,
                  std::optional<Topic> topic, QString title = QStringLiteral("Retake Exam"),
                  QString subTitle = QStringLiteral("Make another attempt to pass these questions"));

    Course course;
    qint64 exam_content_id = 0;
    std::vector<QuestionAttempt> questions;
    std::optional<Topic> topic;
    QString title;
    QString subTitle;
    PrepareExamOptions controller; // 120 minutes, "exam", no shuffle, "User"
};
