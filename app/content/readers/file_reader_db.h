#pragma once

#include "file_reader.h"

// Reads an exam content from the built-in content database through its data-access objects
// (CourseDb, CourseSessionDb, TopicDb, QuestionDb). No exam content selects it
// (FileReader::getDomain never answers db). Lookups by id fail for a row that does not exist;
// classifications are always empty lists.
class FileReaderDb : public FileReader
{
public:
    explicit FileReaderDb(qint64 examContentId);

    QCoro::Task<std::vector<Course>> listCourses() override;
    QCoro::Task<std::vector<Course>> listCoursesWithTopicsAndSessions() override;
    QCoro::Task<std::optional<Course>> getCourse(qint64 courseId) override;
    QCoro::Task<std::vector<CourseSession>> listCourseSessions(qint64 courseId) override;
    QCoro::Task<std::optional<CourseSession>> getCourseSession(qint64 courseId, qint64 courseSessionId) override;
    QCoro::Task<qint64> getSumQuestionsCountForCourseId(qint64 courseId) override;
    QCoro::Task<std::vector<Topic>> getTopics(qint64 courseId) override;
    QCoro::Task<std::optional<Topic>> getTopic(qint64 courseId, qint64 topicId) override;
    QCoro::Task<std::vector<Question>> listQuestions(qint64 courseSessionId) override;
    QCoro::Task<std::optional<Question>> getQuestion(qint64 courseSessionId, qint64 questionId) override;
    QCoro::Task<std::vector<Question>> getQuestionsForIds(qint64 courseId, std::vector<qint64> questionIds) override;
    QCoro::Task<std::vector<TheoryQuestion>> listTheoryQuestions(qint64 courseSessionId) override;
    QCoro::Task<std::vector<Classification>> listClasses() override;
    QCoro::Task<std::vector<TopicClassification>> listTopicClasses(std::optional<qint64> classificationId) override;
};
