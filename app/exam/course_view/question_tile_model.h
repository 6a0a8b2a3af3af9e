#pragma once

#include "exam/session/exam_controller.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <vector>

// The numbered tiles of one subject's question panel: one row per question with whether it is
// answered, on screen and (in review) right. It follows the controller: a page turn or an answer
// in its subject changes only the rows whose state changed (the old and the new current tile).
class QuestionTileModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ExamController *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(int subjectIndex READ subjectIndex WRITE setSubjectIndex NOTIFY subjectIndexChanged)
    Q_PROPERTY(int answeredCount READ answeredCount NOTIFY answeredCountChanged)

public:
    enum Role {
        NumberRole = Qt::UserRole + 1,
        AnsweredRole,
        CurrentRole,
        CorrectRole,
        ReviewRole,
        AccessibleLabelRole,
        MarkerRole
    };

    explicit QuestionTileModel(QObject *parent = nullptr);

    ExamController *controller() const { return _controller; }
    void setController(ExamController *controller);
    int subjectIndex() const { return _subjectIndex; }
    void setSubjectIndex(int index);
    // The subject's answered questions.
    int answeredCount() const { return _answeredCount; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void controllerChanged();
    void subjectIndexChanged();
    void answeredCountChanged();

private:
    struct Tile
    {
        bool answered = false;
        bool current = false;
        bool correct = false;
        bool review = false;
        bool study = false;
        bool operator==(const Tile &) const = default;
    };
    std::vector<Tile> readTiles() const;
    // Reads the subject again and signals the rows that changed.
    void refresh();
    void reset();

    QPointer<ExamController> _controller;
    int _subjectIndex = 0;
    int _answeredCount = 0;
    std::vector<Tile> _tiles;
};
