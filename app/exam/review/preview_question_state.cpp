/*
 * Derives everything the preview of one question displays from three records and a fallback
 * content id. Each setter stores its input, emits inputChanged and calls refresh(), which
 * recomputes all derived values from scratch and emits changed once. The inputs may therefore
 * arrive in any order, and the display is consistent after each of them. The image rule is the one
 * derived object kept from one refresh to the next.
 */
#include "preview_question_state.h"

#include "exam/questions/question_image_rule.h"
#include "model/content/course.h"
#include "model/content/course_session.h"
#include "model/content/question.h"

#include <QVariantMap>

namespace {

template <typename T>
const T *recordIn(const QVariant &value)
{
    // An exact type match is required, so an empty QVariant or one of another type gives null. The
    // pointer leads into the QVariant and is valid only while that value is unchanged.
    return value.metaType() == QMetaType::fromType<T>() ? static_cast<const T *>(value.constData()) : nullptr;
}

}

PreviewQuestionState::PreviewQuestionState(QObject *parent)
    : QObject(parent)
{
}

PreviewQuestionState::~PreviewQuestionState() = default;

void PreviewQuestionState::setCourse(const QVariant &course)
{
    _course = course;
    // Emitted before refresh(), so a handler of this signal still sees the old derived values;
    // those that depend on them should listen to changed.
    emit inputChanged();
    refresh();
}

void PreviewQuestionState::setPaper(const QVariant &paper)
{
    _paper = paper;
    emit inputChanged();
    refresh();
}

void PreviewQuestionState::setQuestion(const QVariant &question)
{
    _question = question;
    emit inputChanged();
    refresh();
}

void PreviewQuestionState::setFallbackExamContentId(qint64 id)
{
    // An unchanged id ends here, which spares a needless rebuild of the option list and a second
    // round of signals.
    if (_fallbackExamContentId == id)
        return;
    _fallbackExamContentId = id;
    emit inputChanged();
    refresh();
}

std::vector<std::pair<QString, QString>> PreviewQuestionState::optionPairs(const Question &question)
{
    std::vector<std::pair<QString, QString>> pairs {
        { QStringLiteral("A"), question.option_a },
        { QStringLiteral("B"), question.option_b },
        { QStringLiteral("C"), question.option_c },
        { QStringLiteral("D"), question.option_d },
    };
    if (question.option_e && !question.option_e->isEmpty())
        pairs.emplace_back(QStringLiteral("E"), *question.option_e);
    return pairs;
}

bool PreviewQuestionState::isCorrect(const Question &question, const QString &letter)
{
    // A stored key of " b " becomes "B" and matches the letter B. The letter itself is not
    // normalised, so callers must pass it in upper case, as optionPairs() supplies it. An empty
    // key matches no option.
    return question.answer.trimmed().toUpper() == letter;
}

void PreviewQuestionState::refresh()
{
    const Course *course = recordIn<Course>(_course);
    const CourseSession *paper = recordIn<CourseSession>(_paper);
    const Question *question = recordIn<Question>(_question);

    _valid = question != nullptr;
    _headerText =
        (course ? course->course_code : QString()) + QStringLiteral(" - ") + (paper ? paper->session : QString());
    _numberText = question ? QStringLiteral("Question ") + QString::number(question->question_no) : QString();
    _questionHtml = question ? question->question : QString();
    // The options are appended below, so without this the rows of the previous question would
    // remain. Clearing the other fields also covers the case of no question.
    _options.clear();
    _answerText.clear();
    _answerAccessibleName.clear();
    _hasExplanation = false;
    _explanationHtml.clear();
    if (question) {
        for (const auto &[letter, html] : optionPairs(*question)) {
            const bool correct = isCorrect(*question, letter);
            _options.append(QVariantMap {
                { QStringLiteral("letter"), letter },
                { QStringLiteral("html"), html },
                { QStringLiteral("correct"), correct },
                { QStringLiteral("accessibleName"),
                  QStringLiteral("Option ") + letter + (correct ? QStringLiteral(", correct answer") : QString()) },
            });
        }
        // Shows the key unnormalised, unlike the comparison in isCorrect().
        _answerText = QStringLiteral("Correct answer: ") + question->answer;
        _answerAccessibleName = QStringLiteral("Correct answer ") + question->answer;
        const QString meta = question->answer_meta.value_or(QString());
        // Text made only of blanks counts as no explanation; otherwise the text is passed on
        // untrimmed.
        _hasExplanation = !meta.trimmed().isEmpty();
        _explanationHtml = _hasExplanation ? meta : QString();
    }

    // Content images: the paper's key in the course's exam content (or the fallback's).
    const qint64 examContentId = course && course->exam_content_id ? *course->exam_content_id : _fallbackExamContentId;
    // The question's own paper id wins, then that of the paper input, then 0 when neither is set.
    const qint64 sessionId = question ? question->course_session_id : (paper ? paper->id : 0);
    auto *rule = qobject_cast<QuestionImageRule *>(_imageRule.data());
    // The rule is replaced only when one of its two ids changes. If a paper with id 7 is set first
    // and then a question of paper 7, the second refresh keeps the same object, provided the
    // content id is also the same.
    if (!rule || rule->examContentId() != examContentId || rule->courseSessionId() != sessionId) {
        // Deleted later and not at once, because QML may use the old rule until changed is emitted
        // below.
        if (_imageRule)
            _imageRule->deleteLater();
        _imageRule = new QuestionImageRule(examContentId, sessionId, this);
    }
    emit changed();
}
