#pragma once

#include "core/state/page_controller.h"
#include "model/content/topic.h"
#include "model/page_args/select_practice_topic_arg.h"

#include <QAbstractListModel>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <optional>
#include <vector>

class SelectPracticeTopicController;

// The topics shown on the topic choice (after the search), with whether each is chosen.
class PracticeTopicListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Given by SelectPracticeTopicController")

public:
    enum Role { TopicIdRole = Qt::UserRole + 1, TitleRole, ChosenRole };
    explicit PracticeTopicListModel(SelectPracticeTopicController &owner);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void reset()
    {
        beginResetModel();
        endResetModel();
    }
    void chosenChanged();

private:
    SelectPracticeTopicController &_owner;
};

// "/select-practice-topic-page": the subject's topics (only those linked to the argument's
// class when it has one), a search over all of them, a selection in the order of choosing that
// searches leave alone, and "Continue" to the objective or the theory preparation page with the
// chosen topics.
class SelectPracticeTopicController : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant arg READ argValue WRITE setArg NOTIFY argChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY argChanged)
    Q_PROPERTY(PracticeTopicListModel *topics READ topics CONSTANT)
    Q_PROPERTY(int shownCount READ shownCount NOTIFY stateChanged)
    // The empty list's texts: no topics at all, or none matching the search.
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY stateChanged)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY stateChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
    Q_PROPERTY(QString continueLabel READ continueLabel NOTIFY selectionChanged)

public:
    explicit SelectPracticeTopicController(QObject *parent = nullptr);
    ~SelectPracticeTopicController() override;

    QVariant argValue() const;
    void setArg(const QVariant &value);
    QString subtitle() const;
    PracticeTopicListModel *topics() const { return _model; }
    int shownCount() const { return int(_shown.size()); }
    QString emptyTitle() const;
    QString emptyMessage() const;
    int selectedCount() const { return int(_selection.size()); }
    QString continueLabel() const;

    const std::vector<Topic> &shown() const { return _shown; }
    bool isChosen(qint64 topicId) const { return _selection.contains(topicId); }

    // Every change of the search text: topics whose title holds the text, in lower case.
    Q_INVOKABLE void search(const QString &query);
    Q_INVOKABLE void toggle(int row);
    Q_INVOKABLE void clearSelection();
    // "Continue with k topics".
    Q_INVOKABLE void continueToPractice();

signals:
    void argChanged();
    void stateChanged();
    void selectionChanged();

protected:
    QCoro::Task<void> loadPage() override;
    QString errorTextFor(const std::exception_ptr &) const override;
    bool canLoad() const override { return _arg.has_value(); }

private:
    std::optional<SelectPracticeTopicArg> _arg;
    QString _query;
    std::vector<Topic> _all;
    std::vector<Topic> _shown;
    IdMap<Topic> _selection;
    PracticeTopicListModel *_model;
};
