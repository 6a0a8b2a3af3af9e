#pragma once

#include "core/state/page_controller.h"
#include "model/content/question.h"
#include "model/content/theory_question.h"
#include "model/page_args/prepare_exam_options.h"
#include "model/page_args/select_practice_topic_arg.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <memory>
#include <optional>
#include <vector>

class FileReader;
class PrepareExamController;
class TopicQuestionRangeState;

// What the two topic-practice preparation pages share: the route argument (a
// SelectPracticeTopicArg with the chosen topics), the questions of each chosen topic loaded once
// (at most 100 each) and one range selector per topic in the order the topics were chosen. The
// objective and the theory page differ in the questions they load and in where "Start" leads.
class TopicPracticePageController : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Use PrepareTopicPracticePageController or PrepareTheoryTopicPracticePageController")
    Q_PROPERTY(QVariant arg READ argValue WRITE setArg NOTIFY argChanged)
    // The subject's title, else its code.
    Q_PROPERTY(QString title READ title NOTIFY argChanged)
    // TopicQuestionRangeState objects (the state of each TopicQuestionRangeSelector card), one per chosen topic.
    Q_PROPERTY(QVariantList selectors READ selectors NOTIFY selectorsChanged)

public:
    ~TopicPracticePageController() override;

    QVariant argValue() const;
    void setArg(const QVariant &value);
    const std::optional<SelectPracticeTopicArg> &arg() const { return _arg; }
    QString title() const;
    QVariantList selectors() const;
    std::vector<TopicQuestionRangeState *> selectorList() const;

    // "Start topic practice" / "Continue to theory setup": with nothing ticked, the message
    // "You have to select some questions to start".
    Q_INVOKABLE void start();

signals:
    void argChanged();
    void selectorsChanged();

protected:
    TopicPracticePageController(bool theory, QObject *parent);

    // Loads the questions of the topics, in order, into a new bank and gives their numbers. It
    // touches no member after its first suspension (the page may be gone by then); adoptBank takes
    // the finished bank once the page is known to live.
    virtual QCoro::Task<std::vector<qint64>> loadBank(std::shared_ptr<FileReader> reader,
                                                      std::vector<Topic> topics) = 0;
    virtual void adoptBank() = 0;
    // Starts with what the ticked ranges name; false when they name nothing.
    virtual bool startGathered() = 0;
    // The ranges of each selector, in order, beside the loaded questions of its topic.
    template <typename Q>
    std::vector<Q> gather(const std::vector<std::vector<Q>> &bank) const;
    // The learner's username, else "User".

    // The chosen topics' questions; retry() loads them again after a failure.
    QCoro::Task<void> loadPage() override;
    QString errorTextFor(const std::exception_ptr &) const override;
    bool canLoad() const override { return _arg.has_value(); }

private:
    const bool _theory;
    std::optional<SelectPracticeTopicArg> _arg;
    std::vector<QPointer<TopicQuestionRangeState>> _selectors;
};

// "/prepare-topic-practice-page": objective questions, the page's own exam options, and a
// "topic-practice" exam that replaces the page.
class PrepareTopicPracticePageController : public TopicPracticePageController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PrepareExamController *options READ options CONSTANT)
    Q_PROPERTY(QString startHint READ startHint NOTIFY startHintChanged)

public:
    explicit PrepareTopicPracticePageController(QObject *parent = nullptr);
    PrepareExamController *options() const { return _optionsController; }
    const PrepareExamOptions &optionValues() const { return _options; }
    QString startHint() const;
    void componentComplete() override;

signals:
    void startHintChanged();

protected:
    QCoro::Task<std::vector<qint64>> loadBank(std::shared_ptr<FileReader> reader, std::vector<Topic> topics) override;
    void adoptBank() override;
    bool startGathered() override;

private:
    PrepareExamOptions _options;
    PrepareExamController *_optionsController;
    std::vector<std::vector<Question>> _bank;
    std::shared_ptr<std::vector<std::vector<Question>>> _loading;
};

// "/prepare-theory-topic-practice-page": theory questions; "Continue to theory setup" hands one
// subject carrying exactly the gathered questions to "/prepare-theory-exam-page" in place of this
// page. The options are chosen there.
class PrepareTheoryTopicPracticePageController : public TopicPracticePageController
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit PrepareTheoryTopicPracticePageController(QObject *parent = nullptr);

protected:
    QCoro::Task<std::vector<qint64>> loadBank(std::shared_ptr<FileReader> reader, std::vector<Topic> topics) override;
    void adoptBank() override;
    bool startGathered() override;

private:
    std::vector<std::vector<TheoryQuestion>> _bank;
    std::shared_ptr<std::vector<std::vector<TheoryQuestion>>> _loading;
};
