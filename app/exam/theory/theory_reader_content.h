#pragma once

#include "model/theory/theory_content_source.h"

#include <functional>
#include <memory>

class FileReader;

// The content of stored theory results, read through the exam content's reader (FileReader::make
// unless a factory is installed; tests install readers over fixtures).
class TheoryReaderContent final : public TheoryContentSource
{
public:
    using Factory = std::function<std::unique_ptr<FileReader>(qint64 examContentId)>;
    static std::unique_ptr<FileReader> makeReader(qint64 examContentId);
    // An empty factory restores FileReader::make.
    static void setFactory(Factory factory);

    QCoro::Task<std::optional<Course>> getCourse(qint64 examContentId, qint64 courseId) override;
    QCoro::Task<std::optional<CourseSession>> getCourseSession(qint64 examContentId, qint64 courseId,
                                                               qint64 courseSessionId) override;
    QCoro::Task<std::vector<TheoryQuestion>> loadTheoryQuestions(qint64 examContentId, SharedActivityMap activities,
                                                                 Course course) override;
};
