/*
 * Serves the cards of one grid to QML as a flat list. setCards replaces the whole list within a
 * model reset, and data() then answers role by role from the stored cards.
 */
#include "performance_card_model.h"

int PerformanceCardModel::rowCount(const QModelIndex &parent) const
{
    // Rows exist under the root only; a card has no children.
    return parent.isValid() ? 0 : int(_cards.size());
}

QVariant PerformanceCardModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(_cards.size()))
        return {};
    const Card &card = _cards[std::size_t(index.row())];
    switch (role) {
    case IdRole:
        return card.id;
    case TitleRole:
        return card.title;
    case IconRole:
        return card.icon;
    case OpenLabelRole:
        return card.openLabel;
    case AttemptsRole:
        return card.attempts;
    case CorrectRole:
        return card.correct;
    case QuestionsRole:
        return card.questions;
    default:
        return {};
    }
}

QHash<int, QByteArray> PerformanceCardModel::roleNames() const
{
    // Delegates bind to these names, so renaming one breaks the QML that reads it.
    return { { IdRole, "cardId" },           { TitleRole, "title" },       { IconRole, "icon" },
             { OpenLabelRole, "openLabel" }, { AttemptsRole, "attempts" }, { CorrectRole, "correct" },
             { QuestionsRole, "questions" } };
}

void PerformanceCardModel::setCards(std::vector<Card> cards)
{
    // Compared before the move overwrites the old list. Five cards replaced by five others reset
    // the model without countChanged.
    const bool countChanges = cards.size() != _cards.size();
    beginResetModel();
    _cards = std::move(cards);
    endResetModel();
    if (countChanges)
        emit countChanged();
}
