#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <vector>

struct HtmlPageFile;
class QQmlComponent;
class Topic;

// The study note of a topic as a page of "/display-html-page", and the caller-made controls that
// such pages carry (footer and app-bar buttons).
namespace studynotes {

// The content image of a study note: "topic" + topic id + "_" + the image name of the source (or
// its alternative text), from the exam content's extracted images, else the built-in asset.
QString imageName(qint64 topicId, const QString &source, const QString &alt);
QString imagePath(qint64 examContentId, qint64 topicId, const QString &source, const QString &alt);

// A study-note page: the topic's title, the subtitle, its note ("No Record Found" when it has none)
// and its images; footer as given (none when null).
HtmlPageFile studyNotePage(const Topic &topic, qint64 examContentId, const QString &subtitle, QQmlComponent *footer);

// What a button made for a page of HTML shows and does.
struct ButtonSpec
{
    QString label;                     // a brand button with this label
    std::optional<QString> videoTitle; // or, with a link, a "Watch video" button
    std::optional<QString> videoLink;
    std::function<void()> action; // the brand button's press
};

// A component of one row of buttons pushed to both ends (the study-note footer: the video at the
// left, "Practice" at the right), or, with asRow false, of the first button alone (an app-bar action).
// Made in the engine of the page on top of the stack and owned by owner; null without an engine.
QQmlComponent *buttonRow(QObject *owner, const std::vector<ButtonSpec> &buttons, int buttonWidth = 0,
                         int buttonHeight = 0, bool asRow = true);

}

// Runs the presses of the buttons that studynotes::buttonRow made (QML calls it by number).
class StudyNoteActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit StudyNoteActions(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
    Q_INVOKABLE static void run(int action);

    // Keeps the action while owner lives; gives its number.
    static int add(QObject *owner, std::function<void()> action);
};
