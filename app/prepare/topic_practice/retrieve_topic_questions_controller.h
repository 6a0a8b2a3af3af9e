#pragma once

#include "core/state/page_controller.h"
#include "model/content/course.h"
#include "model/content/topic.h"

#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <optional>

// "Get More Questions": asks the content server for a number of questions of one topic and, when
// some arrive, sets up a one-subject exam of them on the external preparation page, above the
// topic choice. The fetch is the dialog's load, started by "Ok" (`loading` while it runs, a
// press meanwhile does nothing). A fetch that brings no questions says so and keeps the dialog
// open with the chosen number.
class RetrieveTopicQuestionsController : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant topic READ topicValue WRITE setTopic NOTIFY inputChanged)
    Q_PROPERTY(QVariant course READ courseValue WRITE setCourse NOTIFY inputChanged)
    // The exam content of the topic page, for a subject that does not name its own.
    Q_PROPERTY(int examContentId READ examContentId WRITE setExamContentId NOTIFY inputChanged)
    Q_PROPERTY(QString topicTitle READ topicTitle NOTIFY inputChanged)
    Q_PROPERTY(int numberOfQuestions READ numberOfQuestions WRITE setNumberOfQuestions NOTIFY numberOfQuestionsChanged)
    // The numbers offered, as drop-down entries {value, label}: 5, 10, 20, 30, 40, 50.
    Q_PROPERTY(QVariantList choices READ choices CONSTANT)

public:
    explicit RetrieveTopicQuestionsController(QObject *parent = nullptr);

    QVariant topicValue() const;
    void setTopic(const QVariant &value);
    QVariant courseValue() const;
    void setCourse(const QVariant &value);
    int examContentId() const { return _examContentId; }
    void setExamContentId(int id);
    QString topicTitle() const { return _topic ? _topic->title : QString(); }
    int numberOfQuestions() const { return _numberOfQuestions; }
    void setNumberOfQuestions(int number);
    static QVariantList choices();

    // "Ok".
    Q_INVOKABLE void getQuestions();

signals:
    void inputChanged();
    void numberOfQuestionsChanged();
    // The exam is set up: the dialog closes.
    void done();

protected:
    QCoro::Task<void> loadPage() override;
    bool canLoad() const override { return _started && _topic && _course; }

private:
    std::optional<Topic> _topic;
    std::optional<Course> _course;
    int _examContentId = 0;
    int _numberOfQuestions = 20;
    // Whether "Ok" was pressed: only then is there anything to fetch.
    bool _started = false;
};
