#pragma once

#include "model/content/course.h"
#include "model/enums/page_enums.h"

#include <QString>
#include <qcoro/qcorofwd.h>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

struct QuestionSearchResult;

// Stops a search that is no longer wanted: the scan looks at it between questions and ends early.
class SearchCancelToken
{
public:
    SearchCancelToken()
        : _flag(std::make_shared<std::atomic<bool>>(false))
    {
    }
    void cancel() const { _flag->store(true); }
    bool cancelled() const { return _flag->load(); }

private:
    std::shared_ptr<std::atomic<bool>> _flag;
};

// The keyword search over one exam content's installed questions (question, options and
// explanation) or study notes (topic title, description and note). No index: the hits are those of
// a linear scan, subject after subject in the reader's order, then paper after paper (or topic
// after topic), at most maxResults, the scan ending at the last one.
//
// The content is read through the exam content's reader the first time a subject is scanned, and
// its searchable texts (without markup, case-folded) are kept for the service's life, so later
// queries neither decipher nor parse again; they are dropped when content is extracted or imported
// (ContentFiles::contentChanged). Building the texts and scanning run on worker threads.
class QuestionSearchService
{
public:
    static constexpr int maxResults = 60;

    explicit QuestionSearchService(qint64 examContentId);
    ~QuestionSearchService();

    qint64 examContentId() const;

    // The exam content's subjects as the reader lists them.
    QCoro::Task<std::vector<Course>> listCourses() const;

    // The hits of the trimmed query (nothing for fewer than 2 characters) in the given subject, or
    // in every subject when none is given. A cancelled search ends early with what it found.
    QCoro::Task<std::vector<QuestionSearchResult>> search(QuestionSearchContentType contentType,
                                                          std::optional<Course> course, QString query,
                                                          SearchCancelToken token = {}) const;

    struct State;

private:
    std::shared_ptr<State> _state;
};
