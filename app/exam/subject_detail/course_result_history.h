#pragma once

#include <QAbstractListModel>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <vector>

class ExamCourseResult;

// The learner's latest results of one subject (every exam content and exam type), newest first,
// at most 20: the bars of CourseResultHistoryChart. Reads once, when the view is complete. A
// failed read is logged and leaves the list empty, so the chart takes no room.
// Rows: percent (0..100, rounded to the nearest 0.05), percentText ("66.65", "100.0"), dateText
// (the first 10 characters of created_at), title (the result's title).
class CourseResultHistory : public QAbstractListModel, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(qint64 courseId READ courseId WRITE setCourseId NOTIFY courseChanged)
    Q_PROPERTY(QString courseCode READ courseCode WRITE setCourseCode NOTIFY courseChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(int count READ count NOTIFY stateChanged)
    // "Previous ENG Results"
    Q_PROPERTY(QString heading READ heading NOTIFY courseChanged)
    // "Previous ENG results. 67 percent, 50 percent"
    Q_PROPERTY(QString accessibleLabel READ accessibleLabel NOTIFY stateChanged)

public:
    enum Role { PercentRole = Qt::UserRole + 1, PercentTextRole, DateTextRole, TitleRole };
    static constexpr int limit = 20;

    explicit CourseResultHistory(QObject *parent = nullptr);
    ~CourseResultHistory() override;

    qint64 courseId() const { return _courseId; }
    void setCourseId(qint64 id);
    QString courseCode() const { return _courseCode; }
    void setCourseCode(const QString &code);
    bool loading() const { return _loading; }
    int count() const { return int(_bars.size()); }
    QString heading() const;
    QString accessibleLabel() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The bottom title of position x: the date of that result, empty outside the list.
    Q_INVOKABLE QString dateAt(int x) const;

    void classBegin() override { _complete = false; }
    void componentComplete() override;

    struct Bar
    {
        double percent = 0;
        QString date;
        QString title;
    };
    static Bar barOf(const ExamCourseResult &result);

signals:
    void courseChanged();
    void stateChanged();

private:
    void start();
    QCoro::Task<void> load(qint64 courseId, int generation);

    qint64 _courseId = 0;
    QString _courseCode;
    bool _loading = false;
    bool _complete = false;
    int _generation = 0;
    std::vector<Bar> _bars;
};
