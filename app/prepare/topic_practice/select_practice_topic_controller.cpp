/*
 * Loads a subject's topics, narrows them by search and collects the chosen ones for the
 * preparation page. loadPage() fills _all, search() derives _shown from it, and the list model
 * keeps no rows of its own but reads _shown and the selection through its owner. A change of
 * _shown is therefore followed by a model reset, a change of the selection by chosenChanged(). The
 * selection is keyed by topic id, apart from both lists, so filtering does not disturb it.
 */
#include "select_practice_topic_controller.h"

#include "content/readers/file_reader.h"
#include "core/routes/router.h"
#include "prepare/prepare_log.h"
#include "prepare/prepare_variant.h"
#include "prepare/prepare_readers.h"
#include "support/async.h"

#include <qcoro/qcorotask.h>

#include <unordered_set>

PracticeTopicListModel::PracticeTopicListModel(SelectPracticeTopicController &owner)
    : QAbstractListModel(&owner)
    , _owner(owner)
{
}

int PracticeTopicListModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(_owner.shown().size());
}

QVariant PracticeTopicListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Topic &topic = _owner.shown()[std::size_t(index.row())];
    switch (role) {
    case TopicIdRole:
        return topic.id;
    case TitleRole:
        return topic.title;
    case ChosenRole:
        return _owner.isChosen(topic.id);
    default:
        return {};
    }
}

QHash<int, QByteArray> PracticeTopicListModel::roleNames() const
{
    return { { TopicIdRole, "topicId" }, { TitleRole, "title" }, { ChosenRole, "chosen" } };
}

void PracticeTopicListModel::chosenChanged()
{
    // An empty list has no last row to name (rowCount() - 1 would be -1). Otherwise all rows are
    // announced, since clearing can change many at once, but only for the chosen role.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), { ChosenRole });
}

SelectPracticeTopicController::SelectPracticeTopicController(QObject *parent)
    : PageController(parent)
    , _model(new PracticeTopicListModel(*this))
{
}

SelectPracticeTopicController::~SelectPracticeTopicController() = default;

QVariant SelectPracticeTopicController::argValue() const
{
    return _arg ? QVariant::fromValue(*_arg) : QVariant();
}

void SelectPracticeTopicController::setArg(const QVariant &value)
{
    // An unsuitable value leaves the former argument and its topics in place. Before the component
    // is complete, a good one is stored without starting a load.
    std::optional<SelectPracticeTopicArg> arg = variantRecord<SelectPracticeTopicArg>(value);
    if (!arg) {
        qCWarning(lcPrepare) << "The topic choice needs a SelectPracticeTopicArg, not" << value.typeName();
        return;
    }
    _arg = std::move(arg);
    emit argChanged();
    if (isComplete())
        reload();
}

QString SelectPracticeTopicController::subtitle() const
{
    return _arg ? QStringLiteral("Topics from ") + _arg->course.course_code : QString();
}

QString SelectPracticeTopicController::emptyTitle() const
{
    // Tests _all, not _shown: an empty _shown with topics in _all means that the search matched
    // nothing.
    return _all.empty() ? QStringLiteral("No topics available") : QStringLiteral("No matching topics");
}

QString SelectPracticeTopicController::emptyMessage() const
{
    return _all.empty() ? QStringLiteral("Topics are not available for this subject yet.")
                        : QStringLiteral("Try a different search term.");
}

QString SelectPracticeTopicController::continueLabel() const
{
    const int chosen = selectedCount();
    if (chosen == 0)
        return QStringLiteral("Select at least one topic");
    // One chosen topic gives "Continue with 1 topic", three give "Continue with 3 topics".
    return QStringLiteral("Continue with %1 topic%2").arg(chosen).arg(chosen == 1 ? QString() : QStringLiteral("s"));
}

QString SelectPracticeTopicController::errorTextFor(const std::exception_ptr &) const
{
    return QStringLiteral("The topics of this subject could not be loaded.");
}

QCoro::Task<void> SelectPracticeTopicController::loadPage()
{
    // Remembers which load this is; compared after the awaits to tell whether a newer one has
    // begun.
    const int request = currentLoad();
    // The argument's values are copied before the first await, as setArg() may replace _arg in the
    // meantime.
    const qint64 examContentId = _arg->examContentId;
    const qint64 courseId = _arg->course.id;
    const std::optional<Classification> classification = _arg->classification;
    std::vector<Topic> topics;
    std::exception_ptr failure;
    try {
        const std::shared_ptr<FileReader> reader = PrepareReaders::make(examContentId);
        topics = co_await guarded(this, reader->getTopics(courseId));
        if (classification) {
            const std::vector<TopicClassification> links =
                co_await guarded(this, reader->listTopicClasses(classification->id));
            // The filter walks the topics, not the links, so the reader's order is kept and a
            // repeated link adds nothing: topics 3, 7, 9 with links 9, 3, 9 leave 3, 9.
            std::unordered_set<qint64> linked;
            for (const TopicClassification &link : links)
                linked.insert(link.topic_id);
            std::vector<Topic> kept;
            for (Topic &topic : topics)
                if (linked.count(topic.id))
                    kept.push_back(std::move(topic));
            topics = std::move(kept);
        }
    } catch (const OwnerGone &) {
        // Passed on at once, because the code after the handlers writes members of the controller.
        throw;
    } catch (const std::exception &error) {
        qCWarning(lcPrepare) << "The topics of subject" << courseId << "could not be read:" << error.what();
        // The failure is kept rather than thrown here, so that the lists can be emptied first;
        // otherwise the topics of an earlier load would stay on show.
        failure = std::current_exception();
        topics.clear();
    }
    // An overtaken load leaves quietly, dropping its topics and its failure alike.
    if (request != currentLoad())
        co_return;
    _all = std::move(topics);
    _query.clear();
    _shown = _all;
    _model->reset();
    emit stateChanged();
    // Thrown only after the emptied state was announced, so the failure still leaves this load as
    // an error.
    if (failure)
        std::rethrow_exception(failure);
}

void SelectPracticeTopicController::search(const QString &query)
{
    // Both sides are lowered, so "ALG" finds "Algebra". Each search starts from _all, which brings
    // topics back when the text gets shorter; an empty text shows them all.
    _query = query.toLower();
    _shown.clear();
    for (const Topic &topic : _all)
        if (_query.isEmpty() || topic.title.toLower().contains(_query))
            _shown.push_back(topic);
    _model->reset();
    emit stateChanged();
}

void SelectPracticeTopicController::toggle(int row)
{
    if (row < 0 || std::size_t(row) >= _shown.size())
        return;
    // The row counts within the filtered list, so it must be looked up in _shown, not _all.
    const Topic &topic = _shown[std::size_t(row)];
    // erase() doubles as the test: if it removed nothing, the topic was not chosen and is added
    // now. A topic chosen again after removal is a new entry.
    if (!_selection.erase(topic.id))
        _selection.insert(topic.id, topic);
    _model->chosenChanged();
    emit selectionChanged();
}

void SelectPracticeTopicController::clearSelection()
{
    _selection.clear();
    _model->chosenChanged();
    emit selectionChanged();
}

void SelectPracticeTopicController::continueToPractice()
{
    if (!_arg || _selection.empty())
        return;
    // The selection goes into a copy, so _arg stays as it was given. An unset isTheory counts as
    // objective, and push keeps this page underneath for going back.
    SelectPracticeTopicArg next = *_arg;
    next.topics = _selection;
    const bool theory = next.isTheory.value_or(false);
    Router::instance().push(theory ? QStringLiteral("/prepare-theory-topic-practice-page")
                                   : QStringLiteral("/prepare-topic-practice-page"),
                            QVariant::fromValue(next));
}
