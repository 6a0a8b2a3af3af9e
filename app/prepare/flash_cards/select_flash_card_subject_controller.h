#pragma once

#include "core/state/page_controller.h"
#include "model/content/course.h"
#include "model/content/course_session.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <optional>
#include <vector>

// "Select Subjects" of the flash cards for one exam content: a subject (its papers are read when
// it is chosen), a paper and a number of cards (5 at first); "Submit" opens the practice page.
// The dialog's load reads what it still lacks: the subjects, then the chosen subject's papers; a
// failed read shows its text with "Try again", which reads the missing part again.
class SelectFlashCardSubjectController : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int examContentId READ examContentId WRITE setExamContentId NOTIFY changed)
    Q_PROPERTY(QStringList courseCodes READ courseCodes NOTIFY changed)
    Q_PROPERTY(int courseIndex READ courseIndex NOTIFY changed)
    // Whether the chosen subject's papers are known (false while they are read or their read failed).
    Q_PROPERTY(bool papersRead READ papersRead NOTIFY changed)
    Q_PROPERTY(QStringList paperLabels READ paperLabels NOTIFY changed)
    Q_PROPERTY(int paperIndex READ paperIndex NOTIFY changed)
    Q_PROPERTY(QVariantList countOptions READ countOptions CONSTANT)
    Q_PROPERTY(int numOfQuestions READ numOfQuestions WRITE setNumOfQuestions NOTIFY changed)

public:
    static inline const QString subjectsFailedText = QStringLiteral("The subjects could not be read.");
    static inline const QString papersFailedText = QStringLiteral("The papers of this subject could not be read.");

    explicit SelectFlashCardSubjectController(QObject *parent = nullptr);

    int examContentId() const { return int(_examContentId); }
    void setExamContentId(int id);
    QStringList courseCodes() const;
    int courseIndex() const { return _courseIndex; }
    bool papersRead() const { return _papers.has_value(); }
    QStringList paperLabels() const;
    int paperIndex() const { return _paperIndex; }
    QVariantList countOptions() const { return { 5, 10, 15, 20 }; }
    int numOfQuestions() const { return _numOfQuestions; }
    void setNumOfQuestions(int count);

    // A different subject clears the paper and reads the subject's papers; the same one changes nothing.
    Q_INVOKABLE void chooseCourse(int index);
    Q_INVOKABLE void choosePaper(int index);
    // Opens the practice page and gives true, or says "Please select a subject and session" and
    // gives false.
    Q_INVOKABLE bool submit();

signals:
    void changed();

protected:
    QCoro::Task<void> loadPage() override;
    QString errorTextFor(const std::exception_ptr &failure) const override;

private:
    qint64 _examContentId = 0;
    bool _coursesRead = false;
    std::vector<Course> _courses;
    // None while the chosen subject's papers are not read.
    std::optional<std::vector<CourseSession>> _papers;
    int _courseIndex = -1;
    int _paperIndex = -1;
    int _numOfQuestions = 5;
};
