/*
 * Runs the study coach chat: it keeps the lines the page shows, hands an accepted question to the
 * engine and turns a chosen card into navigation. send() appends the learner's line and starts
 * answer(), which waits for the engine and then appends the reply with its cards; _responding
 * stays set in between, so a second question is refused. A card comes back as a row and an index,
 * is looked up in the model, and its type picks the page. The payload's ids choose the exam
 * content, course and topic. The bubble, scroll and rich text helpers at the end hold no state.
 */
#include "study_coach_screen_controller.h"

#include "study_coach_engine.h"
#include "../progress_log.h"

#include "content/readers/file_reader.h"
#include "core/routes/router.h"
#include "core/util/message_service.h"
#include "model/packages/package.h"
#include "model/page_args/select_practice_topic_arg.h"
#include "model/record_helpers.h"
#include "prepare/practice_type/select_practice_type_param.h"
#include "support/async.h"

#include <qcoro/qcorotask.h>

#include <cmath>

namespace {

QString coachIconOf(StudyCoachSuggestionType type)
{
    // The enumerators are all listed and there is no default label, so a compiler that checks enum
    // switches can report a type added without an icon. The return after the switch serves a value
    // outside the enum.
    switch (type) {
    case StudyCoachSuggestionType::openSubject:
    case StudyCoachSuggestionType::openTopic:
    case StudyCoachSuggestionType::startPractice:
        return QStringLiteral("play_circle");
    case StudyCoachSuggestionType::reviewFailedQuestions:
        return QStringLiteral("error_outline");
    case StudyCoachSuggestionType::viewBookmarks:
        return QStringLiteral("bookmark_border");
    case StudyCoachSuggestionType::takeMockExam:
        return QStringLiteral("assignment");
    case StudyCoachSuggestionType::viewResults:
        return QStringLiteral("bar_chart");
    case StudyCoachSuggestionType::continueStudyPlan:
        return QStringLiteral("today");
    }
    return QStringLiteral("play_circle");
}

// A whole number held by the payload value (as C++ or QML hands it over), or none.
std::optional<qint64> coachWholeNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toLongLong();
    // Numbers that pass through QML can arrive as doubles, so 12.0 counts as 12, while 12.5, NaN
    // and infinity give none.
    case QMetaType::Double: {
        const double number = value.toDouble();
        if (std::isfinite(number) && number == std::trunc(number))
            return qint64(number);
        return std::nullopt;
    }
    // Text such as "12" ends here, as does the invalid QVariant of a missing key or of an
    // examContentId without a value, so callers see them alike as no id.
    default:
        return std::nullopt;
    }
}

}

// The constructor copies this into the first message, so a controller must not be built while
// static objects of other files are still being initialised.
const QString StudyCoachScreenController::welcomeText =
    QStringLiteral("Hi, I am your Study Coach.\n\nI work offline and can help you revise weak topics, review failed "
                   "questions, explain "
                   "answers, and plan what to study next.\n\nWhat would you like to do?");

int StudyCoachMessageModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is itself a row, and rows have no children.
    return parent.isValid() ? 0 : int(_messages.size());
}

QVariant StudyCoachMessageModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    const StudyCoachMessage &message = at(index.row());
    switch (role) {
    case IdRole:
        return message.id;
    case RoleRole:
        return message.role == StudyCoachMessageRole::coach ? QStringLiteral("coach") : QStringLiteral("student");
    case TextRole:
        return message.text;
    case RichTextRole:
        return StudyCoachScreenController::formatRichText(message.text);
    // The payload is left out of the map. A card's position in this list is the index that
    // openSuggestion(row, index) looks up, so the order must stay that of message.suggestions.
    case SuggestionsRole: {
        QVariantList cards;
        for (const StudyCoachSuggestion &suggestion : message.suggestions) {
            cards << QVariantMap { { QStringLiteral("title"), suggestion.title },
                                   { QStringLiteral("subtitle"), suggestion.subtitle },
                                   { QStringLiteral("type"), studyCoachSuggestionTypeName(suggestion.type) },
                                   { QStringLiteral("icon"), coachIconOf(suggestion.type) } };
        }
        return cards;
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> StudyCoachMessageModel::roleNames() const
{
    return { { IdRole, "messageId" },
             { RoleRole, "role" },
             { TextRole, "text" },
             { RichTextRole, "richText" },
             { SuggestionsRole, "suggestions" } };
}

void StudyCoachMessageModel::append(StudyCoachMessage message)
{
    // The new row is announced before the vector grows, as the model protocol demands. Both bounds
    // are the old count: with 3 messages the new row is 3.
    beginInsertRows({}, count(), count());
    _messages.push_back(std::move(message));
    endInsertRows();
}

StudyCoachScreenController::StudyCoachScreenController(QObject *parent)
    : QObject(parent)
    , _messages(new StudyCoachMessageModel(this))
    , _engine(std::make_shared<StudyCoachEngine>())
{
    _messages->append({ ::generateReference(), StudyCoachMessageRole::coach, welcomeText, {} });
}

StudyCoachScreenController::~StudyCoachScreenController() = default;

QStringList StudyCoachScreenController::quickActions() const
{
    return { QStringLiteral("What should I study today?"),
             QStringLiteral("Show my weak topics"),
             QStringLiteral("Review failed questions"),
             QStringLiteral("Explain a question"),
             QStringLiteral("Show bookmarks"),
             QStringLiteral("Create study plan"),
             QStringLiteral("Check readiness") };
}

bool StudyCoachScreenController::send(const QString &text)
{
    const QString question = text.trimmed();
    if (question.isEmpty() || _responding)
        return false;
    // The question is in the list and _responding is set before the answer starts, so a reply that
    // comes without any wait still lands below its question.
    _messages->append({ ::generateReference(), StudyCoachMessageRole::student, question, {} });
    setResponding(true);
    emit messageAdded();
    spawn(answer(question));
    return true;
}

// Takes the text by value, because the coroutine can still be suspended after the caller's string
// has gone.
QCoro::Task<void> StudyCoachScreenController::answer(QString text)
{
    // The running answer shares the engine, so it stays whole when the page goes meanwhile.
    const std::shared_ptr<StudyCoachEngine> engine = _engine;
    StudyCoachResponse response = co_await guarded(this, engine->respond(std::move(text)));
    setResponding(false);
    _messages->append(
        { ::generateReference(), StudyCoachMessageRole::coach, response.text, std::move(response.suggestions) });
    emit messageAdded();
}

void StudyCoachScreenController::setResponding(bool responding)
{
    // Setting the value it already has emits nothing, so listeners run only on a real change.
    if (_responding == responding)
        return;
    _responding = responding;
    emit respondingChanged();
}

void StudyCoachScreenController::openSuggestion(int row, int index)
{
    // Both positions come from the page and are checked here, since at() and the suggestion lookup
    // index their vectors without a check.
    if (row < 0 || row >= _messages->count())
        return;
    const StudyCoachMessage &message = _messages->at(row);
    if (index < 0 || std::size_t(index) >= message.suggestions.size())
        return;
    openSuggestion(message.suggestions[std::size_t(index)]);
}

void StudyCoachScreenController::openSuggestion(const StudyCoachSuggestion &suggestion)
{
    Router *router = &Router::instance();
    switch (suggestion.type) {
    case StudyCoachSuggestionType::openSubject:
    case StudyCoachSuggestionType::startPractice:
    case StudyCoachSuggestionType::takeMockExam:
        openPracticeHome(suggestion.payload);
        return;
    case StudyCoachSuggestionType::openTopic:
        // The coroutine gets its own copy of the payload. The suggestion lies inside the message
        // vector, which may reallocate if a line is appended while the reads are still waiting.
        spawn(openTopicPractice(suggestion.payload));
        return;
    case StudyCoachSuggestionType::reviewFailedQuestions:
    case StudyCoachSuggestionType::viewResults:
        router->push(QStringLiteral("/list-saved-result-page"));
        return;
    case StudyCoachSuggestionType::viewBookmarks:
        router->push(QStringLiteral("/list-bookmarked-questions-page"));
        return;
    case StudyCoachSuggestionType::continueStudyPlan:
        router->push(QStringLiteral("/study-plan-onboarding"));
        return;
    }
}

void StudyCoachScreenController::openPracticeHome(const QVariantMap &payload)
{
    std::optional<qint64> examContentId = coachWholeNumber(payload.value(QStringLiteral("examContentId")));
    // Cards built with an empty payload land here and get the first exam content in the active
    // package's order. With no package, or one without exam contents, the learner sees kNoPackage
    // and no page opens.
    if (!examContentId) {
        const std::shared_ptr<Package> package = FileReader::activePackage();
        const std::vector<ExamContent> ordered = package ? package->orderedExamContents() : std::vector<ExamContent> {};
        if (ordered.empty()) {
            MessageService::instance().showPage(kNoPackage);
            return;
        }
        examContentId = ordered.front().id;
    }
    SelectPracticeTypeParam param;
    param.isTheory = false;
    param.examContentId = *examContentId;
    Router::instance().push(QStringLiteral("/select-practice-type-page"), QVariant::fromValue(param));
}

QCoro::Task<void> StudyCoachScreenController::openTopicPractice(QVariantMap payload)
{
    const std::optional<qint64> examContentId = coachWholeNumber(payload.value(QStringLiteral("examContentId")));
    const std::optional<qint64> courseId = coachWholeNumber(payload.value(QStringLiteral("courseId")));
    const std::optional<qint64> topicId = coachWholeNumber(payload.value(QStringLiteral("topicId")));
    // The topic page needs all three ids. If one is missing, the practice type page opens instead,
    // still using the payload's examContentId when that one is present.
    if (!examContentId || !courseId || !topicId) {
        openPracticeHome(payload);
        co_return;
    }
    std::optional<Course> course;
    std::optional<Topic> topic;
    const std::shared_ptr<FileReader> reader(FileReader::make(*examContentId));
    try {
        course = co_await guarded(this, reader->getCourse(*courseId));
        if (course)
            topic = co_await guarded(this, reader->getTopic(*courseId, *topicId));
    } catch (const OwnerGone &) {
        // Rethrown ahead of the general handler, so it is not taken for a failed read and neither
        // the message nor the navigation below runs.
        throw;
    } catch (const std::exception &error) {
        // A failed read is logged and then ends in the same message as a course or topic that was
        // not found.
        qCWarning(lcProgress).noquote() << "The study coach could not read the topic behind a card:" << error.what();
        course.reset();
    }
    if (!course || !topic) {
        MessageService::instance().showPage(kTopicMissing);
        co_return;
    }
    SelectPracticeTopicArg arg(*examContentId, *course);
    arg.addTopic(*topic);
    Router::instance().push(QStringLiteral("/prepare-topic-practice-page"), QVariant::fromValue(arg));
}

double StudyCoachScreenController::coachBubbleWidth(double windowWidth)
{
    return windowWidth < 600 ? windowWidth * 0.9 : 680;
}

double StudyCoachScreenController::studentBubbleWidth(double windowWidth)
{
    return windowWidth < 600 ? windowWidth * 0.86 : 620;
}

bool StudyCoachScreenController::followsEnd(double contentY, double contentHeight, double viewHeight)
{
    // Content shorter than the view has its end at 0. With content 2000 and view 800 the end is
    // 1200, so a contentY of 700 still follows and 699 does not.
    const double end = std::max(0.0, contentHeight - viewHeight);
    return end - contentY <= 500;
}

QString StudyCoachScreenController::formatRichText(const QString &text)
{
    // Pieces at odd positions lie between a "**" pair: "a **b** c" gives "a ", "b" and " c", and
    // only "b" is bold.
    const QStringList pieces = text.split(QStringLiteral("**"));
    QString html;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // Escaping comes before the tags are added; done afterwards, it would turn the line breaks
        // and spans into visible text.
        QString piece = pieces[i].toHtmlEscaped();
        piece.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        // Text that starts with "**" has an empty first piece. It adds no span but keeps its
        // position, so the next piece is still odd and bold.
        if (piece.isEmpty())
            continue;
        if (i % 2 == 1)
            html += QStringLiteral("<span style=\"font-weight:700\">") + piece + QStringLiteral("</span>");
        else
            html += QStringLiteral("<span style=\"font-weight:400\">") + piece + QStringLiteral("</span>");
    }
    return html;
}
