/*
 * Keeps a snapshot of one subject's questions, one tile each, and offers it to views as a list.
 * readTiles builds a whole new snapshot from the controller's exam; refresh compares it with the
 * kept one and signals just the rows that differ, while reset replaces everything. The
 * controller's signals lead to refresh, a new controller or subject index to reset. Both then
 * recount the answered tiles and signal the count only when it has moved.
 */
#include "question_tile_model.h"

#include "exam/course_view/question_panel_texts.h"
#include "exam/questions/option_visual.h"
#include "exam/session/exam_controller.h"
#include "model/exam/exam.h"

QuestionTileModel::QuestionTileModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void QuestionTileModel::setController(ExamController *controller)
{
    if (_controller == controller)
        return;
    // Drops all connections from the old controller to this model, or its signals would go on
    // causing refreshes.
    if (_controller)
        disconnect(_controller, nullptr, this, nullptr);
    _controller = controller;
    if (_controller) {
        // The subject index is read when the signal arrives, so a later setSubjectIndex needs no
        // new connection.
        connect(_controller, &ExamController::subjectChanged, this, [this](int subject) {
            if (subject == _subjectIndex)
                refresh();
        });
        connect(_controller, &ExamController::examChanged, this, &QuestionTileModel::refresh);
    }
    reset();
    emit controllerChanged();
}

void QuestionTileModel::setSubjectIndex(int index)
{
    if (_subjectIndex == index)
        return;
    _subjectIndex = index;
    reset();
    emit subjectIndexChanged();
}

std::vector<QuestionTileModel::Tile> QuestionTileModel::readTiles() const
{
    std::vector<Tile> tiles;
    if (!_controller)
        return tiles;
    Exam &exam = _controller->exam();
    // An index outside the exam's subjects gives no tiles, so the index and the controller may be
    // set in either order.
    if (_subjectIndex < 0 || std::size_t(_subjectIndex) >= exam.exam_courses.size())
        return tiles;
    const ExamCourse &subject = exam.exam_courses[std::size_t(_subjectIndex)];
    if (!subject.questions)
        return tiles;
    const Question *onScreen = _controller->getCurrentQuestion(_subjectIndex);
    const bool review = exam.isReview();
    const bool study = exam.isStudy();
    tiles.reserve(subject.questions->size());
    for (const Question &question : *subject.questions) {
        Tile tile;
        tile.answered = subject.questionAttemptHandler.isAttempted(question);
        // Compared by id, so the match does not depend on both being the same object.
        tile.current = onScreen && onScreen->id == question.id;
        // A tile is correct only if it is also answered.
        tile.correct = tile.answered && subject.questionAttemptHandler.isCorrect(question);
        tile.review = review;
        tile.study = study;
        tiles.push_back(tile);
    }
    return tiles;
}

void QuestionTileModel::refresh()
{
    std::vector<Tile> tiles = readTiles();
    // dataChanged cannot tell views that rows came or went, so a changed count needs a full reset,
    // which also recounts the answered tiles.
    if (tiles.size() != _tiles.size()) {
        reset();
        return;
    }
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        if (tiles[i] == _tiles[i])
            continue;
        // Stored before the signal, as views call data() while handling it.
        _tiles[i] = tiles[i];
        const QModelIndex at = index(int(i));
        emit dataChanged(at, at);
    }
    int answered = 0;
    for (const Tile &tile : _tiles)
        answered += tile.answered ? 1 : 0;
    if (answered != _answeredCount) {
        _answeredCount = answered;
        emit answeredCountChanged();
    }
}

void QuestionTileModel::reset()
{
    beginResetModel();
    // The tiles must change between the begin and end calls, so that views drop their old indexes
    // first.
    _tiles = readTiles();
    endResetModel();
    int answered = 0;
    for (const Tile &tile : _tiles)
        answered += tile.answered ? 1 : 0;
    if (answered != _answeredCount) {
        _answeredCount = answered;
        emit answeredCountChanged();
    }
}

int QuestionTileModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row of this flat list, and rows have no children.
    return parent.isValid() ? 0 : int(_tiles.size());
}

QVariant QuestionTileModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(_tiles.size()))
        return {};
    const Tile &tile = _tiles[std::size_t(index.row())];
    switch (role) {
    case NumberRole:
        return index.row() + 1;
    case AnsweredRole:
        return tile.answered;
    case CurrentRole:
        return tile.current;
    case CorrectRole:
        return tile.correct;
    case ReviewRole:
        return tile.review;
    case MarkerRole:
        // Review wins when both flags are set; with neither, the mode is an empty text.
        return attemptMarkerKind(tile.review      ? QStringLiteral("review")
                                     : tile.study ? QStringLiteral("study")
                                                  : QString(),
                                 tile.answered, tile.correct);
    case AccessibleLabelRole:
        return QuestionPanelTexts::tileLabel(index.row(), tile.current, tile.review, tile.answered, tile.correct);
    default:
        return {};
    }
}

QHash<int, QByteArray> QuestionTileModel::roleNames() const
{
    return { { NumberRole, "number" },   { AnsweredRole, "answered" }, { CurrentRole, "current" },
             { CorrectRole, "correct" }, { ReviewRole, "review" },     { AccessibleLabelRole, "accessibleLabel" },
             { MarkerRole, "marker" } };
}
