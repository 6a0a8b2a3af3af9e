/*
 * Bridges one topic's range selection to QML. The ticks live in the selection object; a toggle
 * changes it and then emits selectionChanged, on which bindings read allOn and tiles afresh. The
 * count is fixed at construction, which is why the texts built from it can be constant properties.
 */
#include "topic_question_range_state.h"

#include "core/dialogs/dialog_service.h"
#include "core/util/message_service.h"

TopicQuestionRangeState::TopicQuestionRangeState(Topic topic, Course course, qint64 examContentId, qint64 count,
                                                 bool theory, QObject *parent)
    : QObject(parent)
    , _topic(std::move(topic))
    , _course(std::move(course))
    , _examContentId(examContentId)
    , _theory(theory)
    , _selection(count)
{
}

QString TopicQuestionRangeState::countText() const
{
    return QString::number(_selection.count())
        + (_theory ? QStringLiteral(" theory questions available") : QStringLiteral(" questions available"));
}

QString TopicQuestionRangeState::allLabel() const
{
    return QStringLiteral("Select all 1 - ") + QString::number(_selection.count());
}

QVariantList TopicQuestionRangeState::tiles() const
{
    QVariantList shown;
    // The start is narrowed to int to match what toggleTile takes back from QML.
    for (const TopicRangeSelection::Tile &tile : _selection.tiles())
        shown << QVariantMap { { QStringLiteral("start"), int(tile.start) },
                               { QStringLiteral("label"), tile.label() },
                               { QStringLiteral("ticked"), tile.ticked } };
    return shown;
}

void TopicQuestionRangeState::toggleTile(int start)
{
    _selection.toggleTile(start);
    // Sent even if the start matched no tile; the properties are then simply read again unchanged.
    emit selectionChanged();
}

void TopicQuestionRangeState::toggleAll()
{
    // False means a count of zero or less with the ranges untouched, so no change signal follows.
    if (!_selection.toggleAll()) {
        MessageService::instance().showPage(QStringLiteral("Sorry: There are not questions for this topic yet"));
        return;
    }
    emit selectionChanged();
}

void TopicQuestionRangeState::loadMore()
{
    // Same condition as canLoadMore, repeated because QML can call this directly.
    if (_theory)
        return;
    DialogService::instance().openFor(
        QStringLiteral("qrc:/BrightPath/Prepare/topic_practice/RetrieveTopicQuestionsDialog.qml"),
        { { QStringLiteral("topic"), QVariant::fromValue(_topic) },
          { QStringLiteral("course"), QVariant::fromValue(_course) },
          { QStringLiteral("examContentId"), int(_examContentId) } });
}
