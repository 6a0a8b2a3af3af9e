/*
 * Formats a stored result into the finished texts of one card, with no state kept between calls.
 * The score, maximum and average come from the whole score and the subject count, while the upload
 * texts depend on whether an upload time is stored.
 */
#include "saved_result_card.h"

#include "core/util/text_format.h"
#include "model/exam/exam_result.h"

#include <cmath>

SavedResultCard SavedResultCard::of(const ExamResult &result, const QString &packageName)
{
    SavedResultCard card;
    const qint64 subjects = result.num_of_courses;
    card.title = TextFormat::ucfirst(result.exam_type) + QStringLiteral(" - ")
        + (packageName.isEmpty() ? QStringLiteral("Exam") : packageName);
    // The whole score, and the average from it: the two figures of the card agree.
    const qint64 score = result.wholeScore();
    card.score = QString::number(score);
    card.maximum = QStringLiteral("/ ") + QString::number(100 * subjects);
    card.subjects =
        QString::number(subjects) + (subjects == 1 ? QStringLiteral(" subject") : QStringLiteral(" subjects"));
    card.duration = QString::number(result.duration) + QStringLiteral(" min");
    // Without subjects the average is 0 instead of a division by zero. The halves round away from
    // zero: 250 over 4 subjects is 62.5, shown as 63%.
    const double average = subjects == 0 ? 0.0 : static_cast<double>(score) / static_cast<double>(subjects);
    card.average = QString::number(std::llround(average)) + QStringLiteral("% average");
    card.createdAt = result.created_at.value_or(QString());
    card.uploaded = result.uploaded_at.has_value();
    // uploaded_at is dereferenced only in the branch where it has a value.
    card.uploadTooltip = card.uploaded ? QStringLiteral("Result uploaded ") + *result.uploaded_at
                                       : QStringLiteral("Result saved on this device");
    card.uploadLabel = card.uploaded ? QStringLiteral("Re-upload Result") : QStringLiteral("Upload Result");
    return card;
}
