#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <memory>

struct QuestionSearchResult;

// "/search-question-preview-page" (a QuestionSearchResult of a question): the question read-only,
// with "Bookmark" (stored once per learner and question) and "Report question".
class SearchQuestionPreviewController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant result READ result WRITE setResult NOTIFY resultChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY resultChanged)
    // What the read-only question view shows: a Course, a CourseSession and a Question.
    Q_PROPERTY(QVariant course READ course NOTIFY resultChanged)
    Q_PROPERTY(QVariant paper READ paper NOTIFY resultChanged)
    Q_PROPERTY(QVariant question READ question NOTIFY resultChanged)
    // The exam content of the question's images.
    Q_PROPERTY(double examContentId READ examContentId NOTIFY resultChanged)

public:
    explicit SearchQuestionPreviewController(QObject *parent = nullptr);
    ~SearchQuestionPreviewController() override;

    QVariant result() const;
    void setResult(const QVariant &result);
    QString subtitle() const;
    QVariant course() const;
    QVariant paper() const;
    QVariant question() const;
    double examContentId() const;

    // Stores the bookmark and shows the store's message.
    Q_INVOKABLE void bookmark();
    QCoro::Task<void> bookmarkNow();
    // Opens the error report for the question.
    Q_INVOKABLE void report();

signals:
    void resultChanged();
    void bookmarked(const QString &message);

private:
    std::shared_ptr<QuestionSearchResult> _result;
};
