#pragma once

#include "core/state/page_controller.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

class ExamCourseResult;
class RowListModel;
Q_MOC_INCLUDE("core/lists/row_list_model.h")

// The learner's latest results of one subject (every exam content and exam type), newest first,
// at most 20: the bars of CourseResultHistoryChart. Reads once, when the view is complete (the
// view's load), or when the subject is given later. A failed read is logged and leaves its
// errorText; the chart takes no room then.
// Bars: percent (0..100, rounded to the nearest 0.05), percentText ("66.65", "100.0"), dateText
// (the first 10 characters of created_at), title (the result's title).
class CourseResultHistory : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int courseId READ courseIdForQml WRITE setCourseId NOTIFY courseChanged)
    Q_PROPERTY(QString courseCode READ courseCode WRITE setCourseCode NOTIFY courseChanged)
    Q_PROPERTY(RowListModel *bars READ bars CONSTANT)
    // "Previous ENG Results"
    Q_PROPERTY(QString heading READ heading NOTIFY courseChanged)
    // "Previous ENG results. 67 percent, 50 percent"
    Q_PROPERTY(QString accessibleLabel READ accessibleLabel NOTIFY accessibleLabelChanged)

public:
    static constexpr int limit = 20;

    explicit CourseResultHistory(QObject *parent = nullptr);
    ~CourseResultHistory() override;

    qint64 courseId() const { return _courseId; }
    // QML numbers: the ids of content stay well inside int.
    int courseIdForQml() const { return int(_courseId); }
    void setCourseId(qint64 id);
    QString courseCode() const { return _courseCode; }
    void setCourseCode(const QString &code);
    RowListModel *bars() const { return _bars; }
    QString heading() const;
    QString accessibleLabel() const;

    // The bottom title of position x: the date of that result, empty outside the list.
    Q_INVOKABLE QString dateAt(int x) const;

    struct Bar
    {
        double percent = 0;
        QString date;
        QString title;
    };
    static Bar barOf(const ExamCourseResult &result);

signals:
    void courseChanged();
    void accessibleLabelChanged();

protected:
    QCoro::Task<void> loadPage() override;
    bool canLoad() const override { return _courseId > 0; }

private:
    qint64 _courseId = 0;
    QString _courseCode;
    RowListModel *_bars;
};
