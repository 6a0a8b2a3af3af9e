#pragma once

#include <QAbstractListModel>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <memory>
#include <optional>
#include <vector>

#include "core/state/page_controller.h"
#include "model/content/course.h"
#include "model/page_args/question_search_result.h"
#include "question_search_service.h"

class Timer;

// The hits on screen, one row each: kind ("question" or "topic"), title, subtitle, snippet.
class SearchResultModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Given by QuestionSearchController")

public:
    enum Role { KindRole = Qt::UserRole + 1, TitleRole, SubtitleRole, SnippetRole };

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setResults(std::vector<QuestionSearchResult> results);
    const std::vector<QuestionSearchResult> &results() const;

private:
    std::vector<QuestionSearchResult> _results;
};

// The state of "/question-search-page" (route argument: the ExamContent searched). Typing waits for
// a pause of 450 ms (one pending timer of the TimerFactory) before it searches; a change of the
// content type or subject, and "Try again", search at once. An answer for a query that is no
// longer the current one is dropped, and the search it belongs to is cancelled as soon as a newer
// one starts. The old hits stay on screen while a new search runs. The page's load lists the
// subjects (`loading`, `errorText`, retry()); a search is a state of its own beside it.
class QuestionSearchController : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant examContent READ examContent WRITE setExamContent NOTIFY examContentChanged)
    Q_PROPERTY(QString examName READ examName NOTIFY examContentChanged)
    // "All subjects", then each subject by its title (else its code).
    Q_PROPERTY(QStringList courseNames READ courseNames NOTIFY stateChanged)
    Q_PROPERTY(int courseIndex READ courseIndex WRITE setCourseIndex NOTIFY stateChanged)
    // 0: past questions, 1: study materials.
    Q_PROPERTY(int contentType READ contentType WRITE setContentType NOTIFY stateChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY stateChanged)
    Q_PROPERTY(bool typing READ typing NOTIFY stateChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY stateChanged)
    Q_PROPERTY(QString searchError READ searchError NOTIFY stateChanged)
    Q_PROPERTY(SearchResultModel *results READ results CONSTANT)
    Q_PROPERTY(int resultCount READ resultCount NOTIFY stateChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY stateChanged)
    // What the area below the status line shows: "prompt", "loading", "error", "empty" or "list".
    Q_PROPERTY(QString body READ body NOTIFY stateChanged)

public:
    static constexpr int debounceMs = 450;

    explicit QuestionSearchController(QObject *parent = nullptr);
    ~QuestionSearchController() override;

    QVariant examContent() const { return _examContent; }
    void setExamContent(const QVariant &examContent);
    QString examName() const { return _examName; }
    QStringList courseNames() const;
    int courseIndex() const { return _courseIndex; }
    void setCourseIndex(int index);
    int contentType() const { return _contentType; }
    void setContentType(int type);
    QString query() const { return _query; }
    // Every change of the text field.
    void setQuery(const QString &text);
    bool typing() const { return _typing; }
    bool searching() const { return _searching; }
    QString searchError() const { return _searchError; }
    SearchResultModel *results() const { return _results; }
    int resultCount() const { return _results->rowCount(); }
    QString statusText() const;
    QString body() const;

    // Searches now with the current query (nothing for fewer than 2 characters).
    Q_INVOKABLE void refreshSearch();
    // Opens a hit: the question page, or the topic's study note.
    Q_INVOKABLE void openResult(int row);
    // The snippet as rich text with the query marked in the given colours.
    Q_INVOKABLE QString highlighted(const QString &snippet, const QString &color, const QString &background) const;

    QuestionSearchService *service() const { return _service.get(); }
    const std::vector<Course> &courses() const { return _courses; }

    void componentComplete() override;

    static const QString searchFailedText;
    static const QString prepareFailedText;

signals:
    void examContentChanged();
    void stateChanged();
    // A search answered and its hits are on screen (tests wait for it).
    void searchFinished();

protected:
    // The subjects of the exam content.
    QCoro::Task<void> loadPage() override;
    QString errorTextFor(const std::exception_ptr &failure) const override;
    bool canLoad() const override { return _service != nullptr; }

private:
    QCoro::Task<void> runSearch(QString query);
    void startSearch();

    QVariant _examContent;
    qint64 _examContentId = 0;
    QString _examName;
    std::unique_ptr<QuestionSearchService> _service;
    std::vector<Course> _courses;
    int _courseIndex = 0;
    int _contentType = 0;
    QString _query;
    bool _typing = false;
    bool _searching = false;
    QString _searchError;
    SearchResultModel *_results;
    Timer *_timer = nullptr;
    std::optional<SearchCancelToken> _running;
};
