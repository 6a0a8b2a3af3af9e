#pragma once

#include "model/packages/exam_content.h"

#include <QJSValue>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariant>
#include <qcoro/qcorofwd.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Package;

// Asks which exam content of the active package the learner means, only when there is a real
// choice: no package or no exam content asks nothing and calls nothing; one exam content, or two
// of which one is exam content 5, is taken at once (the first in the learner's order); otherwise
// the "Select Exam Content" dialog lists them in the learner's order. A choice moves the exam
// content to the front of that order and calls the action once; "Close" calls nothing. Static in
// C++, and a singleton in QML.
class ExamContentChooser : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit ExamContentChooser(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // What a caller's feature does with the chosen exam content.
    using Action = std::function<void(const ExamContent &)>;

    enum class Kind { nothing, direct, dialog };
    struct Decision
    {
        Kind kind = Kind::nothing;
        // The exam contents in the learner's order (the one taken at once first).
        std::vector<ExamContent> examContents;
    };
    static Decision decide(const Package *package);

    // One row of the dialog: the badge letter, the name and the second line.
    struct Row
    {
        qint64 id = 0;
        QString badge;
        QString examName;
        QString detail;
    };
    static Row rowOf(const ExamContent &examContent);

    struct Sources
    {
        // The active package, or nullptr.
        std::function<std::shared_ptr<Package>()> activePackage = {};
        // Shows the dialog with its properties; gives the chosen exam content id, anything else
        // for none.
        std::function<QCoro::Task<QVariant>(QVariantMap)> showDialog = {};
        // Asks in place of the whole chooser: gets the action and the subtitle.
        std::function<void(Action, const QString &)> ask = {};
    };
    // Empty fields take the application's own (App.appState's package, DialogService, choose), so
    // a caller names only the fields it gives.
    static void setDefaultSources(Sources sources);

    // Asks (skipping the question when there is no real choice) and runs the action with the
    // chosen exam content, at most once. The subtitle names the caller's feature.
    static void show(Action action, const QString &subtitle = QString());
    // From QML: action(examContent, examContentId); examContent is the ExamContent itself, ready
    // to be a route argument.
    Q_INVOKABLE void show(const QJSValue &action, const QString &subtitle = QString());
    static QCoro::Task<void> choose(Action action, QString subtitle);

    static QString dialogUrl() { return QStringLiteral("qrc:/BrightPath/Content/chooser/SelectExamContentDialog.qml"); }
};
