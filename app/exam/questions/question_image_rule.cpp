/*
 * Gives question HTML its pictures through two functions handed to the base rule: one answers a
 * file path, the other the bytes of an inline image. Both resolve the same source and alt, and
 * each answers empty for the other's kind.
 */
#include "question_image_rule.h"

#include "content/images/image_display.h"
#include "exam/questions/question_image_handler.h"

#include <QByteArray>

QuestionImageRule::QuestionImageRule(QObject *parent)
    : QuestionImageRule(0, 0, parent)
{
}

// The lambdas read the ids when called, so a setter needs no new rule. The members are initialised
// after the base, so neither function may run inside the base constructor.
QuestionImageRule::QuestionImageRule(qint64 examContentId, qint64 courseSessionId, QObject *parent)
    : ImageSourceRule(
        [this](const QString &source, const QString &alt) {
            const QuestionImageHandler::Source found = QuestionImageHandler::resolve(_courseSessionId, source, alt);
            if (found.kind != QuestionImageHandler::Source::Kind::content)
                return QString();
            return ImageDisplay::make(_examContentId, found.value).path();
        },
        [this](const QString &source, const QString &alt) {
            const QuestionImageHandler::Source found = QuestionImageHandler::resolve(_courseSessionId, source, alt);
            if (found.kind != QuestionImageHandler::Source::Kind::inlineData)
                return QByteArray();
            return QuestionImageHandler::dataImageBytes(found.value);
        },
        parent)
    , _examContentId(examContentId)
    , _courseSessionId(courseSessionId)
{
}

void QuestionImageRule::setExamContentId(qint64 id)
{
    if (_examContentId == id)
        return;
    _examContentId = id;
    // The id is stored before either signal, so a handler that resolves again gets the new one.
    emit idsChanged();
    emit changed();
}

void QuestionImageRule::setCourseSessionId(qint64 id)
{
    if (_courseSessionId == id)
        return;
    _courseSessionId = id;
    emit idsChanged();
    emit changed();
}
