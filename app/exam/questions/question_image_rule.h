#pragma once

#include "content/display/html_display_controller.h"

#include <QtQml/qqmlregistration.h>

// The image rule of question HTML, for QML: content images by their "session" key (the paper's
// id and the image name) in the exam content's images folder or the built-in assets, and inline
// PNG, JPEG and GIF data images taken from their source (decoded at the size the text draws them). Names that would leave the images folder, or
// lead nowhere, show nothing.
//     DisplayQuestionHtml { imageRule: QuestionImageRule { examContentId: 1; courseSessionId: 201 } }
class QuestionImageRule : public ImageSourceRule
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int examContentId READ examContentIdForQml WRITE setExamContentId NOTIFY idsChanged)
    Q_PROPERTY(int courseSessionId READ courseSessionIdForQml WRITE setCourseSessionId NOTIFY idsChanged)

public:
    explicit QuestionImageRule(QObject *parent = nullptr);
    QuestionImageRule(qint64 examContentId, qint64 courseSessionId, QObject *parent = nullptr);

    // QML numbers: the ids of content stay well inside int.
    int examContentIdForQml() const { return int(_examContentId); }
    int courseSessionIdForQml() const { return int(_courseSessionId); }
    qint64 examContentId() const { return _examContentId; }
    void setExamContentId(qint64 id);
    qint64 courseSessionId() const { return _courseSessionId; }
    void setCourseSessionId(qint64 id);

signals:
    void idsChanged();

private:
    qint64 _examContentId = 0;
    qint64 _courseSessionId = 0;
};
