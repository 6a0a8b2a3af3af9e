#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <vector>

class Exam;
class ExamController;
class ExamCourse;
class ImageSourceRule;
class Question;
Q_MOC_INCLUDE("content/display/html_display_controller.h")
Q_MOC_INCLUDE("exam/session/exam_controller.h")

// The option rows A to D (and E when the question has one) of the question on screen, with how
// each row looks. A page turn changes the rows in place; only a change between four and five rows
// adds or removes one.
class OptionRowModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by ExamQuestionState")

public:
    enum Role {
        LetterRole = Qt::UserRole + 1,
        HtmlRole,
        BadgeChosenRole,
        BorderRole, // "neutral", "primary", "success", "danger"
        BorderWidthRole,
        IconRole, // "none", "chosen", "answer", "wrongChoice"
        TintRole, // "none", "correct", "wrong"
        TappableRole,
        ChosenRole,
        AccessibleNameRole // "Option B, your answer"
    };

    struct Row
    {
        QString letter;
        QString html;
        bool badgeChosen = false;
        QString border;
        int borderWidth = 1;
        QString icon;
        QString tint;
        bool tappable = true;
        bool chosen = false;
        QString accessibleName;
        bool operator==(const Row &) const = default;
    };

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Signals only the rows that changed.
    void setRows(std::vector<Row> rows);
    const std::vector<Row> &rows() const { return _rows; }

private:
    std::vector<Row> _rows;
};

// What the question views show for one question of one subject of a running exam: the question on
// screen of the subject (or a fixed position), its instruction and passage, option rows, result
// marker, time line and explanation, all derived from the exam's mode and display options and the
// question's activity. It follows the controller: after a page turn or an answer in its subject, or
// a mode change, only the properties whose value changed are signalled.
class ExamQuestionState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(ExamController *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(int subjectIndex READ subjectIndex WRITE setSubjectIndex NOTIFY subjectIndexChanged)
    // -1 (the default): the subject's question on screen.
    Q_PROPERTY(int questionIndex READ questionIndex WRITE setQuestionIndex NOTIFY questionIndexChanged)

    Q_PROPERTY(bool valid READ valid NOTIFY changed)
    Q_PROPERTY(int index READ index NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(QString positionText READ positionText NOTIFY changed)
    Q_PROPERTY(QString progressText READ progressText NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(QString mode READ mode NOTIFY changed)
    Q_PROPERTY(bool review READ review NOTIFY changed)
    Q_PROPERTY(QString questionHtml READ questionHtml NOTIFY questionHtmlChanged)
    Q_PROPERTY(QString instructionHtml READ instructionHtml NOTIFY instructionHtmlChanged)
    Q_PROPERTY(QString passageHtml READ passageHtml NOTIFY passageHtmlChanged)
    Q_PROPERTY(OptionRowModel *options READ options CONSTANT)
    Q_PROPERTY(QString explanationHtml READ explanationHtml NOTIFY explanationChanged)
    Q_PROPERTY(bool explanationShown READ explanationShown NOTIFY explanationChanged)
    Q_PROPERTY(QString videoTitle READ videoTitle NOTIFY explanationChanged)
    Q_PROPERTY(QString videoLink READ videoLink NOTIFY explanationChanged)
    Q_PROPERTY(QString marker READ marker NOTIFY changed)
    Q_PROPERTY(QString timeSpentText READ timeSpentText NOTIFY changed)
    Q_PROPERTY(ImageSourceRule *imageRule READ imageRule NOTIFY imageRuleChanged)

public:
    explicit ExamQuestionState(QObject *parent = nullptr);
    ~ExamQuestionState() override;

    ExamController *controller() const { return _controller; }
    void setController(ExamController *controller);
    int subjectIndex() const { return _subjectIndex; }
    void setSubjectIndex(int index);
    int questionIndex() const { return _questionIndex; }
    void setQuestionIndex(int index);

    bool valid() const { return _valid; }
    int index() const { return _index; }
    int count() const { return _count; }
    QString positionText() const { return _positionText; }
    QString progressText() const { return _progressText; }
    double progress() const { return _progress; }
    QString mode() const { return _mode; }
    bool review() const { return _mode == QLatin1String("review"); }
    QString questionHtml() const { return _questionHtml; }
    QString instructionHtml() const { return _instructionHtml; }
    QString passageHtml() const { return _passageHtml; }
    OptionRowModel *options() const { return _options; }
    QString explanationHtml() const { return _explanationHtml; }
    bool explanationShown() const { return _explanationShown; }
    QString videoTitle() const { return _videoTitle; }
    QString videoLink() const { return _videoLink; }
    QString marker() const { return _marker; }
    QString timeSpentText() const { return _timeSpentText; }
    ImageSourceRule *imageRule() const { return _imageRule; }

    // Made in QML, it reads the exam once all its inputs are set.
    void classBegin() override { _complete = false; }
    void componentComplete() override;

    // A tap on an option row: records the letter as the answer through the controller. Nothing in
    // review, or when the row does not take taps. True when the answer was recorded.
    Q_INVOKABLE bool choose(const QString &letter);

    // The explanation block's HTML: the explanation, "Correct Answer: " and the key, and
    // "Topic: " and the title when there is one (escaped).
    static QString explanationBlock(const QString &answerMeta, const QString &answer, const QString &topicTitle);
    // Queues the formulas of every question of the exam, in question order, to be typeset ahead of
    // the learner (behind the formulas a page shows).
    static void typesetAhead(const Exam &exam);

signals:
    void controllerChanged();
    void subjectIndexChanged();
    void questionIndexChanged();
    void changed();
    void questionHtmlChanged();
    void instructionHtmlChanged();
    void passageHtmlChanged();
    void explanationChanged();
    void imageRuleChanged();

private:
    void refresh();
    const ExamCourse *subject() const;
    // Has the texts of the questions before and after this one made ready off the UI thread, so
    // that turning to them takes no more than a frame.
    void prepareNeighbours() const;

    QPointer<ExamController> _controller;
    int _subjectIndex = 0;
    int _questionIndex = -1;

    bool _valid = false;
    int _index = 0;
    int _count = 0;
    QString _positionText;
    QString _progressText;
    double _progress = 0;
    QString _mode;
    QString _questionHtml;
    QString _instructionHtml;
    QString _passageHtml;
    OptionRowModel *_options;
    QString _explanationHtml;
    bool _explanationShown = false;
    QString _videoTitle;
    QString _videoLink;
    QString _marker;
    QString _timeSpentText;
    ImageSourceRule *_imageRule = nullptr;
    qint64 _ruleExamContentId = -1;
    qint64 _ruleCourseSessionId = -1;
    bool _complete = true;
    // The subject and question whose neighbours were last prepared.
    std::pair<int, int> _preparedAround { -1, -1 };
};
