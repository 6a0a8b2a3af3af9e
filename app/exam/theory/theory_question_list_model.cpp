/*
 * Serves rows straight from the shared exam, keeping no copy of the questions. Each read in data
 * looks up the question's activity by id, so a new mark or answer is there at once. Views learn of
 * it only when refresh tells them to read again.
 */
#include "theory_question_list_model.h"

#include "model/theory/theory_exam.h"

TheoryQuestionListModel::TheoryQuestionListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void TheoryQuestionListModel::setExam(std::shared_ptr<TheoryExam> exam)
{
    // The exam must change between begin and end of the reset, so that views drop their old
    // indexes before the row count differs.
    beginResetModel();
    _exam = std::move(exam);
    endResetModel();
    emit countChanged();
}

int TheoryQuestionListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list has no rows below a valid parent. Returning 0 without an exam also protects
    // data, which dereferences _exam only after this check.
    if (parent.isValid() || !_exam)
        return 0;
    return int(_exam->questions.size());
}

QVariant TheoryQuestionListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TheoryExam &exam = *_exam;
    const TheoryQuestion &question = exam.questions[std::size_t(index.row())];
    const QuestionActivity *activity = exam.questionActivities->find(question.id);
    switch (role) {
    case QuestionIdRole:
        // Numbers go out as double, the number type of QML's JavaScript, which is exact for whole
        // numbers up to 2^53.
        return double(question.id);
    case QuestionNoRole:
        return double(question.question_no);
    case CourseSessionIdRole:
        return double(question.course_session_id);
    case QuestionHtmlRole:
        return question.question;
    case AnswerHtmlRole:
        return question.answer;
    case VideoLinkRole:
        return question.video_link.value_or(QString());
    case AttemptRole:
        return activity && activity->attempt ? *activity->attempt : QString();
    case AnsweredRole:
        return activity && activity->hasWrittenAnswer();
    case HasActivityRole:
        return activity != nullptr;
    case ScoreRole:
        return activity ? activity->score : 0.0;
    case CommentRole:
        return activity && activity->comment ? *activity->comment : QString();
    default:
        return {};
    }
}

QHash<int, QByteArray> TheoryQuestionListModel::roleNames() const
{
    return { { QuestionIdRole, "questionId" },
             { QuestionNoRole, "questionNo" },
             { CourseSessionIdRole, "courseSessionId" },
             { QuestionHtmlRole, "questionHtml" },
             { AnswerHtmlRole, "answerHtml" },
             { VideoLinkRole, "videoLink" },
             { AttemptRole, "attempt" },
             { AnsweredRole, "answered" },
             { HasActivityRole, "hasActivity" },
             { ScoreRole, "score" },
             { CommentRole, "comment" } };
}

void TheoryQuestionListModel::refresh()
{
    // With 5 rows this covers rows 0 to 4, and naming no roles means every role changed. An empty
    // list has no first or last index to report.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1));
}
