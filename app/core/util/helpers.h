#pragma once

#include <QJSValue>
#include <QObject>
#include <QQmlEngine>
#include <QString>

#include <functional>

// Where the learner goes next: the home page or the package picker, and the choice of exam
// content before a feature starts. Static in C++, and a singleton in QML.
class ExamContent;

class Helpers : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit Helpers(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // Where the learner goes once start-up or the details form is done: with no active package,
    // or no package setting, the package picker replaces the splash page or the first-run details
    // form and goes on top of any other page; otherwise every page is removed and "/home" is the
    // only page.
    Q_INVOKABLE static void goToHomePage();

    // Asks which exam content of the active package the learner means (skipping the question
    // when there is no real choice) and runs the action with it, at most once. The subtitle names
    // the caller's feature. The content layer installs the chooser; until then nothing happens.
    using ExamContentAction = std::function<void(const ExamContent &)>;
    using ExamContentChooser = std::function<void(ExamContentAction action, const QString &subtitle)>;
    static void showExamContentSelectDialog(ExamContentAction action, const QString &subtitle = QString());
    // From QML: action(examContent, examContentId); examContent is the ExamContent itself, ready
    // to be a route argument.
    Q_INVOKABLE void showExamContentSelectDialog(const QJSValue &action, const QString &subtitle = QString());
    static void setExamContentChooser(ExamContentChooser chooser);
};
