/*
 * Builds the page record of a study note and, for its buttons, a QML component generated as source
 * text. QML text cannot hold a C++ callback, so StudyNoteActions keeps each press under a number
 * and the generated onClicked handler passes that number back to run(). The registry is shared by
 * all pages, and an entry goes when the owner given with it is destroyed. Labels, titles and links
 * enter the source through literal(), which quotes and escapes them.
 */
#include "study_note_page.h"

#include "content/images/image_display.h"
#include "core/routes/router.h"
#include "exam/questions/question_image_handler.h"
#include "model/content/topic.h"
#include "model/page_args/html_page_file.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

namespace {

// Created on first use and shared by run(), add() and the clean-up in add().
QHash<int, std::function<void()>> &actions()
{
    static QHash<int, std::function<void()>> registry;
    return registry;
}

// A QML string literal of the text.
QString literal(const QString &text)
{
    // A JSON document needs an array or object at its top, so the text is wrapped in an array and
    // the brackets are cut off again: a"b becomes ["a\"b"] and then "a\"b". Line breaks are
    // escaped too, which keeps each generated item on one line, as buttonRow() needs.
    QJsonArray wrap { text };
    const QByteArray json = QJsonDocument(wrap).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

}

namespace studynotes {

QString imageName(qint64 topicId, const QString &source, const QString &alt)
{
    // The topic id in front keeps images of the same name in two topics apart.
    return QStringLiteral("topic") + QString::number(topicId) + QLatin1Char('_')
        + QuestionImageHandler::getImageUrl(source, alt);
}

QString imagePath(qint64 examContentId, qint64 topicId, const QString &source, const QString &alt)
{
    return ImageDisplay::make(examContentId, imageName(topicId, source, alt)).path();
}

HtmlPageFile studyNotePage(const Topic &topic, qint64 examContentId, const QString &subtitle, QQmlComponent *footer)
{
    HtmlPageFile page;
    page.title = topic.title;
    page.type = HtmlPageType::study_note;
    page.subtitle = subtitle;
    const QString content = topic.content ? *topic.content : QStringLiteral("No Record Found");
    // The note is captured as a copy, so the loader does not depend on the topic still existing.
    // It delivers the text at once, within the call.
    page.loader = [content](QObject *, HtmlPageFile::LoadingCallback, HtmlPageFile::HtmlCallback setHtml) {
        setHtml(content);
    };
    const qint64 topicId = topic.id;
    page.imageResolver = [examContentId, topicId](const QString &source, const QString &alt) {
        return imagePath(examContentId, topicId, source, alt);
    };
    page.footer = footer;
    return page;
}

QQmlComponent *buttonRow(QObject *owner, const std::vector<ButtonSpec> &buttons, int buttonWidth, int buttonHeight,
                         bool asRow)
{
    QQuickItem *top = Router::instance().currentItem();
    QQmlEngine *engine = top ? qmlEngine(top) : nullptr;
    if (!engine && owner)
        engine = qmlEngine(owner);
    // Leaving before the loop means that no action is registered for a component that will not
    // exist.
    if (!engine)
        return nullptr;
    QString items;
    for (const ButtonSpec &spec : buttons) {
        // A link decides the kind of button; label and action are then ignored.
        if (spec.videoLink) {
            items += QStringLiteral("YoutubeButton { objectName: \"studyNoteVideo\"; title: %1; link: %2 }\n")
                         .arg(literal(spec.videoTitle.value_or(QString())), literal(*spec.videoLink));
        } else {
            const int id = StudyNoteActions::add(owner, spec.action);
            QString size;
            // Both measures must be positive: 100 and 40 add "; fixedSize: Qt.size(100, 40)",
            // while the default zeros leave the button its own size.
            if (buttonWidth > 0 && buttonHeight > 0)
                size = QStringLiteral("; fixedSize: Qt.size(%1, %2)").arg(buttonWidth).arg(buttonHeight);
            items += QStringLiteral(
                         "BrandElevatedButton { objectName: %1; label: %2%3; onClicked: StudyNoteActions.run(%4) }\n")
                         .arg(literal(QStringLiteral("button ") + spec.label), literal(spec.label), size)
                         .arg(id);
        }
    }
    QString source =
        QStringLiteral("import QtQuick\nimport QtQuick.Layouts\nimport BrightPath.Core\nimport BrightPath.Prepare\n");
    if (!asRow) {
        // The first line is the whole first button, since each item ends with the only line break
        // in it.
        source += items.section(QLatin1Char('\n'), 0, 0) + QLatin1Char('\n');
    } else {
        // Items pushed to both ends: the first at the left, the last at the right; a single one at the left.
        source += QStringLiteral("RowLayout {\n objectName: \"studyNoteFooterRow\"\n");
        const QStringList parts = items.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (int i = 0; i < parts.size(); ++i) {
            // A stretching spacer before each item but the first gives video, spacer, "Practice"
            // for two buttons.
            if (i > 0)
                source += QStringLiteral("Item { Layout.fillWidth: true }\n");
            source += parts[i] + QLatin1Char('\n');
        }
        // Without a spacer behind it, a single button would have nothing to hold it at the left.
        if (parts.size() == 1)
            source += QStringLiteral("Item { Layout.fillWidth: true }\n");
        source += QStringLiteral("}\n");
    }
    auto *component = new QQmlComponent(engine, owner);
    component->setData(source.toUtf8(), QUrl(QStringLiteral("qrc:/BrightPath/Prepare/study/generated_footer.qml")));
    // A failure is only logged; the caller still receives the component, in its error state.
    if (component->isError())
        qWarning().noquote() << component->errorString();
    return component;
}

}

void StudyNoteActions::run(int action)
{
    // A number whose owner is gone, or one with an empty function, does nothing.
    const auto found = actions().constFind(action);
    if (found != actions().constEnd() && *found)
        (*found)();
}

int StudyNoteActions::add(QObject *owner, std::function<void()> action)
{
    // Numbers count up from 1 and are not given out again after removal, so an old button cannot
    // trigger a newer one's action.
    static int next = 0;
    const int id = ++next;
    actions().insert(id, std::move(action));
    // Without an owner the action stays registered until the program ends.
    if (owner)
        QObject::connect(owner, &QObject::destroyed, [id] { actions().remove(id); });
    return id;
}
