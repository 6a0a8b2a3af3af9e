/*
 * Feeds the print preview from an exam that QML hands over and starts printing on request.
 * setExam() resolves the value to a shared exam, and ready() then guards the exam's texts, its
 * rows and the print action, so an unscored exam yields empty values. The texts are not cached:
 * each getter builds the summary anew from the exam. printSummary() goes through openPdf(), which
 * adds the logo that the preview texts do without.
 */
#include "print_preview_controller.h"

#include "exam_result_summary.h"
#include "pdf_summary_api.h"

#include "core/partners/partner_params.h"
#include "core/state/app_state.h"
#include "core/util/assets.h"
#include "core/util/message_service.h"
#include "exam/session/exam_controller.h"
#include "model/exam/exam.h"
#include "support/asset_folder.h"

#include <QImage>

namespace {

QString packageName()
{
    // Without an installed app state or a chosen package the name is empty, and header() gives
    // just " Result".
    if (!AppState::isInstalled())
        return {};
    const auto &package = AppState::instance().package;
    return package ? package->display_name : QString();
}

QImage editionLogo()
{
    const QString file = AssetFolder::filePath(PartnerParams::instance().logo());
    // An image file that cannot be read also gives a null image, and the document is then drawn
    // without a logo.
    return file.isEmpty() ? QImage() : QImage(file);
}

}

void PrintPreviewController::setExam(const QVariant &exam)
{
    _examValue = exam;
    // Cleared first, so a value of neither accepted kind leaves no exam behind instead of the
    // previous one.
    _exam.reset();
    if (exam.canConvert<std::shared_ptr<Exam>>())
        _exam = exam.value<std::shared_ptr<Exam>>();
    else if (auto *controller = qobject_cast<ExamController *>(exam.value<QObject *>()))
        _exam = controller->sharedExam();
    // Sent even when the same value is set again, which makes bound properties read the exam
    // afresh.
    emit examChanged();
}

bool PrintPreviewController::ready() const
{
    // Both parts matter: ExamResultSummary::of() needs an exam to read, and it must be scored.
    return _exam && _exam->examResult.has_value();
}

QColor PrintPreviewController::lightColor() const
{
    return PartnerParams::instance().primary50();
}

QColor PrintPreviewController::darkColor() const
{
    return PartnerParams::instance().primary900();
}

QUrl PrintPreviewController::logoUrl() const
{
    return Assets::assetUrl(PartnerParams::instance().logo());
}

QString PrintPreviewController::header() const
{
    return packageName() + QStringLiteral(" Result");
}

QString PrintPreviewController::user() const
{
    return ready() ? ExamResultSummary::of(*_exam, packageName()).info.user : QString();
}

QString PrintPreviewController::subjects() const
{
    return ready() ? ExamResultSummary::of(*_exam, packageName()).info.subjects : QString();
}

QString PrintPreviewController::score() const
{
    return ready() ? ExamResultSummary::of(*_exam, packageName()).info.score : QString();
}

QString PrintPreviewController::total() const
{
    return ready() ? ExamResultSummary::of(*_exam, packageName()).total : QString();
}

QVariantList PrintPreviewController::rows() const
{
    QVariantList list;
    if (!ready())
        return list;
    // QML receives plain maps, whose keys "title" and "score" are the names its delegates have to
    // use.
    for (const SummarySubject &row : ExamResultSummary::resultRows(*_exam))
        list << QVariantMap { { QStringLiteral("title"), row.title }, { QStringLiteral("score"), row.score } };
    return list;
}

std::optional<QString> PrintPreviewController::openPdf(const Exam &exam)
{
    return PdfSummaryApi::generate(ExamResultSummary::of(exam, packageName(), editionLogo()));
}

void PrintPreviewController::printSummary()
{
    if (!ready())
        return;
    const std::optional<QString> saved = openPdf(*_exam);
    // The message reports the saved copy alone; the print dialog may still be open at this point.
    MessageService::instance().showGlobal(saved ? QStringLiteral("Result summary saved to ") + *saved
                                                : QStringLiteral("The result summary could not be saved."));
}
