#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <vector>

// The cards of one grid on the performance pages (a subject or a topic each): the id, the title,
// the icon, what a tap opens, and the tally. The card works out its own figures from the tally.
class PerformanceCardModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the performance page controllers")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    struct Card
    {
        qint64 id = 0;
        QString title;
        QString icon;
        QString openLabel;
        qint64 attempts = 0;
        qint64 correct = 0;
        qint64 questions = 0;
    };
    enum Role {
        IdRole = Qt::UserRole + 1,
        TitleRole,
        IconRole,
        OpenLabelRole,
        AttemptsRole,
        CorrectRole,
        QuestionsRole
    };

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setCards(std::vector<Card> cards);
    const std::vector<Card> &cards() const { return _cards; }
    int count() const { return int(_cards.size()); }

signals:
    void countChanged();

private:
    std::vector<Card> _cards;
};
