#pragma once

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <memory>

class TheoryExam;

// The questions of a theory exam, one row each, as the question pages show them: the prompt and
// the suggested answer (HTML), the answer typed so far, and after marking the mark and comment.
// Typing does not touch the rows (the answer field keeps its own text); marking refreshes them.
class TheoryQuestionListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Given by TheoryExamController")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role {
        QuestionIdRole = Qt::UserRole + 1,
        QuestionNoRole,
        CourseSessionIdRole,
        QuestionHtmlRole,
        AnswerHtmlRole,
        VideoLinkRole,
        AttemptRole,  // the stored answer as typed ("" when none)
        AnsweredRole, // the answer is not blank
        HasActivityRole,
        ScoreRole,   // the mark in per cent (0 without an activity)
        CommentRole, // the examiner's comment ("" when none)
    };

    explicit TheoryQuestionListModel(QObject *parent = nullptr);

    // The exam whose questions are the rows (a reset).
    void setExam(std::shared_ptr<TheoryExam> exam);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The marks or answers changed: every row again.
    void refresh();

signals:
    void countChanged();

private:
    std::shared_ptr<TheoryExam> _exam;
};
