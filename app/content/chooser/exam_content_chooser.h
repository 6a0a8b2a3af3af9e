#pragma once

#include "core/util/helpers.h"
#include "model/packages/exam_content.h"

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
// content to the front of that order and calls the action once; "Close" calls nothing.
class ExamContentChooser
{
public:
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
        std::function<std::shared_ptr<Package>()> activePackage;
        // Shows the dialog with its properties; gives the chosen exam content id, anything else
        // for none.
        std::function<QCoro::Task<QVariant>(QVariantMap)> showDialog;
    };
    // Empty fields take the application's own (App.provider's package, DialogService).
    static void setDefaultSources(Sources sources);

    // The chooser that Helpers::showExamContentSelectDialog runs.
    static void show(Helpers::ExamContentAction action, QString subtitle);
    static QCoro::Task<void> choose(Helpers::ExamContentAction action, QString subtitle);

    static QString dialogUrl() { return QStringLiteral("qrc:/BrightPath/Content/chooser/SelectExamContentDialog.qml"); }
};
