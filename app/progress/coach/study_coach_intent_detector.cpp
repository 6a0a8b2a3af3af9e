/*
 * Matches a typed question against an ordered table of key phrases. detect() normalizes the text,
 * looks for a listed subject and topic in it, and returns the first table row whose phrases occur
 * and whose required name was found, so the order of rows decides between overlapping ones. Table
 * phrases and names are normalized before they are compared, while aliases are compared as written
 * and must already be in normalized form.
 */
#include "study_coach_intent_detector.h"

#include <QHash>

namespace {

struct IntentPhrases
{
    StudyCoachIntentType type;
    // 0: the phrases alone; 1: also a topic name found; 2: also a subject name found.
    int needs;
    QStringList phrases;
};

const QList<IntentPhrases> &intentTable()
{
    // Order matters because the first matching row wins. With Mathematics listed as a subject,
    // "help with maths" matches "help" in the subjectRevision row; without it that row is skipped
    // and the later help row answers. "revise" is in both the topic and the subject row, so a
    // named topic takes precedence.
    static const QList<IntentPhrases> table {
        { StudyCoachIntentType::greeting, 0, { "hi", "hello", "hey", "good morning", "good afternoon" } },
        { StudyCoachIntentType::studyToday,
          0,
          { "what should i study today", "what should i read today", "recommend topic", "what next", "study suggestion",
            "what should i focus on", "focus on before" } },
        { StudyCoachIntentType::weakTopics,
          0,
          { "weak topics", "where am i weak", "topics i failed", "poor topics", "weakest subject", "bad at" } },
        { StudyCoachIntentType::failedQuestions,
          0,
          { "failed questions", "questions i missed", "wrong answers", "review mistakes", "got wrong",
            "retry wrong" } },
        { StudyCoachIntentType::explainQuestion,
          0,
          { "explain this question", "why is the answer", "why is option", "explain answer", "help me understand" } },
        { StudyCoachIntentType::bookmarks,
          0,
          { "bookmarks", "saved questions", "questions i saved", "favourite questions", "favorite questions" } },
        { StudyCoachIntentType::studyPlan,
          0,
          { "create study plan", "plan my reading", "timetable", "revision plan", "study schedule" } },
        { StudyCoachIntentType::readiness,
          0,
          { "am i ready", "readiness", "ready for exam", "score prediction", "can i pass", "prepared am i" } },
        { StudyCoachIntentType::topicPractice, 1, { "practice", "questions on", "revise", "show me" } },
        { StudyCoachIntentType::subjectRevision, 2, { "revise", "teach", "show", "help", "practice" } },
        { StudyCoachIntentType::help, 0, { "help", "what can you do", "commands" } },
        { StudyCoachIntentType::performanceSummary, 0, { "performance", "summary", "my score", "progress" } },
    };
    return table;
}

const QHash<QString, QStringList> &subjectAliases()
{
    // Keys are normalized full names. An alias may stand under several keys, as "crs" does; the
    // name that comes first in the list being searched then wins.
    static const QHash<QString, QStringList> aliases {
        { "mathematics", { "math", "maths" } },
        { "english language", { "english" } },
        { "christian religious studies", { "crs", "christian religion" } },
        { "christian religious knowledge", { "crk", "crs" } },
        { "islamic religious studies", { "irs", "islamic religion" } },
        { "literature in english", { "literature" } },
    };
    return aliases;
}

bool matchesAny(const QString &text, const QStringList &words, const QStringList &phrases)
{
    for (const QString &raw : phrases) {
        // An empty phrase has to be skipped, since every text contains the empty string.
        const QString phrase = StudyCoachIntentDetector::normalize(raw);
        if (phrase.isEmpty())
            continue;
        // A single word of up to three letters must equal a whole word, otherwise "hi" would be
        // found inside "which". Longer phrases match anywhere, so "practice" also accepts
        // "practices".
        if (!phrase.contains(QLatin1Char(' ')) && phrase.size() <= 3) {
            if (words.contains(phrase))
                return true;
        } else if (text.contains(phrase)) {
            return true;
        }
    }
    return false;
}

std::optional<QString> findName(const QString &text, const QStringList &words, const QStringList &names)
{
    // The order of the list decides, not the position in the text. The length test drops names
    // with nothing left after normalizing, which would otherwise match every question.
    for (const QString &name : names) {
        const QString normalized = StudyCoachIntentDetector::normalize(name);
        if (normalized.size() >= 2 && text.contains(normalized))
            return name;
        const auto aliases = subjectAliases().constFind(normalized);
        if (aliases == subjectAliases().cend())
            continue;
        for (const QString &alias : *aliases) {
            // An alias of several words is searched in the text, while a single word must stand
            // alone, so "math" is not found in "aftermath".
            if (alias.contains(QLatin1Char(' ')) ? text.contains(alias) : words.contains(alias))
                return name;
        }
    }
    return std::nullopt;
}

}

QString studyCoachIntentName(StudyCoachIntentType type)
{
    // Indexed by the enum's value, so the entries must stay in the declaration order of
    // StudyCoachIntentType, and a new type needs its name at the same position.
    static const char *const names[] = { "studyToday",    "weakTopics",         "failedQuestions", "explainQuestion",
                                         "bookmarks",     "studyPlan",          "readiness",       "subjectRevision",
                                         "topicPractice", "performanceSummary", "greeting",        "help",
                                         "unknown" };
    return QString::fromLatin1(names[int(type)]);
}

QString StudyCoachIntentDetector::normalize(const QString &text)
{
    const QString lower = text.toLower();
    QString out;
    out.reserve(lower.size());
    bool blank = false;
    for (const QChar c : lower) {
        const bool keep =
            (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        if (keep) {
            if (blank && !out.isEmpty())
                out += QLatin1Char(' ');
            blank = false;
            out += c;
        } else {
            // Anything else, white space included, separates words.
            blank = true;
        }
    }
    return out;
}

StudyCoachIntent StudyCoachIntentDetector::detect(const QString &text, const QStringList &subjectNames,
                                                  const QStringList &topicNames) const
{
    const QString normalized = normalize(text);
    // A text without a Latin letter or digit gives the unknown intent with no names.
    if (normalized.isEmpty())
        return {};
    const QStringList words = normalized.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const std::optional<QString> subject = findName(normalized, words, subjectNames);
    const std::optional<QString> topic = findName(normalized, words, topicNames);
    for (const IntentPhrases &entry : intentTable()) {
        if (entry.needs == 1 && !topic)
            continue;
        if (entry.needs == 2 && !subject)
            continue;
        if (!matchesAny(normalized, words, entry.phrases))
            continue;
        // These two drop any name that was found. The other intents carry both names, even where
        // their row does not require them.
        if (entry.type == StudyCoachIntentType::greeting || entry.type == StudyCoachIntentType::help)
            return { entry.type, std::nullopt, std::nullopt };
        return { entry.type, subject, topic };
    }
    return { StudyCoachIntentType::unknown, subject, topic };
}
