/*
 * Leads from subjects to topics to one study note by pushing one page after another through the
 * router. The page arguments of the first two steps carry callbacks, so the chosen course or topic
 * comes back here and opens the next page. The only state is the exam content id, which travels
 * along in the copies of the object that those callbacks hold. The last step builds the note page
 * with its optional video and practice buttons.
 */
#include "load_study_materials.h"

#include "study_note_page.h"

#include "core/routes/router.h"
#include "model/page_args/html_page_file.h"
#include "model/page_args/list_page_args.h"
#include "model/page_args/select_practice_topic_arg.h"

#include <QQuickItem>

void LoadStudyMaterials::run() const
{
    // The callback outlives this call, so it holds a copy of the object instead of this, which may
    // be gone when a subject is chosen.
    const LoadStudyMaterials self = *this;
    ListCourseDetail detail { examContentId, QStringLiteral("Study Materials"),
                              [self](QObject *page, const Course &course) { self.onCourseSelected(page, course); } };
    Router::instance().push(QStringLiteral("/list-courses-grid-page"), QVariant::fromValue(detail));
}

void LoadStudyMaterials::onCourseSelected(QObject *, const Course &course) const
{
    const LoadStudyMaterials self = *this;
    // The course is captured by value because the grid controller passes a reference into its own
    // list, which a reload replaces.
    auto detail = std::make_shared<ListTopicDetail>(
        ListTopicDetail { examContentId, QStringLiteral("Study Materials for ") + course.course_code, course,
                          [self, course](const Topic &topic) { self.onTopicSelected(topic, course); } });
    Router::instance().push(QStringLiteral("/list-topics-page"), QVariant::fromValue(detail));
}

void LoadStudyMaterials::onTopicSelected(const Topic &topic, const Course &course) const
{
    // The topic list beneath the note owns the note's buttons.
    QObject *owner = Router::instance().currentItem();
    auto page = std::make_shared<HtmlPageFile>(htmlPageFile(topic, course, owner));
    Router::instance().push(QStringLiteral("/display-html-page"), QVariant::fromValue(page));
}

HtmlPageFile LoadStudyMaterials::htmlPageFile(const Topic &topic, const Course &course, QObject *owner) const
{
    QString subtitle;
    if (topic.course)
        subtitle = topic.course->course_title ? *topic.course->course_title : topic.course->course_code;
    std::vector<studynotes::ButtonSpec> buttons;
    // The video goes in first because buttonRow() lays the buttons out from the left in list
    // order.
    if (topic.video_link)
        buttons.push_back({ {}, topic.title, *topic.video_link, {} });
    if (!topic.question_ids.empty()) {
        const LoadStudyMaterials self = *this;
        buttons.push_back({ QStringLiteral("Practice"), {}, {}, [self, topic, course] {
                               self.practiceTopicQuestions(topic, course);
                           } });
    }
    // With neither button the row is empty.
    QQmlComponent *footer = buttons.empty() ? nullptr : studynotes::buttonRow(owner, buttons, 100, 40);
    // Images are looked up under the course's own exam content id, or under this object's id when
    // the course has none.
    return studynotes::studyNotePage(topic, course.exam_content_id.value_or(examContentId), subtitle, footer);
}

void LoadStudyMaterials::practiceTopicQuestions(const Topic &topic, const Course &course) const
{
    SelectPracticeTopicArg arg(examContentId, course);
    arg.addTopic(topic);
    // By value, as the other callers of the topic practice page hand it over.
    Router::instance().push(QStringLiteral("/prepare-topic-practice-page"), QVariant::fromValue(arg));
}
