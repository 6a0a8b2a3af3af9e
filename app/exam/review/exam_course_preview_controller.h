#pragma once

#include "core/state/page_controller.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <memory>

class ExamController;
struct ExamCoursePreviewArgs;
Q_MOC_INCLUDE("exam/session/exam_controller.h")

// The controller of ExamCoursePreviewPage ("Review Exam"): reloads one saved subject's questions
// over its stored answers and makes, for the review, an exam of that one subject in review mode
// with its ExamController (the question views and the smart review panel read the subject through
// it). A subject that cannot be reloaded shows "Unable to load review" with "Try again"; one whose
// questions came from the content server (paper 0) was never kept on the device and says so.
class ExamCoursePreviewController : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    // The route argument: a QVariant holding ExamCoursePreviewArgs.
    Q_PROPERTY(QVariant argument READ argument WRITE setArgument NOTIFY argumentChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY argumentChanged)
    // False when trying again cannot help (questions from the server).
    Q_PROPERTY(bool canRetry READ canRetry NOTIFY stateChanged)
    // The review's controller once loaded; its exam holds the one subject.
    Q_PROPERTY(ExamController *controller READ controller NOTIFY stateChanged)

public:
    static inline const QString errorTitle = QStringLiteral("Unable to load review");
    static inline const QString failedText = QStringLiteral("The saved question details could not be loaded.");
    static inline const QString serverText =
        QStringLiteral("These questions came from the server and are not kept on this device.");

    explicit ExamCoursePreviewController(QObject *parent = nullptr);
    ~ExamCoursePreviewController() override;

    QVariant argument() const { return _argument; }
    void setArgument(const QVariant &argument);
    QString subtitle() const;
    bool canRetry() const { return _canRetry; }
    ExamController *controller() const { return _controller; }

protected:
    // Reads the subject (at start and from "Try again").
    QCoro::Task<void> loadPage() override;
    bool canLoad() const override { return args() != nullptr; }

private:
    const ExamCoursePreviewArgs *args() const;

    QVariant _argument;
    bool _canRetry = true;
    QPointer<ExamController> _controller;

signals:
    void argumentChanged();
    void stateChanged();
};

// The heading of a subject's question review: "ENG 2019" and "40 questions available for review".
class SubjectReviewHeading : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ExamController *controller READ controller WRITE setController NOTIFY changed)
    Q_PROPERTY(int subjectIndex READ subjectIndex WRITE setSubjectIndex NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)

public:
    using QObject::QObject;
    ExamController *controller() const { return _controller; }
    void setController(ExamController *controller);
    int subjectIndex() const { return _subjectIndex; }
    void setSubjectIndex(int index);
    QString title() const;
    int count() const;
    QString countText() const { return QString::number(count()) + QStringLiteral(" questions available for review"); }

signals:
    void changed();

private:
    QPointer<ExamController> _controller;
    int _subjectIndex = 0;
};
