#pragma once

#include "core/state/page_controller.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <optional>
#include <vector>

class Course;

// The state of the study-plan set-up page: the stored choices (or first-use defaults), the exam
// contents of the active package, the subjects of the chosen one, and the save. The choices and
// subjects load when the page is complete (again on retry()), the subjects alone when another
// exam content is chosen; a failed load shows kLoadError in errorText. A stored save reloads the
// home dashboard's plan and ends in saved().
class StudyPlanOnboardingController : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    // {value: exam content id, label: exam name} in the package's order
    Q_PROPERTY(QVariantList examContents READ examContents NOTIFY stateChanged)
    Q_PROPERTY(qint64 examContentId READ examContentId NOTIFY stateChanged)
    // {id, label, selected, weak} in the reader's order
    Q_PROPERTY(QVariantList subjects READ subjects NOTIFY choicesChanged)
    Q_PROPERTY(int chosenCount READ chosenCount NOTIFY choicesChanged)
    Q_PROPERTY(QVariantList studyDays READ studyDayList NOTIFY choicesChanged)
    Q_PROPERTY(int practiceStyle READ practiceStyle NOTIFY choicesChanged)
    Q_PROPERTY(QStringList practiceStyles READ practiceStyles CONSTANT)
    Q_PROPERTY(QString examDateText READ examDateText NOTIFY choicesChanged)
    Q_PROPERTY(QString targetScoreText READ targetScoreText WRITE setTargetScoreText NOTIFY fieldsChanged)
    Q_PROPERTY(QString dailyMinutesText READ dailyMinutesText WRITE setDailyMinutesText NOTIFY fieldsChanged)
    // "Enter a valid number" once a save found the field invalid, until it is valid.
    Q_PROPERTY(QString targetScoreError READ targetScoreError NOTIFY fieldsChanged)
    Q_PROPERTY(QString dailyMinutesError READ dailyMinutesError NOTIFY fieldsChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    Q_PROPERTY(QString formMessage READ formMessage NOTIFY savingChanged)

public:
    explicit StudyPlanOnboardingController(QObject *parent = nullptr);
    ~StudyPlanOnboardingController() override;

    static inline const QString kLoadError = QStringLiteral("Unable to load subjects for this exam.");
    static inline const QString kInvalidNumber = QStringLiteral("Enter a valid number");
    static inline const QString kNoSubject = QStringLiteral("Select at least one subject to build your plan.");
    static inline const QString kNoDay = QStringLiteral("Select at least one study day.");
    static inline const QString kSaveFailed = QStringLiteral("Unable to save your study plan. Please try again.");
    static inline const QString kDatePickerUrl = QStringLiteral("qrc:/BrightPath/Core/dialogs/DatePickerDialog.qml");

    // The value of a number field: a whole number of at least 1 once trimmed, else none.
    static std::optional<qint64> fieldNumber(const QString &text);

    QVariantList examContents() const;
    qint64 examContentId() const { return _examContentId.value_or(0); }
    QVariantList subjects() const;
    int chosenCount() const { return int(_chosen.size()); }
    QVariantList studyDayList() const;
    int practiceStyle() const { return _practiceStyle; }
    QStringList practiceStyles() const;
    QString examDateText() const { return _examDate.toString(QStringLiteral("yyyy-MM-dd")); }
    QDateTime examDate() const { return _examDate; }
    QString targetScoreText() const { return _targetScoreText; }
    void setTargetScoreText(const QString &text);
    QString dailyMinutesText() const { return _dailyMinutesText; }
    void setDailyMinutesText(const QString &text);
    QString targetScoreError() const;
    QString dailyMinutesError() const;
    bool saving() const { return _saving; }
    QString formMessage() const { return _formMessage; }
    // The chosen subject ids in their order, and the weak ones in the order they were marked.
    QList<qint64> chosenIds() const;
    QList<qint64> weakIds() const { return _weak; }

    Q_INVOKABLE void changeExamContent(qint64 examContentId);
    Q_INVOKABLE void toggleSubject(qint64 subjectId);
    Q_INVOKABLE void toggleWeak(qint64 subjectId);
    Q_INVOKABLE void toggleDay(int weekday);
    Q_INVOKABLE void setPracticeStyle(int style);
    // Opens the date picker: from today to today plus 730 days, on the exam date (today when it
    // has passed).
    Q_INVOKABLE void pickExamDate();
    // A day chosen in the picker (midnight of it).
    Q_INVOKABLE void setExamDay(const QDate &day);
    Q_INVOKABLE void save();

signals:
    void stateChanged();
    void choicesChanged();
    void fieldsChanged();
    void savingChanged();
    // The choices are stored: the page closes.
    void saved();

protected:
    QCoro::Task<void> loadPage() override;
    QString errorTextFor(const std::exception_ptr &) const override { return kLoadError; }

private:
    struct Subject
    {
        qint64 id;
        QString label;
    };
    QCoro::Task<void> loadChoices();
    QCoro::Task<void> loadExamContent(qint64 examContentId);
    QCoro::Task<void> runPick();
    QCoro::Task<void> runSave();
    void chooseFirstSubjects();
    void setSaving(bool saving, const QString &message);
    static QString labelOf(const Course &course);

    // The exam content a load switches to, instead of loading everything.
    std::optional<qint64> _switchTo;
    std::vector<std::pair<qint64, QString>> _examContents;
    std::optional<qint64> _examContentId;
    QString _examName;
    std::optional<std::vector<Subject>> _subjects;
    std::vector<std::pair<qint64, QString>> _chosen; // in the order they were added
    QList<qint64> _weak;
    QList<int> _days;
    int _practiceStyle;
    QDateTime _examDate;
    QString _targetScoreText = QStringLiteral("280");
    QString _dailyMinutesText = QStringLiteral("60");
    bool _showFieldErrors = false;
    bool _saving = false;
    QString _formMessage;
};
