#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <utility>
#include <vector>

class Course;
class CourseSession;
class ImageSourceRule;
class Question;
Q_MOC_INCLUDE("content/display/html_display_controller.h")

// What QuestionPreview shows of one objective question outside any exam: the header,
// the question, the options with the correct one marked, the key as stored and the explanation.
// Inputs are QVariants holding a Course, a CourseSession and a Question; another value (or none)
// counts as absent. Images come from the course's exam content, or from fallbackExamContentId
// when the course record carries none.
class PreviewQuestionState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant course READ course WRITE setCourse NOTIFY inputChanged)
    Q_PROPERTY(QVariant paper READ paper WRITE setPaper NOTIFY inputChanged)
    Q_PROPERTY(QVariant question READ question WRITE setQuestion NOTIFY inputChanged)
    Q_PROPERTY(
        int fallbackExamContentId READ fallbackExamContentIdForQml WRITE setFallbackExamContentId NOTIFY inputChanged)

    Q_PROPERTY(bool valid READ valid NOTIFY changed)
    // "ENG - 2019"
    Q_PROPERTY(QString headerText READ headerText NOTIFY changed)
    // "Question 12"
    Q_PROPERTY(QString numberText READ numberText NOTIFY changed)
    Q_PROPERTY(QString questionHtml READ questionHtml NOTIFY changed)
    // { letter, html, correct, accessibleName } per option row.
    Q_PROPERTY(QVariantList options READ options NOTIFY changed)
    // "Correct answer: b" (the key as stored)
    Q_PROPERTY(QString answerText READ answerText NOTIFY changed)
    Q_PROPERTY(QString answerAccessibleName READ answerAccessibleName NOTIFY changed)
    Q_PROPERTY(bool hasExplanation READ hasExplanation NOTIFY changed)
    Q_PROPERTY(QString explanationHtml READ explanationHtml NOTIFY changed)
    Q_PROPERTY(ImageSourceRule *imageRule READ imageRule NOTIFY changed)

public:
    static inline const QString noExplanationText = QStringLiteral("No explanation is available for this question.");

    explicit PreviewQuestionState(QObject *parent = nullptr);
    ~PreviewQuestionState() override;

    QVariant course() const { return _course; }
    void setCourse(const QVariant &course);
    QVariant paper() const { return _paper; }
    void setPaper(const QVariant &paper);
    QVariant question() const { return _question; }
    void setQuestion(const QVariant &question);
    qint64 fallbackExamContentId() const { return _fallbackExamContentId; }
    // QML numbers: the ids of content stay well inside int.
    int fallbackExamContentIdForQml() const { return int(_fallbackExamContentId); }
    void setFallbackExamContentId(qint64 id);

    bool valid() const { return _valid; }
    QString headerText() const { return _headerText; }
    QString numberText() const { return _numberText; }
    QString questionHtml() const { return _questionHtml; }
    QVariantList options() const { return _options; }
    QString answerText() const { return _answerText; }
    QString answerAccessibleName() const { return _answerAccessibleName; }
    bool hasExplanation() const { return _hasExplanation; }
    QString explanationHtml() const { return _explanationHtml; }
    ImageSourceRule *imageRule() const { return _imageRule; }

    // The option pairs: A to D always (an empty text keeps its row), E only when present and
    // not empty.
    static std::vector<std::pair<QString, QString>> optionPairs(const Question &question);
    // Whether the letter is the question's key (blanks and case of the stored key ignored).
    static bool isCorrect(const Question &question, const QString &letter);

signals:
    void inputChanged();
    void changed();

private:
    void refresh();

    QVariant _course;
    QVariant _paper;
    QVariant _question;
    qint64 _fallbackExamContentId = 0;

    bool _valid = false;
    QString _headerText;
    QString _numberText;
    QString _questionHtml;
    QVariantList _options;
    QString _answerText;
    QString _answerAccessibleName;
    bool _hasExplanation = false;
    QString _explanationHtml;
    QPointer<ImageSourceRule> _imageRule;
};
