/*
 * Writes the coach's replies: each method picks fixed wording, fills in names and numbers from the
 * learner's context and adds the cards that fit. The helpers at the top build the cards; those for
 * a weak topic or its subject carry ids in their payload, the others leave it empty. Weak topics
 * and the readiness score come from _recommendations, except in the subject and topic replies,
 * which search the context's own weak topics by name. Where the records are too thin, a method
 * answers with a starting reply instead, such as noAttempts(). Nothing is kept between calls, so a
 * reply depends on its arguments alone.
 */
#include "study_coach_template_service.h"

#include <QStringList>

#include <cmath>

namespace {

// Rounds to the nearest whole number, halves away from zero: 66.7 gives "67" and 49.5 gives "50".
// The percent sign is left to the caller's text.
QString percentText(double value)
{
    return QString::number(qint64(std::round(value)));
}

StudyCoachSuggestion startPractice(const QString &title = QStringLiteral("Start practice"))
{
    // The values follow the member order of StudyCoachSuggestion (title, subtitle, type, payload),
    // as in the other card helpers, so reordering that struct means changing them all. Callers
    // vary only the title; the type, and with it the page that opens, stays the same.
    return {
        title, QStringLiteral("Choose a subject and answer questions"), StudyCoachSuggestionType::startPractice, {}
    };
}

// Builds the card that leads straight to practice on one topic. The keys must match those
// openTopicPractice() reads in the screen controller, which needs all three ids to open the topic.
StudyCoachSuggestion topicCard(const WeakTopicSummary &topic, const QString &title)
{
    QVariantMap payload;
    // A topic without an exam content still gets the key, with an invalid QVariant as its value.
    // The controller reads that as no id and opens the practice type page instead of the topic.
    payload.insert(QStringLiteral("examContentId"), topic.examContentId ? QVariant(*topic.examContentId) : QVariant());
    payload.insert(QStringLiteral("courseId"), topic.courseId);
    payload.insert(QStringLiteral("topicId"), topic.topicId);
    return { title, topic.recommendedAction(), StudyCoachSuggestionType::openTopic, payload };
}

// Leads to the topic's subject rather than to the topic, so the payload has no topicId. The
// controller opens the practice type page for the examContentId, or for the active package's first
// exam content when it has no value.
StudyCoachSuggestion subjectCard(const WeakTopicSummary &topic)
{
    QVariantMap payload;
    payload.insert(QStringLiteral("examContentId"), topic.examContentId ? QVariant(*topic.examContentId) : QVariant());
    payload.insert(QStringLiteral("courseId"), topic.courseId);
    return { QStringLiteral("Open ") + topic.subjectName, QStringLiteral("Choose a topic from this subject"),
             StudyCoachSuggestionType::openSubject, payload };
}

// Has the same type as subjectCard() but no ids, for replies where no subject is known yet; the
// controller then falls back to the active package's first exam content.
StudyCoachSuggestion chooseSubject()
{
    return { QStringLiteral("Choose subject"),
             QStringLiteral("Select a subject to practise"),
             StudyCoachSuggestionType::openSubject,
             {} };
}

StudyCoachSuggestion mockExam()
{
    return { QStringLiteral("Take mock exam"),
             QStringLiteral("Start a full practice session"),
             StudyCoachSuggestionType::takeMockExam,
             {} };
}

StudyCoachSuggestion resultsCard()
{
    return { QStringLiteral("View results"),
             QStringLiteral("Check saved practice results"),
             StudyCoachSuggestionType::viewResults,
             {} };
}

// Shares the viewResults type with resultsCard(), so both cards open the saved results list; they
// differ only in their wording.
StudyCoachSuggestion readinessCheck()
{
    return { QStringLiteral("Check readiness"),
             QStringLiteral("Estimate exam preparedness"),
             StudyCoachSuggestionType::viewResults,
             {} };
}

StudyCoachSuggestion failedReview()
{
    return { QStringLiteral("Review failed questions"),
             QStringLiteral("Use your recent wrong answers"),
             StudyCoachSuggestionType::reviewFailedQuestions,
             {} };
}

StudyCoachSuggestion bookmarksCard()
{
    return { QStringLiteral("Open bookmarks"),
             QStringLiteral("Review saved questions"),
             StudyCoachSuggestionType::viewBookmarks,
             {} };
}

StudyCoachSuggestion studyPlanCard()
{
    return { QStringLiteral("Continue study plan"),
             QStringLiteral("Open your personalized plan"),
             StudyCoachSuggestionType::continueStudyPlan,
             {} };
}

// Keeps the order and any repeated names. An empty list joins to an empty string, which
// readiness() uses as its sign that there is no risk area to mention.
QStringList topicNamesOf(const std::vector<WeakTopicSummary> &topics)
{
    QStringList names;
    for (const WeakTopicSummary &topic : topics)
        names << topic.topicName;
    return names;
}

}

QString studyCoachSuggestionTypeName(StudyCoachSuggestionType type)
{
    // Indexed by the enumerator's number, so the order must be that of StudyCoachSuggestionType:
    // openTopic is 1 and gives "openTopic". A new enumerator needs its name at the same position
    // here, or the lookup gives a wrong name or reads past the array.
    static const char *const names[] = { "openSubject",   "openTopic",    "startPractice", "reviewFailedQuestions",
                                         "viewBookmarks", "takeMockExam", "viewResults",   "continueStudyPlan" };
    return QString::fromLatin1(names[int(type)]);
}

StudyCoachResponse StudyCoachTemplateService::greeting()
{
    return { QStringLiteral(
                 "Hello. I can help you decide what to study, review weak topics, check bookmarks, and estimate "
                 "exam readiness using your offline practice records."),
             {} };
}

StudyCoachResponse StudyCoachTemplateService::help()
{
    return {
        QStringLiteral(
            "I can help with your weak topics, failed questions, bookmarks, study plan, and exam readiness.\n\n"
            "Try asking: \"What should I study today?\", \"Show my weak topics\", or \"Review my failed questions.\""),
        {}
    };
}

StudyCoachResponse StudyCoachTemplateService::explain()
{
    // The first card is written out because its subtitle differs from failedReview(); its type is
    // the same, so it opens the same page.
    return { QStringLiteral(
                 "I can explain a question when it is opened from a question review or bookmarked question screen.\n\n"
                 "For now, open the question you want to understand and use its saved explanation. If no explanation "
                 "exists, revise the topic and practise similar questions."),
             { { QStringLiteral("Review failed questions"),
                 QStringLiteral("Open recent wrong answers"),
                 StudyCoachSuggestionType::reviewFailedQuestions,
                 {} },
               bookmarksCard() } };
}

// The shared reply of studyToday(), weakTopics() and readiness() when the context has no history.
// Its cards all work without ids, since there are no records to take a topic from.
StudyCoachResponse StudyCoachTemplateService::noAttempts()
{
    return { QStringLiteral(
                 "You do not have enough practice history yet.\n\nStart with a short practice test so I can understand "
                 "your strengths and weak areas. After that, I can recommend topics, failed questions, and a study "
                 "plan based on your result."),
             { startPractice(QStringLiteral("Start diagnostic practice")), chooseSubject(), mockExam() } };
}

// Each limit belongs to the band above it: 39 needs serious revision, 40 is building up. It takes
// the rounded score so that the band agrees with the number shown; 59.6 is shown as 60 and so
// counts as fairly prepared.
QString StudyCoachTemplateService::readinessBand(int roundedScore)
{
    if (roundedScore < 40)
        return QStringLiteral("Needs serious revision");
    if (roundedScore < 60)
        return QStringLiteral("Building up");
    if (roundedScore < 75)
        return QStringLiteral("Fairly prepared");
    if (roundedScore < 90)
        return QStringLiteral("Strong");
    return QStringLiteral("Excellent");
}

StudyCoachResponse StudyCoachTemplateService::studyToday(const StudyCoachContext &context) const
{
    // Checked first, so the branch without weak topics below can truthfully say that practice
    // history has begun.
    if (!context.hasHistory())
        return noAttempts();
    const std::vector<WeakTopicSummary> topics = _recommendations.weakTopics(context, 3);
    StudyCoachResponse response;
    StudyCoachSuggestion first;
    // The first topic supplies the reason, the accuracy and the practice card, while the bold line
    // names all the topics that came back. The reply therefore relies on the recommender putting
    // the topic to start with first.
    if (!topics.empty()) {
        const WeakTopicSummary &t1 = topics.front();
        response.text =
            QStringLiteral("Today, focus on **") + topicNamesOf(topics).join(QStringLiteral(", "))
            + QStringLiteral("**.\n\nStart with ") + t1.topicName + QStringLiteral(" in ") + t1.subjectName
            + QStringLiteral(" because your accuracy there is ") + percentText(t1.accuracy())
            + QStringLiteral(
                "%. Revise for 20 minutes, answer 15 focused questions, then review only the ones you missed.");
        first = topicCard(t1, QStringLiteral("Practice ") + t1.topicName);
    } else {
        // Takes the first subject as the lowest, so it depends on the order in which the context
        // lists them. The pointer is null when there are no subjects, and the sentence then ends
        // without naming one.
        const SubjectPerformanceSummary *lowest =
            context.subjectPerformances.empty() ? nullptr : &context.subjectPerformances.front();
        response.text =
            QStringLiteral("You do not have a clear weak topic yet, but you have started building practice history.\n\n"
                           "Do one mixed practice session today")
            + (lowest ? QStringLiteral(" and include ") + lowest->subjectName : QString())
            + QStringLiteral(". After that, review every wrong answer so I can give sharper topic recommendations.");
        first = startPractice();
    }
    // Only the first card depends on the branch taken above; the other two follow in both cases.
    response.suggestions = { first, failedReview(), readinessCheck() };
    return response;
}

StudyCoachResponse StudyCoachTemplateService::weakTopics(const StudyCoachContext &context) const
{
    if (!context.hasHistory())
        return noAttempts();
    const std::vector<WeakTopicSummary> topics = _recommendations.weakTopics(context, 5);
    // There is history, but no topic came back as weak. The 3 questions named in the text are
    // fixed wording, not a value read from the recommender, so a changed threshold means changing
    // this sentence too.
    if (topics.empty()) {
        return { QStringLiteral(
                     "I do not have enough low-accuracy topic data yet.\n\nTake a few topic-based practice sessions "
                     "first. Once you answer at least 3 questions in a topic, I can identify weak areas more "
                     "confidently."),
                 { startPractice(), resultsCard() } };
    }
    QStringList lines;
    for (std::size_t i = 0; i < topics.size(); ++i) {
        // Numbers the lines from 1 in the recommender's order; a topic with an accuracy of 33.3 in
        // first place reads "1. Name - 33% accuracy".
        lines << QString::number(i + 1) + QStringLiteral(". ") + topics[i].topicName + QStringLiteral(" - ")
                + percentText(topics[i].accuracy()) + QStringLiteral("% accuracy");
    }
    // Safe to take because the empty case has returned. This topic is used for the advice and for
    // two cards, one to the topic itself and one to its subject.
    const WeakTopicSummary &t1 = topics.front();
    return { QStringLiteral("Your weakest topics right now are:\n\n") + lines.join(QLatin1Char('\n'))
                 + QStringLiteral("\n\nStart with ") + t1.topicName + QStringLiteral(". You attempted ")
                 + QString::number(t1.attempts) + QStringLiteral(" questions and got ") + QString::number(t1.correct)
                 + QStringLiteral(" correct. Revise it first, then answer 15 focused practice questions."),
             { topicCard(t1, QStringLiteral("Practice ") + t1.topicName), failedReview(), subjectCard(t1) } };
}

StudyCoachResponse StudyCoachTemplateService::failedQuestions(const StudyCoachContext &context) const
{
    // Decided by the count of wrong answers and not by hasHistory(), so a learner who has
    // practised without a mistake gets this reply as well.
    if (context.wrongAttemptCount < 1) {
        return { QStringLiteral(
                     "You do not have failed questions saved from recent practice yet.\n\nTake a short practice "
                     "session first. Any wrong answers will help me guide your review."),
                 { startPractice(), resultsCard() } };
    }
    // Gathers at most three subjects that have a wrong answer, in the context's order. Subjects
    // without one are passed over and do not use up a place.
    QStringList names;
    for (const SubjectPerformanceSummary &subject : context.subjectPerformances) {
        if (names.size() == 3)
            break;
        if (subject.wrong >= 1)
            names << subject.subjectName;
    }
    // The bold span opens before the number and closes after "failed questions"; the marks must
    // stay paired, or formatRichText() makes the rest of the reply bold. With no subject names the
    // whole sentence about them is dropped.
    return { QStringLiteral("You currently have **") + QString::number(context.wrongAttemptCount)
                 + QStringLiteral(" failed questions** to review.")
                 + (names.isEmpty() ? QString()
                                    : QStringLiteral("\n\nMost of the recent mistakes are around ")
                            + names.join(QStringLiteral(", ")) + QLatin1Char('.'))
                 + QStringLiteral(
                     "\n\nReview the latest wrong answers first, then retry practice from the same subjects."),
             { failedReview(), startPractice(QStringLiteral("Retry wrong areas")), resultsCard() } };
}

StudyCoachResponse StudyCoachTemplateService::bookmarks(const StudyCoachContext &context) const
{
    if (context.bookmarkCount < 1) {
        return { QStringLiteral(
                     "You do not have bookmarked questions yet.\n\nWhen you see a difficult or important question, "
                     "bookmark it so you can revise it quickly before a mock or exam."),
                 { startPractice(), resultsCard() } };
    }
    // As in failedQuestions(), the "**" pair spans the number and the words after it, although its
    // two halves stand in separate literals.
    return { QStringLiteral("You have **") + QString::number(context.bookmarkCount)
                 + QStringLiteral(
                     " bookmarked questions**.\n\nUse them for quick revision before your next mock. Start with "
                     "the most recent ones and remove any question you now understand well."),
             { bookmarksCard(), startPractice(QStringLiteral("Practice bookmarked topics")) } };
}

StudyCoachResponse StudyCoachTemplateService::studyPlan(const StudyCoachContext &context) const
{
    // There is no history check here: the plan is given in any case, with general wording for each
    // topic that is lacking. With one weak topic, day 1 names it and day 2 says "another important
    // topic".
    const std::vector<WeakTopicSummary> topics = _recommendations.weakTopics(context, 2);
    const QString a = topics.size() >= 1 ? topics[0].topicName : QStringLiteral("your weakest topic");
    const QString b = topics.size() >= 2 ? topics[1].topicName : QStringLiteral("another important topic");
    return { QStringLiteral("Here is a simple 3-day offline plan:\n\nDay 1:\n- Revise ") + a
                 + QStringLiteral(".\n- Answer 20 questions.\n- Review all wrong answers.\n\nDay 2:\n- Practise ") + b
                 + QStringLiteral(
                     ".\n- Answer 20 questions.\n- Bookmark difficult questions.\n\nDay 3:\n- Take a mixed "
                     "practice test.\n- Review failed questions.\n- Check your readiness again."),
             { studyPlanCard(), startPractice(), failedReview() } };
}

StudyCoachResponse StudyCoachTemplateService::readiness(const StudyCoachContext &context) const
{
    if (!context.hasHistory())
        return noAttempts();
    // Rounded once, and the result is used for both the number and the band. A score of 74.5
    // becomes 75, so the text shows 75% and calls it strong, where the unrounded value would fall
    // in the band below.
    const int score = int(std::round(_recommendations.readinessScore(context)));
    const QString risk = topicNamesOf(_recommendations.weakTopics(context, 2)).join(QStringLiteral(" and "));
    // The band is put in lower case because it stands in the middle of a sentence. The closing
    // paragraph about risk areas is added only when there is a weak topic to name.
    return { QStringLiteral("Your current readiness estimate is **") + QString::number(score)
                 + QStringLiteral("%**.\n\nThat means you are ") + readinessBand(score).toLower()
                 + QStringLiteral(
                     ". This is only an estimate based on your local practice history, not a guaranteed exam "
                     "prediction.")
                 + (risk.isEmpty() ? QString()
                                   : QStringLiteral("\n\nYour main risk areas are ") + risk
                            + QStringLiteral(". Focus on them before taking another full mock.")),
             { startPractice(QStringLiteral("Practice weak topics")), mockExam(), resultsCard() } };
}

StudyCoachResponse StudyCoachTemplateService::subjectRevision(const StudyCoachContext &context,
                                                              const std::optional<QString> &subjectName) const
{
    // Without a subject name there is nothing to look up, so the general help is given instead.
    if (!subjectName)
        return help();
    const QString &name = *subjectName;
    // Stays null when the context has no performance for that subject, and the accuracy sentence
    // is then left out. Otherwise it points into the context, which is not changed during the
    // call.
    const SubjectPerformanceSummary *subject = nullptr;
    for (const SubjectPerformanceSummary &candidate : context.subjectPerformances) {
        if (candidate.subjectName.compare(name, Qt::CaseInsensitive) == 0) {
            subject = &candidate;
            break;
        }
    }
    std::vector<WeakTopicSummary> weak;
    // Reads the context's list directly, since the recommender's call takes no subject. It keeps
    // the first three matches in list order, comparing names without regard to case.
    for (const WeakTopicSummary &topic : context.weakTopics) {
        if (weak.size() == 3)
            break;
        if (topic.subjectName.compare(name, Qt::CaseInsensitive) == 0)
            weak.push_back(topic);
    }
    const QString focus = weak.empty()
        ? QStringLiteral("Start with a short mixed practice session so I can identify your weak topics in ") + name
            + QLatin1Char('.')
        : QStringLiteral("Focus on ") + topicNamesOf(weak).join(QStringLiteral(", ")) + QStringLiteral(" first.");
    StudyCoachResponse response;
    // The two lookups are independent: a subject can have an accuracy but no weak topics, or
    // neither, so each part of the text is decided by itself. The name appears in the caller's
    // spelling, not the context's.
    response.text = QStringLiteral("For ") + name + QStringLiteral(" revision, ") + focus
        + (subject ? QStringLiteral("\n\nYour recent ") + name + QStringLiteral(" accuracy is ")
                   + percentText(subject->accuracy()) + QStringLiteral("%.")
                   : QString());
    // The topic card is added only when a weak topic was found, and goes first; the general
    // practice card follows in either case, so the reply has one or two cards.
    if (!weak.empty())
        response.suggestions.push_back(topicCard(weak.front(), QStringLiteral("Practice ") + weak.front().topicName));
    response.suggestions.push_back(startPractice(QStringLiteral("Open ") + name + QStringLiteral(" practice")));
    return response;
}

StudyCoachResponse StudyCoachTemplateService::topicPractice(const StudyCoachContext &context,
                                                            const std::optional<QString> &topicName) const
{
    if (!topicName)
        return help();
    const QString &name = *topicName;
    // The first topic whose name matches without regard to case decides the reply. If two subjects
    // have a topic of the same name, the later one in the list is not looked at.
    for (const WeakTopicSummary &topic : context.weakTopics) {
        if (topic.topicName.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        return { name + QStringLiteral(" is currently one of your review areas.\n\nYou attempted ")
                     + QString::number(topic.attempts) + QStringLiteral(" questions and your accuracy is ")
                     + percentText(topic.accuracy())
                     + QStringLiteral("%. Revise the topic briefly, then answer 15 focused questions."),
                 { topicCard(topic, QStringLiteral("Practice ") + name) } };
    }
    // Reached when the topic is not among the weak ones. That it is in the local content rests on
    // the caller, as no lookup is made here, and without ids at hand the card offers general
    // practice.
    return { QStringLiteral("I found ") + name
                 + QStringLiteral(
                     " in your local content.\n\nOpen the topic practice area and answer a few questions. After "
                     "that, I can use your result to give better guidance."),
             { startPractice(QStringLiteral("Start topic practice")) } };
}
