#pragma once

#include "speed_challenge_models.h"

#include "model/packages/exam_content.h"

#include <qcoro/qcorofwd.h>

#include <functional>
#include <memory>
#include <vector>

class FileReader;

// Where the Speed CBT Challenge finds its subjects and questions: the content readers of the exam
// content (FileReader::make unless another maker is given, as tests do). Copies of it may serve
// calls at the same time; a call keeps what it needs, so the service may go while a call runs.
class SpeedChallengeQuestionService
{
public:
    using ReaderMaker = std::function<std::unique_ptr<FileReader>(qint64 examContentId)>;

    explicit SpeedChallengeQuestionService(ReaderMaker makeReader = {});

    // The subjects of the exam content as its reader lists them (each given the exam content's id
    // when it has none); when the reader fails or finds none, the exam content's own subject list.
    QCoro::Task<std::vector<Course>> listCourses(ExamContent examContent) const;

    // Up to count questions of the subject (every one when count is negative), drawn at random
    // (RandomSource) from every paper: only questions that stand alone, with a non-blank text and
    // no comprehension passage covering them; a paper that cannot be read gives none; the subject's
    // paper list failing fails the call.
    QCoro::Task<std::vector<SpeedChallengeQuestion>> loadQuestions(Course course, ExamContent examContent,
                                                                   int count) const;

private:
    ReaderMaker _makeReader;
};
