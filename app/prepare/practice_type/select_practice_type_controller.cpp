/*
 * Sends the learner from one exam content to the next page of practice. setParam must have stored
 * a record first, since the three practice methods read the exam content id and the theory flag
 * from it; until then they work with id 0 and the objective variant. Choosing by topic hands over
 * a callback that opens the topic page once a subject is given, while the other two ways pass the
 * id on directly.
 */
#include "select_practice_type_controller.h"

#include "core/routes/router.h"
#include "prepare/courses/select_class_controller.h"
#include "model/page_args/list_page_args.h"
#include "model/page_args/select_practice_topic_arg.h"
#include "prepare/prepare_log.h"

#include <algorithm>

SelectPracticeTypeController::SelectPracticeTypeController(QObject *parent)
    : QObject(parent)
{
}

void SelectPracticeTypeController::setParam(const QVariant &value)
{
    // A wrong type leaves the earlier record in place and emits nothing.
    if (!value.canConvert<SelectPracticeTypeParam>()) {
        qCWarning(lcPrepare) << "The practice-type page needs a SelectPracticeTypeParam, not" << value.typeName();
        return;
    }
    _param = value.value<SelectPracticeTypeParam>();
    emit paramChanged();
}

QString SelectPracticeTypeController::pageTitle() const
{
    return QStringLiteral("Practice Type ") + (_param.isTheory ? QStringLiteral(" - Theory") : QString());
}

int SelectPracticeTypeController::columnsFor(double width)
{
    if (width >= 840)
        return 3;
    if (width >= 560)
        return 2;
    return 1;
}

double SelectPracticeTypeController::cardWidth(double width)
{
    const int columns = columnsFor(width);
    // Three cards have two gaps: a width of 840 gives (840 - 32) / 3, about 269.3. Negative
    // results are cut to 0.
    return std::max(0.0, (width - (columns - 1) * 16.0) / columns);
}

void SelectPracticeTypeController::practiceByTopic()
{
    const qint64 examContentId = _param.examContentId;
    const bool theory = _param.isTheory;
    // The callback captures copies instead of this, so it still works after the controller is
    // gone.
    ListCourseDetail detail { examContentId, QStringLiteral("Practice by Topic"),
                              [examContentId, theory](QObject *, const Course &course) {
                                  Router::instance().push(QStringLiteral("/select-practice-topic-page"),
                                                          QVariant::fromValue(SelectPracticeTopicArg(
                                                              examContentId, course, std::nullopt, theory)));
                              } };
    Router::instance().push(theory ? QStringLiteral("/list-theory-courses-page") : QStringLiteral("/list-courses-page"),
                            QVariant::fromValue(detail));
}

void SelectPracticeTypeController::practiceByYear()
{
    Router::instance().push(_param.isTheory ? QStringLiteral("/select-theory-exam-course-page")
                                            : QStringLiteral("/select-exam-course-page"),
                            QVariant::fromValue(int(_param.examContentId)));
}

void SelectPracticeTypeController::practiceByClass()
{
    SelectClassController::open(_param.isTheory, _param.examContentId);
}
