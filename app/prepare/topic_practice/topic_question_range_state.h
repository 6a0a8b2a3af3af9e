#pragma once

#include "topic_range_selection.h"

#include "model/content/course.h"
#include "model/content/topic.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// One topic's card on a topic-practice page: how many questions were loaded, the all tile and the
// tiles of ten, over the topic's ticked ranges. The page controller owns it and gathers from its
// ranges.
class TopicQuestionRangeState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the topic-practice page's controller")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(int count READ count CONSTANT)
    // "25 questions available" ("25 theory questions available" on the theory page).
    Q_PROPERTY(QString countText READ countText CONSTANT)
    // "Select all 1 - 25".
    Q_PROPERTY(QString allLabel READ allLabel CONSTANT)
    Q_PROPERTY(bool allOn READ allOn NOTIFY selectionChanged)
    // {start, label, ticked} per tile of ten.
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY selectionChanged)
    // Whether the card offers "Load more questions" (objective questions only).
    Q_PROPERTY(bool canLoadMore READ canLoadMore CONSTANT)

public:
    TopicQuestionRangeState(Topic topic, Course course, qint64 examContentId, qint64 count, bool theory,
                            QObject *parent = nullptr);

    QString title() const { return _topic.title; }
    int count() const { return int(_selection.count()); }
    QString countText() const;
    QString allLabel() const;
    bool allOn() const { return _selection.allOn(); }
    QVariantList tiles() const;
    bool canLoadMore() const { return !_theory; }
    const Topic &topic() const { return _topic; }
    const std::vector<QuestionRange> &ranges() const { return _selection.ranges(); }

    Q_INVOKABLE void toggleTile(int start);
    // With no questions: "Sorry: There are not questions for this topic yet".
    Q_INVOKABLE void toggleAll();
    // "Load more questions": the server's questions of this topic, in a dialog.
    Q_INVOKABLE void loadMore();

signals:
    void selectionChanged();

private:
    Topic _topic;
    Course _course;
    qint64 _examContentId;
    bool _theory;
    TopicRangeSelection _selection;
};
