#pragma once

#include "file_reader_archive.h"

#include <QByteArray>

// Reads an exam content whose content also ships with the program (1 and 5): the unpacked folder
// first, the built-in assets under "assets/content/main" second. The subject list comes from the
// built-in assets only.
class FileReaderJson : public FileReader
{
public:
    explicit FileReaderJson(qint64 examContentId);

    const QString contentDir = QStringLiteral("assets/content/main");
    FileReaderArchive fileReaderArchive;

    // The text of a built-in asset, deciphered when asked; none when it cannot be loaded or
    // deciphered. Synchronous: call it off the UI thread for large assets.
    static std::optional<QString> loadFile(const QString &assetPath, bool decrypt);

    QCoro::Task<std::vector<Course>> listCourses() override;
    QCoro::Task<std::optional<Course>> getCourse(qint64 courseId) override;
    QCoro::Task<std::vector<CourseSession>> listCourseSessions(qint64 courseId) override;
    QCoro::Task<std::vector<Topic>> getTopics(qint64 courseId) override;
    QCoro::Task<std::vector<Question>> listQuestions(qint64 courseSessionId) override;
    QCoro::Task<std::vector<TheoryQuestion>> listTheoryQuestions(qint64 courseSessionId) override;
    QCoro::Task<std::vector<Classification>> listClasses() override;
    QCoro::Task<std::vector<TopicClassification>> listTopicClasses(std::optional<qint64> classificationId) override;

    // The file of a built-in relative path ("questions/...").
    QString assetFile(const QString &relativePath) const;
};
