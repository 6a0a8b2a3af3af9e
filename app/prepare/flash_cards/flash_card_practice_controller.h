#pragma once

#include "core/state/page_controller.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <memory>
#include <optional>

struct FlashCardPracticeDto;
class Exam;
class ExamController;
class ExamCourse;
class Question;
Q_MOC_INCLUDE("exam/session/exam_controller.h")

// The drill of "/flash-card-practice-page" (route argument: a FlashCardPracticeDto). The cards
// are up to numOfQuestions questions of the paper in a random order (the RandomSource), run as an
// exam of mode and type "practice" held in memory: a chosen option is the card's answer, its back
// tells whether it was right; after the last card the score. Nothing is stored but one study day
// of type flash_card at each completion. The cards are drawn when the page is complete; a
// finished draw without a card (ready false) means the paper gives no cards.
class FlashCardPracticeController : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant dto READ dto WRITE setDto NOTIFY dtoChanged)
    // A card is shown.
    Q_PROPERTY(bool ready READ isReady NOTIFY changed)
    // The practice exam as the question views read it (null while loading).
    Q_PROPERTY(ExamController *examController READ examController NOTIFY changed)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(QString positionText READ positionText NOTIFY changed)
    Q_PROPERTY(bool correct READ isCorrect NOTIFY changed)
    Q_PROPERTY(QString bannerText READ bannerText NOTIFY changed)
    Q_PROPERTY(QString answerText READ answerText NOTIFY changed)

public:
    explicit FlashCardPracticeController(QObject *parent = nullptr);
    ~FlashCardPracticeController() override;

    QVariant dto() const;
    void setDto(const QVariant &dto);
    bool isReady() const { return currentQuestion() != nullptr; }
    ExamController *examController() const { return _examController; }
    int currentIndex() const { return _currentIndex; }
    int count() const;
    QString positionText() const;
    bool isCorrect() const;
    QString bannerText() const;
    QString answerText() const;

    const Question *currentQuestion() const;
    ExamCourse *examCourse() const;

    // Draws the cards anew and starts at the first.
    Q_INVOKABLE void initPractice();
    // The option chosen on the card shown becomes its answer (a later choice replaces it).
    Q_INVOKABLE void onOptionSelected(const QString &letter);
    // To the next card; false on the last card or while not ready.
    Q_INVOKABLE bool moveToNextQuestion();
    // Whether the card shown is the last one.
    Q_INVOKABLE bool onLastCard() const;
    // Scores the practice as it stands and records the study day; gives the dialog's title
    // ("Score: 7/10"), empty while there is no practice.
    Q_INVOKABLE QString completePractice();

signals:
    void dtoChanged();
    void changed();

protected:
    QCoro::Task<void> loadPage() override;
    QString errorTextFor(const std::exception_ptr &) const override { return kLoadFailed; }
    bool canLoad() const override { return _dto != nullptr; }

private:
    static inline const QString kLoadFailed = QStringLiteral("We could not load this information. Please try again.");

    std::shared_ptr<FlashCardPracticeDto> _dto;
    std::shared_ptr<Exam> _exam;
    ExamController *_examController = nullptr; // a child, made anew for each draw
    int _currentIndex = 0;
};
