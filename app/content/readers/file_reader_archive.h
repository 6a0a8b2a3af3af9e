#pragma once

#include "file_reader.h"

// Reads the content unpacked from subject zips into the exam content's folder
// (FileHandler::getCourseContentDir).
class FileReaderArchive : public FileReader
{
public:
    explicit FileReaderArchive(qint64 examContentId);

    // The downloaded subjects of this exam content in the active package (not read from files);
    // a StateError when no package is active or it lacks this exam content.
    QCoro::Task<std::vector<Course>> listCourses() override;
    QCoro::Task<std::optional<Course>> getCourse(qint64 courseId) override;
    QCoro::Task<std::vector<CourseSession>> listCourseSessions(qint64 courseId) override;
    QCoro::Task<std::vector<Topic>> getTopics(qint64 courseId) override;
    QCoro::Task<std::vector<Question>> listQuestions(qint64 courseSessionId) override;
    QCoro::Task<std::vector<TheoryQuestion>> listTheoryQuestions(qint64 courseSessionId) override;
    // "questions/classes_<id>.json", else "questions/classes.json", both plain.
    QCoro::Task<std::vector<Classification>> listClasses() override;
    // "questions/topic_classes_<id>.json", else "questions/topic_classes.json", both plain.
    QCoro::Task<std::vector<TopicClassification>> listTopicClasses(std::optional<qint64> classificationId) override;

    // The file of a relative path in the exam content's folder.
    QString filePath(const QString &relativePath) const;
};

// Only the links of the classification, when one is given.
std::vector<TopicClassification> filterTopicClasses(std::vector<TopicClassification> links,
                                                    std::optional<qint64> classificationId);
