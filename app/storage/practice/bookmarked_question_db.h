#pragma once

#include "model/practice/bookmarked_question.h"
#include "model/server/res.h"

#include <qcoro/qcorofwd.h>

#include <optional>
#include <vector>

// The active learner's bookmarked questions (table bookmarked_question), at most one per
// learner and question whatever the exam content. Keeps no state.
class BookmarkedQuestionDb
{
public:
    // Inserts the bookmark unless the learner already has one for the question (look-up and
    // insert are one transaction). Both outcomes are a success, with their own message.
    QCoro::Task<Res<>> create(BookmarkedQuestion bookmark) const;
    // The newest bookmarks of the active package's exam contents; empty while no package is active.
    QCoro::Task<std::vector<BookmarkedQuestion>> fetchAll(int limit = 100) const;
    // The learner's bookmark of the question in any exam content, or none.
    QCoro::Task<std::optional<BookmarkedQuestion>> fetchByQuestionId(qint64 questionId) const;
    // Deletes the learner's bookmark with that id; "Operation failed" when there is none.
    QCoro::Task<Res<>> deleteById(qint64 id) const;
};
