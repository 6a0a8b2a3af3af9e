#pragma once

#include <QString>
#include <QUrl>
#include <qcoro/qcorofwd.h>

#include <optional>

// The readiness estimate's ways in: the exam-content chooser titled "Readiness Checker" that opens
// the overall readiness page, and the one-time invitation after an exam.
void showScorePredictionPage();
// The overall readiness page of an exam content, pushed directly.
void openOverallReadiness(qint64 examContentId);

class ScorePredictionDialog
{
public:
    static inline const QString kDialogUrl =
        QStringLiteral("qrc:/BrightPath/Progress/analysis/ScorePredictionDialog.qml");
    static inline const QString kOverallRoute = QStringLiteral("/overall-readiness-page");

    // Shows the invitation and returns at once.
    static void generalPop();
    // The invitation itself: "Proceed >>>" opens the chooser; however it ends, the learner's
    // "show_score_prediction" flag is cleared after it has gone (a failed write is only logged).
    // Gives how it ended (true: proceed; none: dismissed).
    static QCoro::Task<std::optional<bool>> run();
};
