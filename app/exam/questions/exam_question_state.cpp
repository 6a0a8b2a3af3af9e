/*
 * Turns one question of a running exam into the values its views bind to. Setters and the
 * controller's signals lead to refresh(), which finds the subject through subject(), works out the
 * position, rows, marker, texts and explanation, and signals by group what differs from the stored
 * fields. Nothing is computed until componentComplete() when the object is made in QML. Option
 * rows go to the model as plain strings built from the enums of optionVisual(). Once a valid
 * position is reached, the neighbouring questions' texts are handed to HtmlDisplayController, and
 * answers travel the other way, through choose() to the controller.
 */
#include "exam_question_state.h"

#include "content/display/html_display_controller.h"
#include "exam/course_view/question_panel_texts.h"
#include "exam/questions/option_visual.h"
#include "exam/questions/question_image_rule.h"
#include "exam/session/exam_controller.h"
#include "model/exam/exam.h"
#include "model/page_args/my_duration.h"

namespace {

// The enum reaches QML as a string, so these names have to stay in step with the ones listed
// beside the model's roles.
QString borderName(OptionBorder border)
{
    switch (border) {
    case OptionBorder::primary:
        return QStringLiteral("primary");
    case OptionBorder::success:
        return QStringLiteral("success");
    case OptionBorder::danger:
        return QStringLiteral("danger");
    // Neutral leaves the switch instead of a default label, so a compiler can still warn when a
    // new enumerator has no case.
    case OptionBorder::neutral:
        break;
    }
    return QStringLiteral("neutral");
}

QString iconName(OptionIcon icon)
{
    switch (icon) {
    case OptionIcon::chosen:
        return QStringLiteral("chosen");
    case OptionIcon::answer:
        return QStringLiteral("answer");
    case OptionIcon::wrongChoice:
        return QStringLiteral("wrongChoice");
    case OptionIcon::none:
        break;
    }
    return QStringLiteral("none");
}

QString tintName(OptionTint tint)
{
    switch (tint) {
    case OptionTint::correct:
        return QStringLiteral("correct");
    case OptionTint::wrong:
        return QStringLiteral("wrong");
    case OptionTint::none:
        break;
    }
    return QStringLiteral("none");
}

// The explanation block of a question, with the title of its topic among the subject's topics.
QString explanationOf(const Question &question, const ExamCourse &course)
{
    // Stays empty when the question has no topic, the course has no topic list or the id is not in
    // it; explanationBlock() then leaves the topic line out.
    QString topicTitle;
    if (question.topic_id && course.course.topics) {
        for (const Topic &topic : *course.course.topics) {
            if (topic.id == *question.topic_id) {
                topicTitle = topic.title;
                break;
            }
        }
    }
    return ExamQuestionState::explanationBlock(question.answer_meta.value_or(QString()), question.answer, topicTitle);
}

// The fragments the question views show for a question.
QStringList examQuestionHtmls(const Question &question, const ExamCourse &course, const Exam &exam)
{
    // An absent option E adds an empty string. The explanation depends here on the display option
    // alone, not on an answer as in refresh(), so in study mode its text is prepared before the
    // learner's answer uncovers it.
    QStringList htmls { question.getInstruction(course.course_session),
                        question.getPassage(course.course_session),
                        question.question,
                        question.option_a,
                        question.option_b,
                        question.option_c,
                        question.option_d,
                        question.option_e.value_or(QString()) };
    if (exam.examProperty.showExplanation && question.answer_meta)
        htmls << explanationOf(question, course);
    return htmls;
}

// Assigns and reports whether the value changed.
template <typename T>
bool assign(T &field, const T &value)
{
    // The comparison is what keeps an unchanged value from being signalled and its bindings from
    // running again.
    if (field == value)
        return false;
    field = value;
    return true;
}

}

int OptionRowModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant OptionRowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(_rows.size()))
        return {};
    const Row &row = _rows[std::size_t(index.row())];
    switch (role) {
    case LetterRole:
        return row.letter;
    case HtmlRole:
        return row.html;
    case BadgeChosenRole:
        return row.badgeChosen;
    case BorderRole:
        return row.border;
    case BorderWidthRole:
        return row.borderWidth;
    case IconRole:
        return row.icon;
    case TintRole:
        return row.tint;
    case TappableRole:
        return row.tappable;
    case ChosenRole:
        return row.chosen;
    case AccessibleNameRole:
        return row.accessibleName;
    default:
        return {};
    }
}

QHash<int, QByteArray> OptionRowModel::roleNames() const
{
    // Delegates bind to these names, so renaming one breaks the QML that uses it. The border is
    // published as borderKind, not under its field name.
    return { { LetterRole, "letter" },
             { HtmlRole, "html" },
             { BadgeChosenRole, "badgeChosen" },
             { BorderRole, "borderKind" },
             { BorderWidthRole, "borderWidth" },
             { IconRole, "icon" },
             { TintRole, "tint" },
             { TappableRole, "tappable" },
             { ChosenRole, "chosen" },
             { AccessibleNameRole, "accessibleName" } };
}

void OptionRowModel::setRows(std::vector<Row> rows)
{
    // Rows present both before and after are compared in place, then the tail is added or cut.
    // Going from four rows to five compares 0 to 3 and inserts row 4; going back removes row 4.
    const std::size_t common = std::min(rows.size(), _rows.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (rows[i] == _rows[i])
            continue;
        // Stored before the signal, because a view reads the row back through data() while
        // handling it.
        _rows[i] = rows[i];
        const QModelIndex at = index(int(i));
        emit dataChanged(at, at);
    }
    if (rows.size() > _rows.size()) {
        // The last index is inclusive, so growing from 4 to 5 rows announces 4 to 4. The vector
        // may change only between the begin and end calls, or attached views lose count of the
        // rows.
        beginInsertRows({}, int(_rows.size()), int(rows.size()) - 1);
        _rows.insert(_rows.end(), rows.begin() + std::ptrdiff_t(common), rows.end());
        endInsertRows();
    } else if (rows.size() < _rows.size()) {
        beginRemoveRows({}, int(rows.size()), int(_rows.size()) - 1);
        _rows.resize(rows.size());
        endRemoveRows();
    }
}

// The model is a child of this object and lives as long as it does, which lets the options
// property be constant: a new question changes the rows, not the pointer.
ExamQuestionState::ExamQuestionState(QObject *parent)
    : QObject(parent)
    , _options(new OptionRowModel(this))
{
}

ExamQuestionState::~ExamQuestionState() = default;

void ExamQuestionState::componentComplete()
{
    // The flag starts out true, so an instance made in C++ refreshes on every setter; classBegin()
    // clears it for QML, where the inputs arrive one by one.
    _complete = true;
    refresh();
}

void ExamQuestionState::setController(ExamController *controller)
{
    if (_controller == controller)
        return;
    // Without this the previous controller would go on triggering refreshes here after being
    // replaced.
    if (_controller)
        disconnect(_controller, nullptr, this, nullptr);
    _controller = controller;
    if (_controller) {
        // Changes in other subjects are ignored, so a state showing subject 0 does no work when
        // subject 1 turns a page.
        connect(_controller, &ExamController::subjectChanged, this, [this](int subject) {
            if (subject == _subjectIndex)
                refresh();
        });
        connect(_controller, &ExamController::examChanged, this, [this] {
            // A new mode shows other texts (explanations in review): prepare the neighbours again.
            _preparedAround = { -1, -1 };
            refresh();
        });
    }
    emit controllerChanged();
    refresh();
}

void ExamQuestionState::setSubjectIndex(int index)
{
    if (_subjectIndex == index)
        return;
    _subjectIndex = index;
    // Sent before refresh(), so a handler of this signal still reads the previous subject's
    // question, count and texts.
    emit subjectIndexChanged();
    refresh();
}

void ExamQuestionState::setQuestionIndex(int index)
{
    // Any negative value means following the controller's current question; zero and above pins
    // the position, and page turns then no longer move it.
    if (_questionIndex == index)
        return;
    _questionIndex = index;
    emit questionIndexChanged();
    refresh();
}

const ExamCourse *ExamQuestionState::subject() const
{
    if (!_controller)
        return nullptr;
    const Exam &exam = _controller->exam();
    if (_subjectIndex < 0 || std::size_t(_subjectIndex) >= exam.exam_courses.size())
        return nullptr;
    const ExamCourse &subject = exam.exam_courses[std::size_t(_subjectIndex)];
    // A subject without a question list counts as no subject, so callers may dereference questions
    // once they hold a non-null result. The pointer leads into the controller's exam and is
    // fetched anew on each use, not kept.
    return subject.questions ? &subject : nullptr;
}

QString ExamQuestionState::explanationBlock(const QString &answerMeta, const QString &answer, const QString &topicTitle)
{
    // The explanation is itself HTML and goes in as it is, while the key and the topic title are
    // plain text and are escaped, so that a "<" in a title shows as a character.
    QString html = QStringLiteral("<div>") + answerMeta + QStringLiteral("<p><b>Correct Answer: ")
        + answer.toHtmlEscaped() + QStringLiteral("</b></p>");
    if (!topicTitle.isEmpty())
        html += QStringLiteral("<p><b>Topic: ") + topicTitle.toHtmlEscaped() + QStringLiteral("</b></p>");
    return html + QStringLiteral("</div>");
}

void ExamQuestionState::refresh()
{
    if (!_complete)
        return;
    const ExamCourse *course = subject();
    const Exam *exam = _controller ? &_controller->exam() : nullptr;
    const int count = course ? int(course->questions->size()) : 0;
    // A pinned position wins, then the controller's current question in this subject, then 0 when
    // there is no controller.
    int index =
        _questionIndex >= 0 ? _questionIndex : (_controller ? _controller->getCurrentQuestionIndex(_subjectIndex) : 0);
    // An index outside the list falls back to 0 with valid false; the count keeps its real value.
    const bool valid = course && index >= 0 && index < count;
    if (!valid)
        index = 0;
    // A non-null question implies a non-null course and exam, since both come from the same
    // controller. The code below relies on this when it checks only the question.
    const Question *question = valid ? &(*course->questions)[std::size_t(index)] : nullptr;

    bool any = false;
    // The bitwise form matters: with a short-circuiting "or", the first changed value would keep
    // the later fields from being assigned.
    any |= assign(_valid, valid);
    any |= assign(_index, index);
    any |= assign(_count, count);
    any |= assign(_mode, exam ? exam->mode : QString());
    any |= assign(_positionText, QuestionPanelTexts::position(index, count));
    any |= assign(_progressText, QuestionPanelTexts::progressValue(index, count));
    // The position counts from one, so index 4 of 20 gives 5 / 20 = 0.25 and the last question
    // gives 1. An empty subject gives 0 and avoids dividing by zero.
    any |= assign(_progress, count > 0 ? double(index + 1) / count : 0.0);

    // Content images of this question: its paper's key in its exam content.
    if (question) {
        // The course's own content id comes first; the exam's id serves courses that have none.
        const qint64 examContentId = course->course.exam_content_id.value_or(exam->exam_content_id);
        const qint64 courseSessionId = question->course_session_id;
        // The rule is replaced only when one of the two ids differs, so turning pages within one
        // paper keeps the same object and sends no signal.
        if (!_imageRule || examContentId != _ruleExamContentId || courseSessionId != _ruleCourseSessionId) {
            _ruleExamContentId = examContentId;
            _ruleCourseSessionId = courseSessionId;
            ImageSourceRule *old = _imageRule;
            _imageRule = new QuestionImageRule(examContentId, courseSessionId, this);
            // The rule goes first: the texts below are then drawn with this question's images.
            emit imageRuleChanged();
            // Deletion waits for the event loop, so whatever still refers to the old rule while
            // the signal is handled does not hold a dead pointer.
            if (old)
                old->deleteLater();
        }
    }

    // Option rows.
    std::vector<OptionRowModel::Row> rows;
    QString chosen;
    bool answered = false;
    bool correct = false;
    const QuestionActivity *activity = nullptr;
    if (question) {
        activity = course->questionAttemptHandler.getActivity(*question);
        answered = course->questionAttemptHandler.isAttempted(*question);
        correct = course->questionAttemptHandler.isCorrect(*question);
        // Empty both when the question has no activity and when its activity has no attempt;
        // optionVisual() reads that as unanswered.
        chosen = activity && activity->attempt ? *activity->attempt : QString();
        std::vector<std::pair<QString, QString>> letters { { QStringLiteral("A"), question->option_a },
                                                           { QStringLiteral("B"), question->option_b },
                                                           { QStringLiteral("C"), question->option_c },
                                                           { QStringLiteral("D"), question->option_d } };
        // An option E that is present but empty is treated as absent, so there are four or five
        // rows. Options A to D always get a row.
        if (question->option_e && !question->option_e->isEmpty())
            letters.emplace_back(QStringLiteral("E"), *question->option_e);
        for (const auto &[letter, html] : letters) {
            const OptionVisual visual = optionVisual(exam->mode, chosen, question->answer, letter);
            OptionRowModel::Row row;
            row.letter = letter;
            row.html = html;
            row.badgeChosen = visual.badgeChosen;
            row.border = borderName(visual.border);
            row.borderWidth = visual.borderWidth;
            row.icon = iconName(visual.icon);
            row.tint = tintName(visual.tint);
            row.tappable = visual.tappable;
            row.chosen = visual.badgeChosen;
            row.accessibleName = QStringLiteral("Option ") + letter + visual.accessibleSuffix;
            rows.push_back(row);
        }
    }

    any |= assign(_marker, exam && question ? attemptMarkerKind(exam->mode, answered, correct) : QString());
    // Shown in review only; a question without any activity reads as 0 seconds.
    any |= assign(_timeSpentText,
                  exam && question && exam->isReview() ? QStringLiteral("Time Spent: ")
                          + MyDuration::secs(activity ? activity->time_spent : 0).durationStringNamed()
                                                       : QString());

    // Explanation: allowed by the display options, present, and in study only once answered.
    bool explanationShown = false;
    QString explanationHtml;
    QString videoTitle;
    QString videoLink;
    // In study the explanation waits for an answer, while in the other modes the display option
    // and the presence of an explanation decide. The video is set only inside this branch, so it
    // never shows without the explanation.
    if (question && exam->examProperty.showExplanation && question->answer_meta && (!exam->isStudy() || answered)) {
        explanationShown = true;
        explanationHtml = explanationOf(*question, *course);
        if (question->video_link && !question->video_link->isEmpty()) {
            videoTitle =
                course->course.course_code + QStringLiteral(" - Question ") + QString::number(question->question_no);
            videoLink = *question->video_link;
        }
    }

    const QString questionHtml = question ? question->question : QString();
    const QString instructionHtml = question ? question->getInstruction(course->course_session) : QString();
    const QString passageHtml = question ? question->getPassage(course->course_session) : QString();

    if (any)
        emit changed();
    if (assign(_instructionHtml, instructionHtml))
        emit instructionHtmlChanged();
    if (assign(_passageHtml, passageHtml))
        emit passageHtmlChanged();
    if (assign(_questionHtml, questionHtml))
        emit questionHtmlChanged();
    // The rows are moved out here and must not be read afterwards.
    _options->setRows(std::move(rows));
    bool explanationMoved = false;
    explanationMoved |= assign(_explanationShown, explanationShown);
    explanationMoved |= assign(_explanationHtml, explanationHtml);
    explanationMoved |= assign(_videoTitle, videoTitle);
    explanationMoved |= assign(_videoLink, videoLink);
    if (explanationMoved)
        emit explanationChanged();

    // Answering refreshes the same position and prepares nothing again; a new subject or index
    // does, and so does a mode change, which resets the pair.
    if (valid && _preparedAround != std::pair(_subjectIndex, index)) {
        _preparedAround = { _subjectIndex, index };
        prepareNeighbours();
    }
}

// Call it only from a valid state: it dereferences the controller and the course unchecked, and
// reads the index and count that refresh() has just stored.
void ExamQuestionState::prepareNeighbours() const
{
    const ExamCourse *course = subject();
    const Exam &exam = _controller->exam();
    QStringList htmls;
    // The next question goes first. At index 0 of 20 only question 1 is prepared, at index 19 only
    // question 18.
    for (const int at : { _index + 1, _index - 1 }) {
        if (at < 0 || at >= _count)
            continue;
        htmls << examQuestionHtmls((*course->questions)[std::size_t(at)], *course, exam);
    }
    HtmlDisplayController::prepare(htmls);
}

void ExamQuestionState::typesetAhead(const Exam &exam)
{
    QStringList htmls;
    for (const ExamCourse &course : exam.exam_courses) {
        // Subjects without a question list are passed over; the others add their texts in exam
        // order.
        if (!course.questions)
            continue;
        for (const Question &question : *course.questions)
            htmls << examQuestionHtmls(question, course, exam);
    }
    HtmlDisplayController::typesetAhead(htmls);
}

bool ExamQuestionState::choose(const QString &letter)
{
    const ExamCourse *course = subject();
    // The valid flag guards the indexing below, as the stored index is 0 even when there is no
    // question to show.
    if (!_controller || !course || !_valid || _controller->exam().isReview())
        return false;
    const Question &question = (*course->questions)[std::size_t(_index)];
    // No row is changed here; the new look comes through refresh() when the controller signals the
    // subject.
    return _controller->onOptionSelected(question, letter);
}
