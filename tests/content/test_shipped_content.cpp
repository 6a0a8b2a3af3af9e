// Every paper that ships, read through the real readers: the built-in exam contents from the built
// asset tree (FileReaderJson), and every subject zip unpacked into a fresh exam content folder and
// read with FileReaderArchive. Checks that every file decodes, every answer letter names one of the
// options shown (A to D; no shipped paper has a fifth option), every objective question explains
// its answer, answer letters are spread evenly over each paper, every image of question, option,
// explanation, passage, instruction and study note resolves to a file, every passage and
// instruction range lies inside its paper, no two objective questions of an exam content have stems
// and keys 80 % alike (nor are one item with other numbers), no question of a subject is copied in
// another exam content (the stem alone 80 % alike, the same options with a like stem, the same key
// with a shared distractor, a stem that states the other's key, or the same data), no study note
// works a question's own numbers (a theory question's too), the data of its passage's table or
// figure, or labels its figure with the key, or holds ten words of its stem, or its stem with the
// key filled in, or the reaction its key writes (nor a literature note its key, a stem's framing
// with its answer, or what a quotation of a stem shows), no worked example of a subject's note (its
// figures included), in any exam content, works the data of one of its questions (their values with
// their units), nor writes a reaction or cell of a stem with its key, nor a stem's one value with
// the key's beside it in another unit, no note of a literature work tells what a question of its
// themes topic asks the meaning of, no stem states the key of another question of its paper, no key
// answers another question of its paper (in its words, or as the step the other asks), no one key
// is that of most of a set of questions (those of an instruction, or a run with the same options), every theory question
// shows its marks per part and has a marking note with the same total, question ids follow the
// numbering rule and no id of an exam content is used twice across its objective and theory files,
// the paper and topic counts agree (a topic's counts with the questions filed under it), topics
// name existing questions and carry a study note, no topic or classification id is used by two exam
// contents, the default catalogue matches what ships, in each paper the strictly longest option is
// the key of about a quarter of the questions that have one, and in each subject and paper no
// length rank of the key (nor, in a subject, a pair of ranks) stands out or falls short, and in each
// subject the one option that joins two ideas is the key no more often than chance, nor, where two
// options or more join, is the key one of them more or less often than chance; no sentence of a note
// works a question's own numbers to its key (single digits too), no note's figure is a question's
// figure redrawn with other words, no explanation states the key of another question of its paper,
// and an option with an absolute word, or the strictly shortest option, is the key about as often
// as chance puts it there. Each problem names the source file under content-src/ and the question
// or topic id.
#include "asset_folder_fixture.h"
#include "await_task.h"
#include "content/download/extract_zip_file.h"
#include "content/download/subject_zip.h"
#include "content/files/file_handler.h"
#include "content/readers/file_reader_archive.h"
#include "content/readers/file_reader_json.h"
#include "model/json/json_fields.h"
#include "model/packages/package.h"
#include "support/asset_folder.h"
#include "support/errors.h"
#include "test_registry.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

// A paper of this many objective questions or more keeps each answer letter A to D between these
// shares; in every paper no letter is the key more than maxLetterRun times running.
constexpr qint64 spreadFrom = 40;
constexpr double lowestShare = 0.20;
constexpr double highestShare = 0.30;
constexpr int maxLetterRun = 3;
// Two objective questions of one exam content whose stems and keys share this much of their words
// ask the same thing: one of them is a near-duplicate.
constexpr double alikeFrom = 0.8;
// One subject's question in two exam contents is a copy when the two stems share copiedStemFrom of
// their words, whatever their options and keys (the same stem may ask the opposite question), or
// when the options as shown are the same but for one, in any order, and the stems share
// sameKeyStemsFrom of their words with the same key, or otherKeyStemsFrom with another key.
constexpr double copiedStemFrom = 0.8;
constexpr double sameOptionsFrom = 0.75;
constexpr double sameKeyStemsFrom = 0.3;
constexpr double otherKeyStemsFrom = 0.5;
// They are the same item, too, when they have the same key and share a distractor with stems
// sameConceptStemsFrom alike; when one's stem states the other's key (a key of keyProseWords words of
// three letters or more, word for word) with stems keyInStemStemsFrom alike; or when they work the
// same data with stems sameDataStemsFrom alike: their stems and keys share sharedMeasures measured
// numbers (written with a decimal point, or above 9), or their workings (stem, key and explanation)
// share sharedWorking numbers, one of them the other's key.
constexpr double sameConceptStemsFrom = 0.5;
constexpr double keyInStemStemsFrom = 0.3;
constexpr qsizetype keyProseWords = 3;
constexpr double sameDataStemsFrom = 0.4;
constexpr qsizetype sharedMeasures = 2;
constexpr qsizetype sharedWorking = 3;
// Each area of content-src/syllabus_areas.json is taught by at least this many objective questions.
constexpr qsizetype questionsPerArea = 5;
// Of the questions of a paper whose one option is strictly the longest, between these shares have
// it as the key (the lower share rounded down, the upper up), so that picking the longest option
// is no better a guess than any other; a paper with fewer such questions than longestFrom is not
// held to it.
constexpr qint64 longestFrom = 8;
constexpr double longestLowest = 0.25;
constexpr double longestHighest = 0.30;
// Ranking a question's four options by shown length (1 the longest, 4 the shortest) when all four
// lengths differ: in a subject of rankedFrom such questions or more, no rank is the key's more
// often than rankHighest nor less often than rankLowest, and no two ranks together more often than
// rankPairHighest; in a paper of paperRankedFrom such questions or more, no rank is the key's more
// often than paperRankHighest nor less often than paperRankLowest.
constexpr qint64 rankedFrom = 20;
constexpr double rankHighest = 0.35;
constexpr double rankLowest = 0.15;
constexpr double rankPairHighest = 0.60;
constexpr qint64 paperRankedFrom = 20;
constexpr double paperRankHighest = 0.50;
constexpr double paperRankLowest = 0.10;
// An option joins two ideas when its shown text holds the word "and" or "both", or "as well as"
// ("oxygen and water", "both of them equally"); an "and" inside one hyphenated word
// ("ball-and-socket joint") names one thing. Of the questions whose one option joins two ideas,
// that option is the key of at most joinedHighestPercent % in every subject of joinedFrom such
// questions or more, and in the subjects of fewer such questions taken together: a learner who
// picks the one joined option must do no better than chance.
constexpr qint64 joinedFrom = 10;
constexpr qint64 joinedHighestPercent = 30;
// Of the questions where two options or more join two ideas, the key is one of them as often as
// chance puts it there (joined options / 4, over the questions) within amongJoinedFromChance
// points of a hundred, either way, in every subject of joinedFrom such questions or more and in
// the subjects of fewer taken together: a learner who picks among the joined options, or rules
// them out, must do no better than chance.
constexpr qint64 amongJoinedFromChance = 10;
// A cue that picks options without reading them (an option with an absolute word that the stem does
// not hold, the strictly shortest option) is the key about as often as chance puts it there. The
// count of such keys is near normal, with the mean and variance of the chances summed; it is held
// within cueBankZ standard deviations over the bank, and within cueSubjectZ in each subject whose
// expected keys and non-keys are both cueFrom or more (the smaller subjects taken together). A bound
// in standard deviations grows with the subject, so a small subject is not failed by noise; at 2.5 a
// subject at chance fails one time in eighty, and ten subjects together about one time in eight, a
// price for finding a tell that a learner in one subject can use.
constexpr double cueBankZ = 2.0;
constexpr double cueSubjectZ = 2.5;
constexpr double cueFrom = 5;
// A study note teaches the method with numbers of its own. It gives a question of its topic away
// when one worked example of it (a paragraph, list item or table cell, read as a whole) holds
// every number of the question's stem (two or more; the data in brackets, "(Ag = 108)", left out)
// together with the key's, one of them more than a digit; or, for a stem of one number, when two
// sentences of it hold that number and the key's with the same unit ("100 cm³ … 79 cm³"). A theory
// question is given away when one worked example holds every number of its stem (its marks left
// out) and a number of its model answer that the stem does not give, more than a digit. Any note of
// the subject gives a question away when it holds a run of stemRun words of its stem,
// proseWordsInRun of them words of three letters or more (a formula or a table of data is no run
// of words). The plot notes of the literature texts may name the events, not quote a key of
// quotedKeyWords words or more, nor tell an item's framing with its answer: no sentence of them
// holds framingShare of the content words of a stem and its key (framingWords of them at least,
// one of the key's own).
constexpr qsizetype stemRun = 10;
constexpr qsizetype proseWordsInRun = 5;
constexpr qsizetype quotedKeyWords = 4;
constexpr double framingShare = 0.6;
constexpr qsizetype framingWords = 4;
constexpr qint64 literatureExamContent = 5;
// A question whose data lie in its paper's passage (a table) or in its figure, and whose stem says
// only "Using the table", is given away too: by any note of the subject one paragraph, list item,
// table row or figure of which holds dataRun of those numbers running (a scale or a list of classes,
// each number the same step on from the one two before it, 1 2 3 4 or 1 10 11 20, is no data); and
// by a figure of its topic's note labelled with its key (more than a digit, not a round ten). A stem with a blank is
// given away by a note that holds filledRun words running of it with the key filled in, the key's
// among them ("it is high time we went"); a key that writes a reaction by a note that writes it.
// A literature note may not tell what a quotation of a stem shows: no sentence of it holds
// quotedRun words running of the quotation with a word of the key that the stem does not hold.
// The summary of the work (its course's syllabus) is read as a note too, but it tells every event,
// the framing of the plot items included.
constexpr qsizetype dataRun = 4;
// A sentence of a note of the subject works a question when it reaches the key's value as a result
// from every value of the stem, workedValues values of the question at least (its data in brackets
// counted where the sentence holds them), single digits included: "∫₀³ 2x dx = 9" works "the area
// under y = 2x up to x = 3" keyed 9.
constexpr qsizetype workedValues = 3;
constexpr qsizetype filledRun = 5;
constexpr qsizetype quotedRun = 3;
// A figure of a note is a figure of a question redrawn when, their words left out, drawnAlike of
// their shapes are one (the same element with the same geometry, each number within drawnTolerance
// of the picture's units, the one drawing moved as a whole or not), each drawing of drawnFrom
// shapes or more: the note's labels then name the parts the question asks about.
constexpr double drawnAlike = 0.8;
constexpr double drawnTolerance = 3;
constexpr qsizetype drawnFrom = 4;
// Within a paper, the stem of one question states another's key when it holds the key's measured
// value and shares another datum with its stem, or holds every content word of a key of two words
// or more with stems statedKeyStemsFrom alike (a key of statedKeyWords such words needs no more).
constexpr double statedKeyStemsFrom = 0.3;
constexpr qsizetype statedKeyWords = 4;
// A value of one digit is common ("5 cm", "2 s"): it states a key where figuresInSetting other values
// of the two stems match. A key's words running in another stem state it where the two stems share
// a word of their own, one that at most tyingStems stems of the paper hold ("separated", "food").
constexpr qsizetype figuresInSetting = 2;
constexpr qsizetype tyingStems = 3;
// The explanation of one question of a paper states another's key when it holds the key's value
// where the two stems share explainedSetting values past a digit, or the key's words with words of
// the other's stem (explainedStemShare of them when the key's words do not run as in the key).
constexpr qsizetype explainedSetting = 2;
constexpr double explainedStemShare = 0.5;
// Within a paper, the key of one question answers another when it holds answeringWords content
// words or more of its own, answeringShare of them words of the other's stem and key and one of
// them a word of the other's key (words compared by their first rootLetters letters: "concentrated" is "concentration"), and the two stems
// share a word that at most tyingStems stems of the paper hold; or when one question asks a step
// that another works: the other's key is a value of its stem, and the other's working (stem, key
// and explanation) holds its stem's values and reaches its key ("cos 120°" → −½ and a triangle
// whose working is cos θ = −½, so θ = 120°).
constexpr qsizetype answeringWords = 4;
constexpr double answeringShare = 0.6;
constexpr qsizetype rootLetters = 5;
// The questions one instruction of a paper covers, or a run of consecutive questions with the same
// options as shown, are a set: in a set of setFrom questions or more, no key (a key that holds it
// word for word counted with it) is that of more than half of them.
constexpr qsizetype setFrom = 4;
// A literature question filed under its work's themes, characters and style topic asks what a
// theme, role, image or device means: no sentence of that topic's note, nor of the lists of the
// work's summary (its characters and themes), holds a word of the stem that names its matter (one
// that at most a fifth of the course's stems hold: not the hero's name) with two words of the
// key's own (its one word, for a key of one).
constexpr qsizetype matterStemsDivisor = 5;
constexpr qsizetype meaningWords = 2;
// Ids: paper = course x 100 + n; objective question = paper x 100 + its number (1 to
// lastObjectiveNumber); theory question = paper x 100 + theoryIdsFrom + its place in the paper's
// theory file (a question's parts are entries of their own).
constexpr qint64 theoryIdsFrom = 90;
constexpr qint64 lastObjectiveNumber = theoryIdsFrom - 1;
constexpr qint64 lastTheoryNumber = 99 - theoryIdsFrom;

// The words of a text, its images by name; the common function words of a stem left out.
QSet<QString> words(const QString &html, bool withFunctionWords)
{
    static const QRegularExpression image(QStringLiteral("<img\\b[^>]*\\bsrc\\s*=\\s*\"([^\"]*)\"[^>]*>"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    // A formula is one word (CH<sub>3</sub>CH<sub>2</sub>OH is CH3CH2OH, not CH, 3, 2 and OH), and a
    // sign stays with its number: kg m⁻¹ s⁻² is not kg m² s⁻³.
    static const QRegularExpression raisedOrLowered(QStringLiteral("</?(?:sub|sup)\\b[^>]*>"),
                                                    QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression word(QStringLiteral("[−-]?[^\\W_]+(?:\\.[^\\W_]+)*"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    static const QSet<QString> functionWords = { "a",     "an",    "the",   "of",    "to",     "in",    "on",   "at",
                                                 "by",    "for",   "with",  "from",  "and",    "or",    "is",   "are",
                                                 "was",   "were",  "be",    "been",  "it",     "its",   "this", "that",
                                                 "these", "those", "which", "what",  "how",    "find",  "when", "if",
                                                 "as",    "than",  "into",  "after", "before", "does",  "do",   "has",
                                                 "have",  "had",   "will",  "would", "can",    "about", "per" };
    QString text = html;
    text.remove(raisedOrLowered)
        .replace(image, QStringLiteral(" \\1 "))
        .replace(tag, QStringLiteral(" "))
        .replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    QSet<QString> found;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QString w = it.next().captured(0);
        if (withFunctionWords || !functionWords.contains(w.toLower()))
            found.insert(w);
    }
    return found;
}

// The share of words two sets have in common (Dice): 1 for the same words, 0 for none shared.
double alike(const QSet<QString> &a, const QSet<QString> &b)
{
    if (a.isEmpty() || b.isEmpty())
        return 0;
    return 2.0 * double(QSet<QString>(a).intersect(b).size()) / double(a.size() + b.size());
}

// Text without its markup and spaces: what a learner would read.
QString plainText(const QString &html)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    return QString(html).remove(tag).remove(QStringLiteral("&nbsp;")).trimmed();
}

// What a learner reads of an option: tags removed, entities decoded, runs of white space made one
// space. An entity this cannot decode leaves *unknown set to it.
QString visibleText(const QString &html, QString *unknown)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]+>"));
    static const QRegularExpression entity(QStringLiteral("&(#[0-9]+|#[xX][0-9a-fA-F]+|[A-Za-z][A-Za-z0-9]*);"));
    static const QHash<QString, QString> named = {
        { "amp", "&" },   { "lt", "<" },   { "gt", ">" },
        { "quot", "\"" }, { "apos", "'" }, { "nbsp", QString(QChar(0xA0)) }
    };
    const QString text = QString(html).remove(tag);
    QString decoded;
    qsizetype from = 0;
    for (auto it = entity.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        decoded += text.mid(from, match.capturedStart() - from);
        from = match.capturedEnd();
        const QString name = match.captured(1);
        bool ok = false;
        const uint code = name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) ? name.mid(2).toUInt(&ok, 16)
            : name.startsWith(QLatin1Char('#'))                                     ? name.mid(1).toUInt(&ok, 10)
                                                                                    : 0;
        if (ok && code > 0 && code <= 0x10FFFF) {
            decoded += QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
        } else if (named.contains(name)) {
            decoded += named.value(name);
        } else {
            decoded += match.captured(0);
            if (unknown)
                *unknown = match.captured(0);
        }
    }
    decoded += text.mid(from);
    return decoded.simplified();
}

// The length of a text in characters, a character outside the basic plane counted once.
qsizetype characters(const QString &text)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!(text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()))
            ++n;
    }
    return n;
}

// The index of the option whose visible text is strictly longer (or, with shortest, shorter) than
// every other's, or -1 when that length is shared (empty options are not shown and take no part).
qsizetype strictlyLongest(const QStringList &options, QString *unknown, bool shortest = false)
{
    qsizetype foundAt = -1;
    qsizetype foundLength = -1;
    bool tied = false;
    for (qsizetype i = 0; i < options.size(); ++i) {
        const QString text = visibleText(options[i], unknown);
        if (text.isEmpty())
            continue;
        const qsizetype length = characters(text);
        if (foundLength < 0 || (shortest ? length < foundLength : length > foundLength)) {
            foundAt = i;
            foundLength = length;
            tied = false;
        } else if (length == foundLength) {
            tied = true;
        }
    }
    return tied ? -1 : foundAt;
}

// The options (indexes) that hold an absolute word ("always", "never", "only", "all", "every",
// "at once", ...) as shown that the stem does not hold: "ignore the always-or-never option" must win
// a learner nothing.
QList<qsizetype> absoluteOptions(const QString &stem, const QStringList &options)
{
    static const QRegularExpression absolute(
        QStringLiteral("(?<![\\w-])(?:always|never|only|all|every|everything|everyone|none|nothing|nobody|no one|"
                       "entirely|completely|totally|wholly|solely|invariably|at once)(?![\\w-])"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    const QString asked = visibleText(stem, nullptr).toLower();
    QList<qsizetype> found;
    for (qsizetype i = 0; i < options.size(); ++i) {
        const QString shown = visibleText(options[i], nullptr).toLower();
        for (auto it = absolute.globalMatch(shown); it.hasNext();) {
            static const QRegularExpression space(QStringLiteral("\\s+"));
            const QString word = it.next().captured(0).replace(space, QStringLiteral(" "));
            if (!QRegularExpression(QStringLiteral("(?<![\\w-])%1(?![\\w-])").arg(QRegularExpression::escape(word)),
                                    QRegularExpression::UseUnicodePropertiesOption)
                     .match(asked)
                     .hasMatch()) {
                found << i;
                break;
            }
        }
    }
    return found;
}

// Per subject: how often a cue (an option with an absolute word, the strictly shortest option)
// picks the key, against chance: a question whose cue picks k of its n options has the key among
// them with chance k / n, and the count of such keys has that mean and variance summed.
struct CueKeys
{
    qint64 questions = 0;
    qint64 keys = 0;
    double expected = 0;
    double variance = 0;
    void add(qsizetype picked, qsizetype options, bool key)
    {
        const double p = double(picked) / double(options);
        ++questions;
        keys += key ? 1 : 0;
        expected += p;
        variance += p * (1 - p);
    }
    double z() const { return variance > 0 ? (double(keys) - expected) / std::sqrt(variance) : 0; }
};

// The groups a cue is judged in, by course id: each subject whose count is near enough normal (the
// keys expected by chance and the other questions both cueFrom or more) on its own, 0 for the
// others taken together, and cueBank (-1) for the whole bank.
constexpr qint64 cueBank = -1;
QMap<qint64, CueKeys> cueGroups(const QMap<qint64, CueKeys> &subjects)
{
    QMap<qint64, CueKeys> groups;
    CueKeys &bank = groups[cueBank];
    for (auto it = subjects.cbegin(); it != subjects.cend(); ++it) {
        const bool alone = it->expected >= cueFrom && double(it->questions) - it->expected >= cueFrom;
        for (CueKeys *group : { &groups[alone ? it.key() : 0], &bank }) {
            group->questions += it->questions;
            group->keys += it->keys;
            group->expected += it->expected;
            group->variance += it->variance;
        }
    }
    if (!groups.value(0).questions)
        groups.remove(0);
    return groups;
}

// The groups of cueGroups whose keys are further from chance than the bound allows, either way: a
// subject (or the small subjects together) more than cueSubjectZ standard deviations, the whole
// bank more than cueBankZ.
QMap<qint64, CueKeys> cueOffChance(const QMap<qint64, CueKeys> &subjects)
{
    QMap<qint64, CueKeys> off;
    const QMap<qint64, CueKeys> groups = cueGroups(subjects);
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        if (std::abs(it->z()) > (it.key() == cueBank ? cueBankZ : cueSubjectZ))
            off.insert(it.key(), it.value());
    }
    return off;
}

// The rank of the key among four options by shown length, 1 for the longest to 4 for the
// shortest; 0 when two of the four lengths are the same (or an option is empty).
int keyLengthRank(const QStringList &options, qsizetype key)
{
    if (options.size() < 4 || key < 0 || key > 3)
        return 0;
    QList<qsizetype> lengths;
    for (qsizetype i = 0; i < 4; ++i)
        lengths << characters(visibleText(options[i], nullptr));
    if (QSet<qsizetype>(lengths.cbegin(), lengths.cend()).size() < 4 || lengths.contains(0))
        return 0;
    return 1 + int(std::count_if(lengths.cbegin(), lengths.cend(), [&](qsizetype l) { return l > lengths[key]; }));
}

// Whether an option as shown joins two ideas ("oxygen and water", "both", "as well as").
bool joinsTwoIdeas(const QString &html)
{
    static const QRegularExpression joining(QStringLiteral("(?<![\\w-])(?:and|both|as\\s+well\\s+as)(?![\\w-])"),
                                            QRegularExpression::CaseInsensitiveOption
                                                | QRegularExpression::UseUnicodePropertiesOption);
    return joining.match(visibleText(html, nullptr)).hasMatch();
}

// How many of the options join two ideas.
qsizetype joinedOptions(const QStringList &options)
{
    return std::count_if(options.cbegin(), options.cend(), [](const QString &o) { return joinsTwoIdeas(o); });
}

// The index of the one option that joins two ideas, or -1 when none does or more than one does.
qsizetype onlyJoinedOption(const QStringList &options)
{
    qsizetype joined = -1;
    for (qsizetype i = 0; i < options.size(); ++i) {
        if (!joinsTwoIdeas(options[i]))
            continue;
        if (joined >= 0)
            return -1;
        joined = i;
    }
    return joined;
}

// Per subject: the questions whose one option joins two ideas, and how many have it as the key;
// or the questions where two options or more join, how many have a joined key, and how many
// options join in all (a key put at random is joined joinedOptions / 4 times).
struct JoinedKeys
{
    qint64 questions = 0;
    qint64 joinedIsKey = 0;
    qint64 joinedOptions = 0;
};

// The subjects as the joined-option checks judge them, by course id: each subject of joinedFrom
// such questions or more on its own, and 0 for the subjects of fewer taken together.
QMap<qint64, JoinedKeys> joinedGroups(const QMap<qint64, JoinedKeys> &subjects)
{
    QMap<qint64, JoinedKeys> groups;
    for (auto it = subjects.cbegin(); it != subjects.cend(); ++it) {
        JoinedKeys &group = groups[it->questions >= joinedFrom ? it.key() : 0];
        group.questions += it->questions;
        group.joinedIsKey += it->joinedIsKey;
        group.joinedOptions += it->joinedOptions;
    }
    return groups;
}

// The name of a group of joinedGroups: its course, or the courses of fewer questions taken together.
QString joinedGroupName(qint64 group, const QMap<qint64, JoinedKeys> &subjects)
{
    if (group)
        return QStringLiteral("course %1").arg(group);
    QStringList small;
    for (auto it = subjects.cbegin(); it != subjects.cend(); ++it) {
        if (it->questions < joinedFrom)
            small << QString::number(it.key());
    }
    return QStringLiteral("courses %1 together").arg(small.join(QStringLiteral(", ")));
}

// The subjects whose one joined option is the key too often.
QMap<qint64, JoinedKeys> joinedCueAbove(const QMap<qint64, JoinedKeys> &subjects)
{
    QMap<qint64, JoinedKeys> above;
    const QMap<qint64, JoinedKeys> groups = joinedGroups(subjects);
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        if (it->joinedIsKey * 100 > joinedHighestPercent * it->questions)
            above.insert(it.key(), it.value());
    }
    return above;
}

// The subjects where, of the questions with two joined options or more, the key is a joined one
// more than amongJoinedFromChance points of a hundred away from chance, either way.
QMap<qint64, JoinedKeys> keyAmongJoinedOffChance(const QMap<qint64, JoinedKeys> &subjects)
{
    QMap<qint64, JoinedKeys> off;
    const QMap<qint64, JoinedKeys> groups = joinedGroups(subjects);
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        // In hundredths of a quarter: the share is joinedIsKey / questions, chance joinedOptions / (4 questions).
        if (std::abs(400 * it->joinedIsKey - 100 * it->joinedOptions) > 4 * amongJoinedFromChance * it->questions)
            off.insert(it.key(), it.value());
    }
    return off;
}

QString noteText(const QString &html);
QSet<double> numbersIn(const QString &text);
QStringList wordList(const QString &text);
QString shownWithPowers(const QString &html);

// An objective question as the near-duplicate checks compare it.
struct Stem
{
    qint64 id = 0;
    QString file;
    QString subject;           // the course code, the same for one subject in every exam content
    QSet<QString> words;       // of the question, without function words
    QSet<QString> key;         // of the key option
    QSet<QString> lowerWords;  // the words in lower case, for the comparison across exam contents
    QSet<QString> options;     // the options as shown, in lower case
    QString keyShown;          // the key as shown, in lower case
    QSet<QString> distractors; // the other options as shown, in lower case
    QSet<QString> bareWords;   // the stem's words in lower case, its numbers left out
    QSet<QString> bareKey;     // the key's words in lower case, its numbers left out
    QSet<double> stemNumbers;  // of the stem, its data in brackets and "per 100" units left out
    QSet<double> keyNumbers;   // of the key, "per 100" units left out
    QSet<double> measured;     // of the stem and key, written with a decimal point or above 9
    QSet<double> working;      // of the stem, key and explanation, but single-digit whole numbers
    QStringList stemRun;       // the stem's words, in order, as the note check reads it
    QStringList keyRun;        // the key's words, in order
};

QSet<QString> lowerCase(const QSet<QString> &words)
{
    QSet<QString> lower;
    for (const QString &w : words)
        lower.insert(w.toLower());
    return lower;
}

// Whether a number is more than a digit: above 9, or not whole.
bool pastADigit(double n)
{
    return n > 9 || n != std::floor(n);
}

// Whether a number is a round ten (20, 360), the kind of figure any example may hold.
bool roundTen(double n)
{
    return n == std::floor(n) && qint64(n) % 10 == 0;
}

// The factors between the key's numbers and the stem's, each more than a digit, rounded.
QSet<qint64> factors(const Stem &s)
{
    QSet<qint64> found;
    for (const double k : s.keyNumbers) {
        for (const double n : s.stemNumbers) {
            if (pastADigit(k) && pastADigit(n) && n != 0)
                found.insert(qRound64(k / n * 1e6));
        }
    }
    return found;
}

// Whether two questions ask the same thing with the same key, or are one item with other
// numbers (the same words, the key as far from the data by the same factor); the problem when they
// are.
std::optional<QString> nearDuplicate(const Stem &a, const Stem &b)
{
    const double stems = alike(a.words, b.words);
    const double keys = stems >= alikeFrom ? alike(a.key, b.key) : 0;
    if (keys >= alikeFrom)
        return QStringLiteral("question %1 is a near-duplicate of question %2 (%3): stems %4 %, keys %5 % alike")
            .arg(b.id)
            .arg(a.id)
            .arg(a.file)
            .arg(qRound(stems * 100))
            .arg(qRound(keys * 100));
    const double bare = alike(a.bareWords, b.bareWords);
    if (a.words == b.words || bare < alikeFrom || alike(a.bareKey, b.bareKey) < alikeFrom
        || !factors(a).intersects(factors(b)))
        return std::nullopt;
    return QStringLiteral("question %1 is question %2 (%3) with other numbers: stems %4 % alike without their "
                          "numbers, the key by the same factor")
        .arg(b.id)
        .arg(a.id)
        .arg(a.file)
        .arg(qRound(bare * 100));
}

// The words of a set in lower case but its numbers.
QSet<QString> withoutNumbers(const QSet<QString> &words)
{
    static const QRegularExpression number(QStringLiteral("^[−-]?[0-9.]+$"));
    QSet<QString> found;
    for (const QString &w : words) {
        if (!number.match(w).hasMatch())
            found.insert(w.toLower());
    }
    return found;
}

// An objective question with its key (an index of options) and its explanation as the
// near-duplicate checks compare it.
Stem makeStem(qint64 id, const QString &file, const QString &subject, const QString &question,
              const QStringList &options, qsizetype key, const QString &explanation = QString())
{
    static const QRegularExpression data(QStringLiteral("\\([^()]*=[^()]*\\)"));
    static const QRegularExpression perUnit(QStringLiteral("\\bper [0-9]+"));
    // The numbers as numbersIn reads them, as written.
    static const QRegularExpression measure(
        QStringLiteral(
            "(?<![\\w.])(?<![^\\W\\d_][−-])(?:\\d{1,3}(?: \\d{3})+(?:\\.\\d+)?|\\d+(?:\\.\\d+)?)(?![^\\W_])"),
        QRegularExpression::UseUnicodePropertiesOption);
    QSet<QString> shown;
    for (qsizetype i = 0; i < std::min<qsizetype>(4, options.size()); ++i)
        shown.insert(visibleText(options[i], nullptr).toLower());
    const QSet<QString> stemWords = words(question, false);
    const QString keyShown = visibleText(options[key], nullptr).toLower();
    const QString stemData = noteText(QString(question).remove(data));
    const QString stemText = QString(stemData).remove(perUnit);
    const QString keyText = noteText(options[key]).remove(perUnit);
    Stem stem { id,
                file,
                subject,
                stemWords,
                words(options[key], true),
                lowerCase(stemWords),
                shown,
                keyShown,
                QSet<QString>(shown).subtract({ keyShown }),
                withoutNumbers(stemWords),
                withoutNumbers(words(options[key], true)),
                numbersIn(stemText),
                numbersIn(keyText),
                {},
                {},
                wordList(noteText(question)),
                wordList(noteText(options[key])) };
    for (auto it = measure.globalMatch(stemText + QStringLiteral(" . ") + keyText); it.hasNext();) {
        const QString written = it.next().captured(0);
        const double n = QString(written).remove(QLatin1Char(' ')).toDouble();
        if (written.contains(QLatin1Char('.')) || n > 9)
            stem.measured.insert(n);
    }
    const QSet<double> worked = numbersIn(stemData + QStringLiteral(" . ") + noteText(options[key])
                                          + QStringLiteral(" . ") + noteText(explanation));
    for (const double n : worked) {
        if (pastADigit(n))
            stem.working.insert(n);
    }
    return stem;
}

// Whether a list of words holds another's words running.
bool holdsRun(const QStringList &text, const QStringList &run)
{
    return !run.isEmpty()
        && (QLatin1Char(' ') + text.join(QLatin1Char(' ')) + QLatin1Char(' '))
               .contains(QLatin1Char(' ') + run.join(QLatin1Char(' ')) + QLatin1Char(' '));
}

// Whether one subject's questions in two exam contents are the same item: the problem when they are.
std::optional<QString> copiedAcross(const Stem &a, const Stem &b)
{
    static const QRegularExpression prose(QStringLiteral("^[^\\W\\d_]{3,}$"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    const double stems = alike(a.lowerWords, b.lowerWords);
    const double options = alike(a.options, b.options);
    const bool sameKey = a.keyShown == b.keyShown;
    const auto copy = [&](const QString &how) {
        return QStringLiteral("question %1 copies question %2 (%3): stems %4 %, options %5 % alike, %6 key%7")
            .arg(b.id)
            .arg(a.id)
            .arg(a.file)
            .arg(qRound(stems * 100))
            .arg(qRound(options * 100))
            .arg(sameKey ? QStringLiteral("the same") : QStringLiteral("another"), how);
    };
    if (stems >= copiedStemFrom
        || (options >= sameOptionsFrom && stems >= (sameKey ? sameKeyStemsFrom : otherKeyStemsFrom)))
        return copy(QString());
    if (sameKey && a.distractors.intersects(b.distractors) && stems >= sameConceptStemsFrom)
        return copy(QStringLiteral(" and a distractor"));
    for (const auto &[asking, keyed] : { std::pair(&a, &b), std::pair(&b, &a) }) {
        if (stems >= keyInStemStemsFrom && keyed->keyRun.filter(prose).size() >= keyProseWords
            && holdsRun(asking->stemRun, keyed->keyRun))
            return copy(QStringLiteral(", and the stem of question %1 states the key of question %2")
                            .arg(asking->id)
                            .arg(keyed->id));
    }
    if (stems < sameDataStemsFrom)
        return std::nullopt;
    const bool sameMeasures = QSet<double>(a.measured).intersect(b.measured).size() >= sharedMeasures;
    const bool sameWorking = QSet<double>(a.working).intersect(b.working).size() >= sharedWorking
        && (a.keyNumbers.intersects(b.working) || b.keyNumbers.intersects(a.working));
    if (!sameMeasures && !sameWorking)
        return std::nullopt;
    return copy(QStringLiteral(", and the same data"));
}

// The text of a note or a question as the note check reads it: raised and lowered text left out
// (the digits of a formula, an index or a unit are not the numbers of a question), tags apart,
// entities decoded, runs of white space made one space.
QString noteText(const QString &html)
{
    static const QRegularExpression raisedOrLowered(QStringLiteral("<(sub|sup)\\b[^>]*>.*?</\\1>"),
                                                    QRegularExpression::CaseInsensitiveOption
                                                        | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    static const QString raised = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹⁻⁺");
    static const QString lowered = QStringLiteral("₀₁₂₃₄₅₆₇₈₉");
    QString text = QString(html).remove(raisedOrLowered).replace(tag, QStringLiteral(" "));
    text.removeIf([](QChar c) { return raised.contains(c) || lowered.contains(c); });
    return visibleText(text, nullptr);
}

// The numbers of a text in the order they are written: not the digits of a formula or a unit (CH3,
// s−1); "1 930" is one number.
QList<double> numberList(const QString &text)
{
    static const QRegularExpression number(
        QStringLiteral(
            "(?<![\\w.])(?<![^\\W\\d_][−-])(?:\\d{1,3}(?: \\d{3})+(?:\\.\\d+)?|\\d+(?:\\.\\d+)?)(?![^\\W_])"),
        QRegularExpression::UseUnicodePropertiesOption);
    QList<double> found;
    for (auto it = number.globalMatch(text); it.hasNext();)
        found << it.next().captured(0).remove(QLatin1Char(' ')).toDouble();
    return found;
}

// The numbers of a text, as numberList reads them.
QSet<double> numbersIn(const QString &text)
{
    const QList<double> found = numberList(text);
    return QSet<double>(found.cbegin(), found.cend());
}

// The numbers of each paragraph, list item, table row and table column of a text, each in the
// order written: the data of a passage's table ("4 6 5 3 2" in a row of frequencies, or down a
// column) or of a note's example.
QList<QList<double>> numberRows(const QString &html)
{
    static const QRegularExpression block(QStringLiteral("</p>|<br\\s*/?>|</li>|</tr>|</h\\d>|</div>"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression table(QStringLiteral("<table\\b.*?</table>"),
                                          QRegularExpression::CaseInsensitiveOption
                                              | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression row(QStringLiteral("</tr>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression cell(QStringLiteral("</t[dh]>"), QRegularExpression::CaseInsensitiveOption);
    QList<QList<double>> rows;
    for (const QString &part : html.split(block)) {
        const QList<double> numbers = numberList(noteText(part));
        if (!numbers.isEmpty())
            rows << numbers;
    }
    for (auto it = table.globalMatch(html); it.hasNext();) {
        QList<QList<double>> columns;
        for (const QString &cells : it.next().captured(0).split(row)) {
            const QStringList each = cells.split(cell);
            for (qsizetype i = 0; i < each.size(); ++i) {
                if (columns.size() <= i)
                    columns.resize(i + 1);
                columns[i] << numberList(noteText(each[i]));
            }
        }
        for (const QList<double> &numbers : std::as_const(columns)) {
            if (!numbers.isEmpty())
                rows << numbers;
        }
    }
    return rows;
}

// The labels of a drawn figure (its SVG source): the text of its <text> elements in the order drawn,
// as one line. Empty when the figure has no drawing source.
QString figureLabels(const QString &svgPath)
{
    static const QRegularExpression label(QStringLiteral("<text\\b[^>]*>(.*?)</text>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    QFile file(svgPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList labels;
    for (auto it = label.globalMatch(QString::fromUtf8(file.readAll())); it.hasNext();)
        labels << it.next().captured(1);
    return labels.join(QLatin1Char(' '));
}

// A shape of a drawing without its words: its element and its geometry, each number marked as a
// position across ('x'), a position down ('y') or a size ('s'). Colours and line widths are not
// read: a recoloured copy is the same drawing.
struct DrawnShape
{
    QString element;
    QList<QPair<char, double>> geometry;
};

// The shapes of a drawing source (SVG) with its text left out: its lines, rectangles, circles,
// ellipses, polygons, polylines and paths, in the order drawn. A rectangle at the origin as large as
// the picture is its background, no shape.
QList<DrawnShape> drawnShapes(const QString &svg)
{
    static const QRegularExpression text(QStringLiteral("<text\\b.*?</text>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression picture(QStringLiteral("<svg\\b[^>]*>"));
    static const QRegularExpression element(
        QStringLiteral("<(rect|line|circle|ellipse|polygon|polyline|path)\\b([^>]*)>"));
    static const QRegularExpression number(QStringLiteral("-?\\d+(?:\\.\\d+)?"));
    static const QList<QPair<QString, char>> attributes = { { "x", 'x' },      { "y", 'y' },      { "width", 's' },
                                                            { "height", 's' }, { "x1", 'x' },     { "y1", 'y' },
                                                            { "x2", 'x' },     { "y2", 'y' },     { "cx", 'x' },
                                                            { "cy", 'y' },     { "r", 's' },      { "rx", 's' },
                                                            { "ry", 's' },     { "points", 'p' }, { "d", 'p' } };
    // An attribute by its whole name: "width" is not "stroke-width".
    const auto attribute = [](const QString &tag, const QString &name) {
        return QRegularExpression(QStringLiteral("(?<![\\w-])%1\\s*=\\s*\"([^\"]*)\"").arg(name))
            .match(tag)
            .captured(1);
    };
    const QString drawn = QString(svg).remove(text);
    const QString head = picture.match(drawn).captured(0);
    const QString width = attribute(head, QStringLiteral("width"));
    const QString height = attribute(head, QStringLiteral("height"));
    QList<DrawnShape> shapes;
    for (auto it = element.globalMatch(drawn); it.hasNext();) {
        const auto match = it.next();
        const QString tag = QLatin1Char('<') + match.captured(1) + match.captured(2) + QLatin1Char('>');
        DrawnShape shape { match.captured(1), {} };
        for (const auto &[name, kind] : attributes) {
            const QString value = attribute(tag, name);
            qsizetype place = 0;
            for (auto n = number.globalMatch(value); n.hasNext(); ++place)
                shape.geometry << qMakePair(kind == 'p' ? (place % 2 ? 'y' : 'x') : kind,
                                            n.next().captured(0).toDouble());
        }
        const bool atOrigin =
            attribute(tag, QStringLiteral("x")).toDouble() == 0 && attribute(tag, QStringLiteral("y")).toDouble() == 0;
        if (shape.element == QLatin1String("rect") && atOrigin && attribute(tag, QStringLiteral("width")) == width
            && attribute(tag, QStringLiteral("height")) == height)
            continue;
        shapes << shape;
    }
    return shapes;
}

// Whether two shapes are one, the second moved by (dx, dy): the same element with the same
// geometry, each number within drawnTolerance.
bool sameShape(const DrawnShape &a, const DrawnShape &b, double dx, double dy)
{
    if (a.element != b.element || a.geometry.size() != b.geometry.size())
        return false;
    for (qsizetype i = 0; i < a.geometry.size(); ++i) {
        const auto &[kind, value] = a.geometry[i];
        const double moved = value + (kind == 'x' ? dx : kind == 'y' ? dy : 0);
        if (b.geometry[i].first != kind || std::abs(b.geometry[i].second - moved) > drawnTolerance)
            return false;
    }
    return true;
}

// The share of two drawings' shapes that are one (each shape of one matched to at most one of the
// other; 1 for the same drawing), the second as drawn or moved as a whole by the shift that most of
// their like shapes (the same element and sizes) agree on.
double drawingsAlike(const QList<DrawnShape> &a, const QList<DrawnShape> &b)
{
    if (a.isEmpty() || b.isEmpty())
        return 0;
    const auto first = [](const DrawnShape &shape, char kind) {
        for (const auto &[k, value] : shape.geometry) {
            if (k == kind)
                return value;
        }
        return 0.0;
    };
    QHash<QPair<qint64, qint64>, qsizetype> votes;
    for (const DrawnShape &x : a) {
        for (const DrawnShape &y : b) {
            const double dx = first(y, 'x') - first(x, 'x');
            const double dy = first(y, 'y') - first(x, 'y');
            if (sameShape(x, y, dx, dy))
                ++votes[{ qRound64(dx), qRound64(dy) }];
        }
    }
    QPair<qint64, qint64> shift { 0, 0 };
    for (auto it = votes.cbegin(); it != votes.cend(); ++it) {
        if (it.value() > votes.value(shift))
            shift = it.key();
    }
    double best = 0;
    for (const auto &[dx, dy] : { QPair<qint64, qint64> { 0, 0 }, shift }) {
        QList<bool> used(b.size(), false);
        qsizetype matched = 0;
        for (const DrawnShape &x : a) {
            for (qsizetype j = 0; j < b.size(); ++j) {
                if (!used[j] && sameShape(x, b[j], double(dx), double(dy))) {
                    used[j] = true;
                    ++matched;
                    break;
                }
            }
        }
        best = std::max(best, 2.0 * double(matched) / double(a.size() + b.size()));
    }
    return best;
}

// The paragraphs, list items and table cells of a note, as markup.
QStringList noteParts(const QString &html)
{
    static const QRegularExpression block(QStringLiteral("</p>|<br\\s*/?>|</li>|</tr>|</h\\d>|</div>|</td>"),
                                          QRegularExpression::CaseInsensitiveOption);
    return html.split(block);
}

// The paragraphs, list items and table cells of a note, each split into its sentences.
QList<QStringList> noteBlocks(const QString &html)
{
    static const QRegularExpression sentence(QStringLiteral("(?<=[.;:!?])\\s+(?=[A-Z(])"));
    QList<QStringList> blocks;
    for (const QString &part : noteParts(html)) {
        const QStringList sentences = noteText(part).split(sentence, Qt::SkipEmptyParts);
        if (!sentences.isEmpty())
            blocks << sentences;
    }
    return blocks;
}

// Two sentences running of each paragraph, list item or table cell of a note.
QStringList noteWindows(const QList<QStringList> &blocks)
{
    QStringList windows;
    for (const QStringList &sentences : blocks) {
        for (qsizetype i = 0; i < sentences.size(); ++i)
            windows << (i + 1 < sentences.size() ? sentences[i] + QLatin1Char(' ') + sentences[i + 1] : sentences[i]);
    }
    return windows;
}

// The words of a text in lower case, numbers included.
QStringList wordList(const QString &text)
{
    static const QRegularExpression word(QStringLiteral("[^\\W_]+"), QRegularExpression::UseUnicodePropertiesOption);
    QStringList found;
    for (auto it = word.globalMatch(text); it.hasNext();)
        found << it.next().captured(0).toLower();
    return found;
}

QSet<QString> contentWords(const QString &text);

// The content words of a text by their first rootLetters letters ("concentrated" and
// "concentration" are one word).
QSet<QString> roots(const QString &text)
{
    QSet<QString> found;
    for (const QString &w : contentWords(text))
        found.insert(w.left(rootLetters));
    return found;
}

// The formulas of a text as shownWithPowers gives it that join two formulas or more by a sign: a
// reaction ("Zn + Cu^2+ → Zn^2+ + Cu") or a cell ("Zn(s) | Zn^2+(aq) || Cu^2+(aq) | Cu(s)").
QStringList joinedFormulas(const QString &text)
{
    static const QString part = QStringLiteral(
        "\\d*(?:[A-Z][a-z]?\\d*|\\((?:[A-Z][a-z]?\\d*)+\\)\\d*)+(?:\\^\\d*[+−-])?(?:\\((?:s|l|g|aq)\\))?");
    static const QRegularExpression joined(
        QStringLiteral("(?<![\\w^])%1(?:\\s*(?:\\|\\||\\||\\+|→|⇌)\\s*%1)+").arg(part));
    QStringList found;
    for (auto it = joined.globalMatch(text); it.hasNext();)
        found << it.next().captured(0);
    return found;
}

// An objective or theory question as the note check reads it.
struct Asked
{
    qint64 id = 0;
    qint64 topicId = 0;
    QString stem; // as the note check reads it
    QString key;  // the key, or a theory question's model answer
    // The numbers of each row of its passages and of its figures' labels, in order: the data of a
    // question that asks "Using the table".
    QList<QList<double>> data;
    // A stem with a blank ("___"): its words with the key's filled in, the key's from filledFrom to
    // filledTo (not included).
    QStringList filled;
    qsizetype filledFrom = 0;
    qsizetype filledTo = 0;
    QString reaction;          // a key that writes a reaction ("→"), as shownWithPowers gives it
    QList<QStringList> quotes; // the words of each quotation in the stem
    QStringList formulas;      // the stem's reactions and cells, as shownWithPowers gives them
    QString keyShown;          // the key as shownWithPowers gives it
    QSet<QString> asking;      // the content words of the stem outside its formulas
};

// A study note as the note check reads it.
struct Note
{
    qint64 topicId = 0;
    QStringList windows;          // two sentences running
    QStringList examples;         // each paragraph, list item or table cell as a whole
    QList<QSet<QString>> telling; // the content words of each sentence
    QString words;                // its words, each between spaces
    QStringList sentences;        // the words of each sentence, each between spaces
    // The numbers of each paragraph, list item and table row, and of each figure's labels, in order.
    QList<QList<double>> rows;
    QSet<double> labelled; // the numbers its figures are labelled with
    QString shown;         // as shownWithPowers gives it
    // The summary of a literature work (its course's syllabus) tells every event, and so the framing
    // of the plot items too.
    bool tellsTheStory = false;
    QStringList shownExamples;   // each paragraph, list item or table cell, as shownWithPowers gives it
    QStringList sentenceTexts;   // each sentence as written
    QList<QSet<QString>> rooted; // the roots of each sentence
};

// A question as the note check reads it: its stem and key (a theory question's model answer), the
// passages of its paper that cover it and the labels of its figures.
Asked makeAsked(qint64 id, qint64 topicId, const QString &question, const QString &key,
                const QStringList &passages = {}, const QStringList &figures = {})
{
    static const QRegularExpression blank(QStringLiteral("_{2,}"));
    static const QRegularExpression quotation(QStringLiteral("\"([^\"]+)\"|“([^”]+)”"));
    static const QRegularExpression reaction(QStringLiteral("[→⇌⟶]"));
    Asked asked;
    asked.id = id;
    asked.topicId = topicId;
    asked.stem = noteText(question);
    asked.key = noteText(key);
    for (const QString &passage : passages)
        asked.data << numberRows(passage);
    for (const QString &labels : figures)
        asked.data << numberList(noteText(labels));
    const QStringList around = asked.stem.split(blank);
    if (around.size() == 2) {
        asked.filled = wordList(around[0]);
        asked.filledFrom = asked.filled.size();
        asked.filled << wordList(asked.key);
        asked.filledTo = asked.filled.size();
        asked.filled << wordList(around[1]);
    }
    const QString keyShown = shownWithPowers(key);
    if (keyShown.contains(reaction))
        asked.reaction = keyShown;
    for (auto it = quotation.globalMatch(asked.stem); it.hasNext();) {
        const auto match = it.next();
        asked.quotes << wordList(match.captured(1) + match.captured(2));
    }
    const QString stemShown = shownWithPowers(question);
    asked.formulas = joinedFormulas(stemShown);
    asked.keyShown = keyShown;
    QString outside = stemShown;
    for (const QString &formula : std::as_const(asked.formulas))
        outside.replace(formula, QStringLiteral(" "));
    asked.asking = contentWords(outside);
    return asked;
}

// The content words of a text: words of three letters or more, in lower case, the words that
// only join a sentence left out.
QSet<QString> contentWords(const QString &text)
{
    static const QSet<QString> joining = {
        "the",    "and",   "his",   "her",   "she",   "him",  "that",  "with",  "for",   "was",   "were",
        "are",    "has",   "had",   "have",  "not",   "but",  "who",   "whom",  "this",  "into",  "from",
        "they",   "their", "them",  "then",  "when",  "what", "which", "will",  "would", "shall", "been",
        "being",  "one",   "its",   "than",  "tells", "tell", "does",  "did",   "out",   "off",   "after",
        "before", "about", "over",  "again", "also",  "very", "only",  "own",   "just",  "more",  "most",
        "much",   "many",  "some",  "such",  "any",   "all",  "can",   "could", "upon",  "while", "where",
        "there",  "these", "those", "how",   "why",   "our",  "you",   "your",  "yet",   "each",  "other"
    };
    static const QRegularExpression letters(QStringLiteral("^[^\\W\\d_]{3,}$"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    QSet<QString> found;
    for (const QString &w : wordList(text)) {
        if (letters.match(w).hasMatch() && !joining.contains(w))
            found.insert(w);
    }
    return found;
}

// A study note with the labels of its figures; tellsTheStory for the summary of a literature work.
Note readNote(qint64 topicId, const QString &html, const QStringList &figures = {}, bool tellsTheStory = false)
{
    const QList<QStringList> blocks = noteBlocks(html);
    Note note { topicId,
                noteWindows(blocks),
                {},
                {},
                QLatin1Char(' ') + wordList(noteText(html)).join(QLatin1Char(' ')) + QLatin1Char(' '),
                {},
                numberRows(html),
                {},
                shownWithPowers(html),
                tellsTheStory,
                {},
                {},
                {} };
    for (const QStringList &sentences : blocks) {
        note.examples << sentences.join(QLatin1Char(' '));
        for (const QString &sentence : sentences) {
            note.telling << contentWords(sentence);
            note.sentences << QLatin1Char(' ') + wordList(sentence).join(QLatin1Char(' ')) + QLatin1Char(' ');
            note.sentenceTexts << sentence;
            note.rooted << roots(sentence);
        }
    }
    for (const QString &part : noteParts(html)) {
        const QString shown = shownWithPowers(part);
        if (!shown.isEmpty())
            note.shownExamples << shown;
    }
    // A figure is read as a worked example of its own.
    for (const QString &labels : figures) {
        const QString text = noteText(labels);
        const QList<double> numbers = numberList(text);
        note.examples << text;
        note.windows << text;
        note.rows << numbers;
        note.labelled.unite(QSet<double>(numbers.cbegin(), numbers.cend()));
    }
    return note;
}

// Whether numbers run as a scale or a list of classes, each the same step on from the one two
// before it (1 2 3 4, 0 10 20 30, the limits 1 10 11 20 of the classes 1–10 and 11–20): no data.
bool scaleOrClasses(const QList<double> &numbers)
{
    for (qsizetype i = 3; i < numbers.size(); ++i) {
        if (numbers[i] - numbers[i - 2] != numbers[2] - numbers[0])
            return false;
    }
    return true;
}

// The first dataRun numbers running of a question's data (not a scale) that a row of a note holds
// running too, or nothing.
std::optional<QList<double>> sharedData(const QList<QList<double>> &data, const QList<QList<double>> &rows)
{
    for (const QList<double> &numbers : data) {
        for (qsizetype i = 0; i + dataRun <= numbers.size(); ++i) {
            const QList<double> run = numbers.mid(i, dataRun);
            if (scaleOrClasses(run))
                continue;
            for (const QList<double> &row : rows) {
                if (std::search(row.cbegin(), row.cend(), run.cbegin(), run.cend()) != row.cend())
                    return run;
            }
        }
    }
    return std::nullopt;
}

// Whether a set of numbers holds one above 10 or not whole (a note's worked numbers, not its digits).
bool anyPastTen(const QSet<double> &numbers)
{
    return std::any_of(numbers.cbegin(), numbers.cend(), [](double n) { return n > 10 || n != std::floor(n); });
}

// The numbers of a text with the unit written after each ("100 cm", "45 °").
QSet<QPair<double, QString>> measures(const QString &text)
{
    static const QRegularExpression measure(QStringLiteral("(?<![\\w.])(\\d+(?:\\.\\d+)?)\\s*([^\\W\\d_]+|°)"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    QSet<QPair<double, QString>> found;
    for (auto it = measure.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        found.insert({ match.captured(1).toDouble(), match.captured(2) });
    }
    return found;
}

// What a study note gives away of a question: only the note of the question's own topic counts
// its worked numbers; a literature note may not quote a key, nor tell a question's framing with
// its answer. The reason, or nothing.
std::optional<QString> givenAway(const Asked &q, const Note &note, bool literature)
{
    static const QRegularExpression data(QStringLiteral("\\([^()]*=[^()]*\\)"));
    static const QRegularExpression prose(QStringLiteral("^[^\\W\\d_]{3,}$"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    const QString stemData = QString(q.stem).remove(data);
    const QSet<double> stemNumbers = numbersIn(stemData);
    const QSet<double> keyNumbers = numbersIn(q.key);
    const QSet<double> every = QSet<double>(stemNumbers).unite(keyNumbers);
    if (q.topicId == note.topicId && !stemNumbers.isEmpty() && !keyNumbers.isEmpty() && anyPastTen(every)) {
        if (stemNumbers.size() >= 2) {
            for (const QString &example : note.examples) {
                if (numbersIn(example).contains(every))
                    return QStringLiteral("works the numbers of question %1 with its key: \"%2\"")
                        .arg(QString::number(q.id), example);
            }
        } else {
            // One number: the note gives the question away when it takes that quantity to the key's.
            QSet<QPair<double, QString>> measured = measures(stemData);
            QSet<QPair<double, QString>> keyMeasured = measures(q.key);
            QSet<QString> stemUnits;
            for (const auto &m : std::as_const(measured))
                stemUnits.insert(m.second);
            QSet<QString> sameUnits;
            for (const auto &m : std::as_const(keyMeasured)) {
                if (stemUnits.contains(m.second))
                    sameUnits.insert(m.second);
            }
            // The key's value written in the same sentence as the stem's, in another unit ("27 °C
            // (300 K)").
            const QSet<QPair<double, QString>> keyOwn = QSet<QPair<double, QString>>(keyMeasured).subtract(measured);
            const bool pastDigit = std::any_of(every.cbegin(), every.cend(), [](double n) { return pastADigit(n); });
            if (!measured.isEmpty() && !keyOwn.isEmpty() && pastDigit) {
                for (const QString &sentence : note.sentenceTexts) {
                    const QSet<QPair<double, QString>> written = measures(sentence);
                    if (written.contains(measured) && written.contains(keyOwn))
                        return QStringLiteral("writes the number of question %1 with its key: \"%2\"")
                            .arg(QString::number(q.id), sentence);
                }
            }
            QSet<QPair<double, QString>> needed;
            for (const auto &m : measured.unite(keyMeasured)) {
                if (sameUnits.contains(m.second))
                    needed.insert(m);
            }
            for (const QString &window : note.windows) {
                if (!needed.isEmpty() && measures(window).contains(needed) && numbersIn(window).contains(every))
                    return QStringLiteral("works the number of question %1 to its key: \"%2\"")
                        .arg(QString::number(q.id), window);
            }
        }
    }
    if (const auto run = sharedData(q.data, note.rows)) {
        QStringList numbers;
        for (const double n : *run)
            numbers << QString::number(n);
        return QStringLiteral("holds the data of the table or figure of question %1: %2")
            .arg(QString::number(q.id), numbers.join(QLatin1Char(' ')));
    }
    if (q.topicId == note.topicId && !q.data.isEmpty()) {
        for (const double k : keyNumbers) {
            if (pastADigit(k) && !roundTen(k) && note.labelled.contains(k))
                return QStringLiteral("labels a figure with the key of question %1 (%2)")
                    .arg(QString::number(q.id), QString::number(k));
        }
    }
    // The words of a stem with a blank run on through its key.
    const qsizetype firstRun = std::max<qsizetype>(0, q.filledFrom - filledRun + 1);
    for (qsizetype i = firstRun; i < q.filledTo && i + filledRun <= q.filled.size(); ++i) {
        const QString words = q.filled.mid(i, filledRun).join(QLatin1Char(' '));
        if (note.words.contains(QLatin1Char(' ') + words + QLatin1Char(' ')))
            return QStringLiteral("holds the stem of question %1 with its key filled in: \"%2\"")
                .arg(QString::number(q.id), words);
    }
    if (!q.reaction.isEmpty() && note.shown.contains(q.reaction))
        return QStringLiteral("writes the key of question %1: \"%2\"").arg(QString::number(q.id), q.reaction);
    // A reaction or cell of the stem written with the key beside it, and the stem's question.
    const QStringList keyWords = wordList(q.keyShown);
    for (const QString &formula : q.formulas) {
        for (const QString &example : note.shownExamples) {
            const qsizetype at = example.indexOf(formula);
            if (at < 0)
                continue;
            const QString rest = QString(example).remove(at, formula.size());
            if (holdsRun(wordList(rest), keyWords) && QSet<QString>(q.asking).intersect(contentWords(rest)).size() >= 2)
                return QStringLiteral("writes the formula of question %1 with its key: \"%2\"")
                    .arg(QString::number(q.id), example);
        }
    }
    const QStringList stem = wordList(q.stem);
    for (qsizetype i = 0; i + stemRun <= stem.size(); ++i) {
        const QStringList run = stem.mid(i, stemRun);
        if (run.filter(prose).size() < proseWordsInRun)
            continue;
        const QString words = run.join(QLatin1Char(' '));
        if (note.words.contains(QLatin1Char(' ') + words + QLatin1Char(' ')))
            return QStringLiteral("holds %1 words of the stem of question %2: \"%3\"")
                .arg(QString::number(stemRun), QString::number(q.id), words);
    }
    if (!literature)
        return std::nullopt;
    const QStringList key = wordList(q.key);
    if (key.size() >= quotedKeyWords) {
        const QString words = key.join(QLatin1Char(' '));
        if (note.words.contains(QLatin1Char(' ') + words + QLatin1Char(' ')))
            return QStringLiteral("quotes the key of question %1: \"%2\"").arg(QString::number(q.id), words);
    }
    const QSet<QString> framing = contentWords(q.stem);
    const QSet<QString> answer = contentWords(q.key).subtract(framing);
    const QSet<QString> told = QSet<QString>(framing).unite(answer);
    for (qsizetype i = 0; i < note.telling.size(); ++i) {
        const QSet<QString> &sentence = note.telling[i];
        if (!answer.intersects(sentence))
            continue;
        const qsizetype shared = QSet<QString>(told).intersect(sentence).size();
        if (!note.tellsTheStory && shared >= framingWords && double(shared) >= framingShare * double(told.size()))
            return QStringLiteral("tells question %1 with its answer: %2 of the %3 content words of its stem and key "
                                  "in one sentence")
                .arg(q.id)
                .arg(shared)
                .arg(told.size());
        // What a quotation of the stem shows: the quotation and the reading in one sentence.
        for (const QStringList &quote : q.quotes) {
            for (qsizetype from = 0; from + quotedRun <= quote.size(); ++from) {
                const QString words = quote.mid(from, quotedRun).join(QLatin1Char(' '));
                if (note.sentences[i].contains(QLatin1Char(' ') + words + QLatin1Char(' '))) {
                    QStringList reading = QSet<QString>(answer).intersect(sentence).values();
                    reading.sort();
                    return QStringLiteral("tells what the quotation of question %1 shows: \"%2\" with \"%3\"")
                        .arg(QString::number(q.id), words, reading.join(QStringLiteral(", ")));
                }
            }
        }
    }
    return std::nullopt;
}

// How many stems of a course hold each root, and how many stems there are: the words that name
// a stem's matter are held by at most a fifth of them.
struct Matter
{
    QHash<QString, qsizetype> holding;
    qsizetype stems = 0;
};

Matter matterOf(const QList<QString> &stems)
{
    Matter matter;
    for (const QString &stem : stems) {
        for (const QString &w : roots(stem))
            ++matter.holding[w];
        ++matter.stems;
    }
    return matter;
}

// What a note tells of a question that asks what a theme, role, image or device means: one sentence
// of it holds a word that names the stem's matter with meaningWords words of the key's own (its one,
// for a key of one). The reason, or nothing.
std::optional<QString> meaningTold(const Asked &q, const Note &note, const Matter &matter)
{
    const QSet<QString> stem = roots(q.stem);
    QSet<QString> named;
    for (const QString &w : stem) {
        if (matterStemsDivisor * matter.holding.value(w) <= matter.stems)
            named.insert(w);
    }
    const QSet<QString> answer = roots(q.key).subtract(stem);
    const qsizetype needed = std::min<qsizetype>(meaningWords, answer.size());
    if (named.isEmpty() || answer.isEmpty())
        return std::nullopt;
    for (qsizetype i = 0; i < note.rooted.size(); ++i) {
        const QSet<QString> told = QSet<QString>(answer).intersect(note.rooted[i]);
        if (told.size() >= needed && named.intersects(note.rooted[i])) {
            QStringList words = told.values();
            words.sort();
            return QStringLiteral("tells what question %1 asks the meaning of (%2): \"%3\"")
                .arg(QString::number(q.id), words.join(QStringLiteral(", ")), note.sentenceTexts[i]);
        }
    }
    return std::nullopt;
}

// What a study note gives away of a theory question of its topic: a worked example that holds
// every number of its stem (its marks and data left out) and a number of its model answer beyond
// them, more than a digit. The reason, or nothing.
std::optional<QString> theoryGivenAway(const Asked &q, const Note &note)
{
    static const QRegularExpression data(QStringLiteral("\\([^()]*=[^()]*\\)"));
    static const QRegularExpression marks(QStringLiteral("\\[\\s*\\d+\\s*marks?\\s*\\]"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QSet<double> stemNumbers = numbersIn(QString(q.stem).remove(marks).remove(data));
    QSet<double> answerNumbers;
    for (const double n : numbersIn(q.key)) {
        if ((n > 10 || n != std::floor(n)) && !stemNumbers.contains(n))
            answerNumbers.insert(n);
    }
    if (q.topicId != note.topicId || stemNumbers.isEmpty() || answerNumbers.isEmpty())
        return std::nullopt;
    for (const QString &example : note.examples) {
        const QSet<double> worked = numbersIn(example);
        if (worked.contains(stemNumbers) && worked.intersects(answerNumbers))
            return QStringLiteral("works the numbers of theory question %1 with its answer: \"%2\"")
                .arg(QString::number(q.id), example);
    }
    return std::nullopt;
}

// What the values of a question or note are read from: the text as shown, a raised part written
// after a caret ("cm^3", "dm^−3", "Fe^2+") and a lowered part in line ("Na2S2O3"), tags apart,
// entities decoded, runs of white space made one space.
QString shownWithPowers(const QString &html)
{
    static const QRegularExpression raised(QStringLiteral("<sup\\b[^>]*>(.*?)</sup>"),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression lowered(QStringLiteral("</?sub\\b[^>]*>"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression raisedSigns(QStringLiteral("[⁰¹²³⁴⁵⁶⁷⁸⁹⁻⁺]+"));
    static const QString signs = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹⁻⁺");
    static const QString written = QStringLiteral("0123456789−+");
    QString text;
    qsizetype from = 0;
    for (auto it = raised.globalMatch(html); it.hasNext();) {
        const auto match = it.next();
        text += html.mid(from, match.capturedStart() - from) + QLatin1Char('^')
            + QString(match.captured(1)).remove(tag).trimmed();
        from = match.capturedEnd();
    }
    text += html.mid(from);
    text = visibleText(text.remove(lowered).replace(tag, QStringLiteral(" ")), nullptr);
    QString powers;
    from = 0;
    for (auto it = raisedSigns.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        powers += text.mid(from, match.capturedStart() - from) + QLatin1Char('^');
        for (const QChar c : match.captured(0))
            powers += written[signs.indexOf(c)];
        from = match.capturedEnd();
    }
    powers += text.mid(from);
    return powers.replace(QStringLiteral("^-"), QStringLiteral("^−"));
}

// A number with the unit written after it, as a question or note gives it.
using Measure = QPair<double, QString>;

// The measured values of a text (as shownWithPowers gives it): each number past a digit (written
// with a decimal point, or above 9; with digitsToo, single digits as well) with its unit, powers and
// the units with a negative power after it included ("15.0 cm^3", "0.20 mol dm^−3", "79.9 %", "40
// °"), mapped to whether it is written with a decimal point. "per 100 g" is a unit, not a value;
// the digits of a formula, a power or a signed number are none.
QHash<Measure, bool> measuredValues(const QString &text, bool digitsToo = false)
{
    static const QRegularExpression perUnit(QStringLiteral("\\bper \\d+"));
    static const QRegularExpression value(
        QStringLiteral("(?<![\\w.^−+])(\\d+(?:\\.\\d+)?)(?![\\d.^])\\s*((?:[^\\W\\d_]+(?:\\^[−+]?\\d+)?|°|%)"
                       "(?:\\s+[^\\W\\d_]+\\^−\\d+)*)"),
        QRegularExpression::UseUnicodePropertiesOption);
    QHash<Measure, bool> found;
    const QString read = QString(text).remove(perUnit);
    for (auto it = value.globalMatch(read); it.hasNext();) {
        const auto match = it.next();
        const bool pointed = match.captured(1).contains(QLatin1Char('.'));
        const double n = match.captured(1).toDouble();
        if (pointed || n > 9 || digitsToo)
            found[{ n, match.captured(2) }] |= pointed;
    }
    return found;
}

// The chemical formulas of a text as shownWithPowers gives it: a word of a capital letter and a
// digit ("Na2S2O3", "KMnO4").
QSet<QString> formulasIn(const QString &text)
{
    static const QRegularExpression formula(QStringLiteral("(?<![\\w(^])[A-Z][A-Za-z0-9()]*\\d[A-Za-z0-9()]*"));
    QSet<QString> found;
    for (auto it = formula.globalMatch(text); it.hasNext();)
        found.insert(it.next().captured(0));
    return found;
}

// The signed whole numbers of a text ("+2", "−1"): oxidation numbers and charges, not powers.
QSet<QString> signedNumbersIn(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("(?<![\\w)^])[+−]\\d+(?![\\w^]|\\.\\d)"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    QSet<QString> found;
    for (auto it = number.globalMatch(text); it.hasNext();)
        found.insert(it.next().captured(0));
    return found;
}

// The data in brackets of a question ("(Na = 23, Cl = 35.5)"): each symbol with its value.
QSet<QString> bracketData(const QString &text)
{
    static const QRegularExpression data(QStringLiteral("\\([^()]*=[^()]*\\)"));
    static const QRegularExpression given(QStringLiteral("([^\\W\\d_]+)\\s*=\\s*([0-9.]+)"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    QSet<QString> found;
    for (auto it = data.globalMatch(text); it.hasNext();) {
        for (auto part = given.globalMatch(it.next().captured(0)); part.hasNext();) {
            const auto match = part.next();
            found.insert(match.captured(1) + QLatin1Char('=') + match.captured(2));
        }
    }
    return found;
}

// A value a learner works with (in millionths, as valuesIn reads it) with the word or sign written
// after it, its unit or variable ("10 m", "2 x", "45 °"), and whether it is written as a result:
// after "=", "≈" or "is".
struct Valued
{
    qint64 value = 0;
    QString unit;
    bool result = false;
};

// An objective question as the data checks read it: what its stem states and its key answers.
struct Told
{
    qint64 id = 0;
    QString file;       // the paper's questions file
    QString subject;    // the course code
    QString stem;       // as shownWithPowers gives it, the data in brackets left out
    QSet<QString> data; // the data in brackets
    QString key;        // as shownWithPowers gives it
    QHash<Measure, bool> stemValues;
    QHash<Measure, bool> keyValues;
    QSet<QString> stemWords; // content words, a plural's s left out
    QSet<QString> keyWords;
    QHash<Measure, bool> stemFigures; // every value of the stem, single digits too ("7 cm")
    QHash<Measure, bool> keyFigures;
    QStringList stemRun;             // the stem's words in lower case, in order
    QStringList keyPhrase;           // the key's words in lower case, in order, an article before them left out
    QHash<Measure, bool> dataValues; // of the passages that cover it and of its figures' labels
    QSet<QString> stemRoots;         // as roots gives them
    QSet<QString> keyRoots;
    QSet<qint64> stemWorked; // the values of the stem as valuesIn reads them, in millionths
    QSet<qint64> keyWorked;
    QSet<qint64> working; // of the stem, key and explanation
    // What the checks of worked numbers and of explanations read.
    QList<Valued> stemValued;            // the values of the stem as valuedIn reads them, its data in brackets left out
    QList<Valued> keyValued;             // the values of the key
    QSet<qint64> bracketWorked;          // the values of its data in brackets ("(Density of water = 1000 kg m−3)")
    QStringList explanation;             // each sentence of its explanation
    QList<QStringList> explanationWords; // the words of each sentence of its explanation, in lower case
    QList<QSet<QString>> explanationStems;  // the content words of each sentence (as wordStems gives them)
    QList<QSet<QString>> explanationRoots;  // the roots of each sentence (as roots gives them)
    QSet<QPair<qint64, QString>> explained; // the values of its explanation, each with its unit
    QList<QStringList> distractorPhrases;   // the words of each distractor of two content words or more
};

// The content words of a text with a plural's (or a verb's) s left out: "sends" and "send" are one.
QSet<QString> wordStems(const QString &text)
{
    QSet<QString> found;
    for (QString w : contentWords(text)) {
        if (w.size() > 3 && w.endsWith(QLatin1Char('s')) && !w.endsWith(QLatin1String("ss")))
            w.chop(1);
        found.insert(w);
    }
    return found;
}

// The text of a question or note as its values are read: a number times a power of ten as one
// value ("2.5 × 10<sup>7</sup>", or the same in MathML), a fraction of MathML or a vulgar fraction as
// its value (−½ is −0.5), a minus sign with its number; not the raised or lowered digits of a
// formula, a unit or an index ("log<sub>10</sub>").
QString valueText(const QString &html)
{
    static const QRegularExpression power(QStringLiteral("(\\d+(?:\\.\\d+)?)\\s*×\\s*10<sup>([−-]?\\d+)</sup>"));
    static const QRegularExpression mathPower(QStringLiteral(
        "<mn>(\\d+(?:\\.\\d+)?)</mn>\\s*<mo>×</mo>\\s*<msup>\\s*<mn>10</mn>\\s*<mn>([−-]?\\d+)</mn>\\s*</msup>"));
    static const QRegularExpression fraction(QStringLiteral(
        "<mfrac>\\s*(?:<mrow>\\s*)?(<mo>[−-]</mo>\\s*)?<mn>([0-9.]+)</mn>\\s*(?:</mrow>\\s*)?<mn>([0-9.]+)</mn>"
        "\\s*</mfrac>"));
    static const QRegularExpression minus(QStringLiteral("<mo>[−-]</mo>\\s*(?=<mn>|\\d)"));
    static const QRegularExpression number(QStringLiteral("<mn>([^<]*)</mn>"));
    static const QRegularExpression limits(QStringLiteral("∫\\s*<sub>\\s*([^<]*)</sub>\\s*<sup>\\s*([^<]*)</sup>"));
    static const QList<QPair<QString, QString>> vulgar = { { "½", "0.5" }, { "¼", "0.25" }, { "¾", "0.75" } };
    const auto each = [](const QString &text, const QRegularExpression &re, auto written) {
        QString out;
        qsizetype from = 0;
        for (auto it = re.globalMatch(text); it.hasNext();) {
            const auto match = it.next();
            out += text.mid(from, match.capturedStart() - from) + written(match);
            from = match.capturedEnd();
        }
        return out + text.mid(from);
    };
    const auto timesPower = [](const QRegularExpressionMatch &m) {
        return QString::number(
            m.captured(1).toDouble() * std::pow(10.0, QString(m.captured(2)).replace(u'−', u'-').toDouble()), 'g', 12);
    };
    QString text = each(each(html, power, timesPower), mathPower, timesPower);
    text = each(text, fraction, [](const QRegularExpressionMatch &m) {
        const double v = m.captured(2).toDouble() / m.captured(3).toDouble();
        return (m.captured(1).isEmpty() ? QString() : QStringLiteral("−")) + QString::number(v, 'g', 12)
            + QLatin1Char(' ');
    });
    text.replace(minus, QStringLiteral("−"));
    // Integral limits written raised and lowered are values of the working ("∫₀³ 2x dx").
    text.replace(limits, QStringLiteral("∫ \\1 \\2 "));
    // Numbers of MathML side by side are apart ("∫ 0 3", not "03").
    text = each(text, number, [](const QRegularExpressionMatch &m) { return m.captured(1) + QLatin1Char(' '); });
    text = noteText(text);
    for (const auto &[character, written] : vulgar)
        text.replace(QRegularExpression(QStringLiteral("(?<!\\d)") + character), written);
    return text;
}

// The values of a text as valueText gives it, in the order written.
QList<Valued> valuedIn(const QString &text)
{
    static const QRegularExpression value(
        QStringLiteral("(?<![\\w.])([−-]?)(\\d+(?:\\.\\d+)?)(?![^\\W_])(?:\\s*([^\\W\\d_]+|°|%))?"),
        QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression result(QStringLiteral("(?:=|≈|\\bis)\\s*$"));
    QList<Valued> found;
    for (auto it = value.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        const double v = match.captured(2).toDouble();
        found << Valued { qRound64((match.captured(1).isEmpty() ? v : -v) * 1e6), match.captured(3),
                          result.match(text.left(match.capturedStart())).hasMatch() };
    }
    return found;
}

// The values a learner works with in a text (as valueText reads them), in millionths, so that values
// worked two ways compare equal.
QSet<qint64> valuesIn(const QString &html)
{
    QSet<qint64> found;
    for (const Valued &v : valuedIn(valueText(html)))
        found.insert(v.value);
    return found;
}

// The words of an option as a phrase: in lower case, in order, an article before them left out.
QStringList phraseOf(const QString &shown)
{
    QStringList phrase = wordList(shown);
    if (!phrase.isEmpty() && QStringList { "a", "an", "the" }.contains(phrase.first()))
        phrase.removeFirst();
    return phrase;
}

// An objective question with the passages that cover it and the labels of its figures (data), its
// explanation and its distractors.
Told makeTold(qint64 id, const QString &file, const QString &subject, const QString &question, const QString &key,
              const QStringList &passagesAndFigures = {}, const QString &explanation = QString(),
              const QStringList &distractors = {})
{
    static const QRegularExpression data(QStringLiteral("\\([^()]*=[^()]*\\)"));
    const QString shown = shownWithPowers(question);
    const QString stem = QString(shown).remove(data);
    const QString keyShown = shownWithPowers(key);
    const QStringList phrase = phraseOf(keyShown);
    Told told { id,
                file,
                subject,
                stem,
                bracketData(shown),
                keyShown,
                measuredValues(stem),
                measuredValues(keyShown),
                wordStems(stem),
                wordStems(keyShown),
                measuredValues(stem, true),
                measuredValues(keyShown, true),
                wordList(stem),
                phrase,
                measuredValues(shownWithPowers(passagesAndFigures.join(QStringLiteral(" . ")))),
                roots(stem),
                roots(keyShown),
                valuesIn(QString(question).remove(data)),
                valuesIn(key),
                valuesIn(QString(question).remove(data) + QStringLiteral(" . ") + key + QStringLiteral(" . ")
                         + explanation),
                {},
                {},
                {},
                {},
                {},
                {},
                {},
                {},
                {} };
    told.stemValued = valuedIn(valueText(QString(question).remove(data)));
    told.keyValued = valuedIn(valueText(key));
    for (auto it = data.globalMatch(question); it.hasNext();)
        told.bracketWorked.unite(valuesIn(it.next().captured(0)));
    for (const QStringList &sentences : noteBlocks(explanation)) {
        for (const QString &sentence : sentences) {
            told.explanation << sentence;
            told.explanationWords << wordList(sentence);
            told.explanationStems << wordStems(sentence);
            told.explanationRoots << roots(sentence);
        }
    }
    for (const Valued &v : valuedIn(valueText(explanation)))
        told.explained.insert({ v.value, v.unit });
    for (const QString &distractor : distractors) {
        const QStringList words = phraseOf(shownWithPowers(distractor));
        if (contentWords(words.join(QLatin1Char(' '))).size() >= 2)
            told.distractorPhrases << words;
    }
    return told;
}

// How many stems of a paper hold each word (as wordStems gives them).
QHash<QString, qsizetype> wordsOfStems(const QList<Told> &paper)
{
    QHash<QString, qsizetype> holding;
    for (const Told &q : paper) {
        for (const QString &w : q.stemWords)
            ++holding[w];
    }
    return holding;
}

// The words of the stems of a made-up paper: the two questions a and b and, keyed "x", the other
// stems.
QHash<QString, qsizetype> wordsOfPaper(const Told &a, const Told &b, const QStringList &otherStems)
{
    QList<Told> stems { a, b };
    for (const QString &stem : otherStems)
        stems << makeTold(3 + stems.size(), a.file, a.subject, stem, QStringLiteral("x"));
    return wordsOfStems(stems);
}

// What one worked example of a note (a paragraph, list item, table cell or figure, as
// shownWithPowers gives it) shares of a question's data (its stem's, its key's, and those of the
// passages that cover it and of its figures), in any note of the subject: two of its measured values,
// both numbers with their units, one written with a decimal point; or three, one of them not a
// round ten; or one written with a decimal point together with every word of the key (two at
// least); or a formula of the stem with the key's signed number (an oxidation number). A note
// teaches the method on data of its own. The reason, or nothing.
std::optional<QString> workedData(const Told &q, const QString &example)
{
    const QHash<Measure, bool> worked = measuredValues(example);
    QList<Measure> shared;
    bool pointed = false;
    bool specific = false;
    for (const QHash<Measure, bool> &values : { q.stemValues, q.keyValues, q.dataValues }) {
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            if (worked.contains(it.key()) && !shared.contains(it.key())) {
                shared << it.key();
                pointed = pointed || it.value() || worked.value(it.key());
                specific = specific || !roundTen(it.key().first);
            }
        }
    }
    QStringList named;
    for (const Measure &m : std::as_const(shared))
        named << QString::number(m.first) + QLatin1Char(' ') + m.second;
    const auto reason = [&](const QString &how) {
        return QStringLiteral("works the data of question %1 (%2): \"%3\"").arg(QString::number(q.id), how, example);
    };
    if ((shared.size() >= 2 && pointed) || (shared.size() >= 3 && specific))
        return reason(named.join(QStringLiteral(", ")));
    if (pointed && q.keyWords.size() >= 2 && wordStems(example).contains(q.keyWords))
        return reason(named.join(QStringLiteral(", ")) + QStringLiteral(" with the words of its key"));
    const QSet<QString> keySigned = signedNumbersIn(q.key);
    if (!keySigned.isEmpty() && signedNumbersIn(example).contains(keySigned)) {
        const QSet<QString> formulas = formulasIn(q.stem).intersect(formulasIn(example));
        if (!formulas.isEmpty())
            return reason(
                QStringLiteral("%1 with its key %2")
                    .arg(*formulas.cbegin(), QStringList(keySigned.cbegin(), keySigned.cend()).join(QLatin1Char(' '))));
    }
    return std::nullopt;
}

// Whether the stem of one question of a paper states the key of another: the key's measured
// value, not in its own stem, where the two stems share another datum (a value or the data in
// brackets), or, any value with its unit (single digits too: "7 cm"), where they share
// figuresInSetting other values of any size; or every content word of a key of two words or more,
// not all in its own stem, where the key has four such words or the stems share 30 % of theirs, or
// where the key's words run in the other stem as in the key ("by fractional distillation") and the
// two stems share another word that at most tyingStems stems of the paper hold (stemsHolding). The
// reason, or nothing.
std::optional<QString> statesKeyOf(const Told &asking, const Told &keyed, const QHash<QString, qsizetype> &stemsHolding)
{
    for (auto it = keyed.keyValues.cbegin(); it != keyed.keyValues.cend(); ++it) {
        if (!asking.stemValues.contains(it.key()) || keyed.stemValues.contains(it.key()))
            continue;
        bool setting = asking.data.intersects(keyed.data);
        for (auto other = asking.stemValues.cbegin(); !setting && other != asking.stemValues.cend(); ++other)
            setting = other.key() != it.key() && keyed.stemValues.contains(other.key());
        if (setting)
            return QStringLiteral("the stem of question %1 states the key of question %2 (%3 %4)")
                .arg(asking.id)
                .arg(keyed.id)
                .arg(it.key().first)
                .arg(it.key().second);
    }
    for (auto it = keyed.keyFigures.cbegin(); it != keyed.keyFigures.cend(); ++it) {
        if (!asking.stemFigures.contains(it.key()) || keyed.stemFigures.contains(it.key()))
            continue;
        qsizetype setting = 0;
        for (auto other = asking.stemFigures.cbegin(); other != asking.stemFigures.cend(); ++other)
            setting += other.key() != it.key() && keyed.stemFigures.contains(other.key()) ? 1 : 0;
        if (setting >= figuresInSetting)
            return QStringLiteral("the stem of question %1 states the key of question %2 (%3 %4 with %5 of its "
                                  "values)")
                .arg(asking.id)
                .arg(keyed.id)
                .arg(it.key().first)
                .arg(it.key().second)
                .arg(setting);
    }
    if (keyed.keyValues.isEmpty() && keyed.keyWords.size() >= 2 && asking.stemWords.contains(keyed.keyWords)
        && !keyed.stemWords.contains(keyed.keyWords)) {
        const double stems = alike(asking.stemWords, keyed.stemWords);
        if (keyed.keyWords.size() >= statedKeyWords || stems >= statedKeyStemsFrom)
            return QStringLiteral("the stem of question %1 states the key of question %2 (\"%3\"), stems %4 % alike")
                .arg(asking.id)
                .arg(keyed.id)
                .arg(keyed.key)
                .arg(qRound(stems * 100));
        if (holdsRun(asking.stemRun, keyed.keyPhrase)) {
            QSet<QString> shared = asking.stemWords;
            shared.intersect(keyed.stemWords).subtract(keyed.keyWords);
            QStringList tying;
            for (const QString &w : std::as_const(shared)) {
                if (stemsHolding.value(w) <= tyingStems)
                    tying << w;
            }
            tying.sort();
            if (!tying.isEmpty())
                return QStringLiteral("the stem of question %1 states the key of question %2 (\"%3\"), both stems "
                                      "about \"%4\"")
                    .arg(asking.id)
                    .arg(keyed.id)
                    .arg(keyed.key, tying.join(QStringLiteral("\", \"")));
        }
    }
    return std::nullopt;
}

// Whether the key of one question of a paper answers another: its words, by their roots, are
// answeringWords or more of its own (not of its stem), answeringShare of them words of the other's
// stem and key, one of them a word of the other's key, where the two stems share a word that at most tyingStems stems of the paper hold
// (stemsHolding); or the other asks a step that this one works: the other's stem holds every value
// of this one's stem, this key is a value of the other's stem, and this one's working (stem, key and
// explanation) reaches the other's key, past a digit, beyond the values of its own stem. The reason,
// or nothing.
std::optional<QString> answersAnother(const Told &keyed, const Told &other,
                                      const QHash<QString, qsizetype> &stemsHolding)
{
    const QSet<QString> own = QSet<QString>(keyed.keyRoots).subtract(keyed.stemRoots);
    const QSet<QString> shared = QSet<QString>(own).intersect(QSet<QString>(other.stemRoots).unite(other.keyRoots));
    if (own.size() >= answeringWords && double(shared.size()) >= answeringShare * double(own.size())
        && own.intersects(other.keyRoots)) {
        QStringList tying;
        const QSet<QString> both = QSet<QString>(keyed.stemWords).intersect(other.stemWords);
        for (const QString &w : both) {
            if (stemsHolding.value(w) <= tyingStems)
                tying << w;
        }
        tying.sort();
        if (!tying.isEmpty()) {
            QStringList words = shared.values();
            words.sort();
            return QStringLiteral("the key of question %1 (\"%2\") answers question %3: %4 of its %5 words (%6) are "
                                  "in the other's stem and key, both stems about \"%7\"")
                .arg(keyed.id)
                .arg(keyed.key)
                .arg(other.id)
                .arg(shared.size())
                .arg(own.size())
                .arg(words.join(QStringLiteral(", ")), tying.join(QStringLiteral("\", \"")));
        }
    }
    const auto pastDigit = [](qint64 millionths) { return pastADigit(std::abs(double(millionths) / 1e6)); };
    const QSet<qint64> steps = QSet<qint64>(keyed.working).subtract(keyed.stemWorked);
    if (other.stemWorked.isEmpty() || other.keyWorked.isEmpty() || !keyed.working.contains(other.stemWorked)
        || !steps.contains(other.keyWorked)
        || !std::all_of(other.keyWorked.cbegin(), other.keyWorked.cend(), pastDigit))
        return std::nullopt;
    QStringList reached;
    for (const qint64 v : other.keyWorked)
        reached << QString::number(double(v) / 1e6);
    for (const qint64 v : keyed.keyWorked) {
        if (other.stemWorked.contains(v) && pastDigit(v))
            return QStringLiteral("question %1 works the step that question %2 asks: its key (%3) is the value of "
                                  "the other's stem, and its working reaches the other's key (%4)")
                .arg(keyed.id)
                .arg(other.id)
                .arg(QString::number(double(v) / 1e6), reached.join(QStringLiteral(", ")));
    }
    return std::nullopt;
}

// How many stems of a paper hold each root (as roots gives them).
QHash<QString, qsizetype> rootsOfStems(const QList<Told> &paper)
{
    QHash<QString, qsizetype> holding;
    for (const Told &q : paper) {
        for (const QString &w : q.stemRoots)
            ++holding[w];
    }
    return holding;
}

// Whether a sentence denies a word of a set ("marginal utility need not be zero"): "not", "no" or
// "never" stands at most three words before it.
bool deniesAny(const QStringList &words, const QSet<QString> &rooted)
{
    static const QSet<QString> denying = { "not", "no", "never" };
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (!rooted.contains(words[i].left(rootLetters)))
            continue;
        for (qsizetype j = std::max<qsizetype>(0, i - 3); j < i; ++j) {
            if (denying.contains(words[j]))
                return true;
        }
    }
    return false;
}

// Whether the explanation of one question of a paper states the key of another: study mode shows an
// explanation once its question is answered, and a learner may answer the questions of a paper in any
// order. It states it when it holds the key's value with its unit (past a digit, not its own key's,
// nor a value of either stem) where the two stems share explainedSetting values past a digit (the
// same planet, the same circuit); or when one sentence of it holds the key's words running ("beware
// Macduff", two content words or more), none of the other's distractors of two content words
// running beside them, with a word of the other's stem that at most tyingStems stems of the paper
// hold ("armed", "separated"); or when one sentence holds every word of the key's own (by their roots)
// with explainedStemShare of the roots of the other's stem, two of them held by at most tyingStems
// stems, and does not deny the key ("need not be zero"). A key said in other words ("without saying
// who it is from" for "without his name") or one that only a fact beyond both stems ties to the other
// ("Trypanosoma causes sleeping sickness" for a stem about the tsetse fly) is not found. The reason,
// or nothing.
std::optional<QString> explanationStatesKeyOf(const Told &explaining, const Told &keyed,
                                              const QHash<QString, qsizetype> &stemsHolding,
                                              const QHash<QString, qsizetype> &rootsHolding)
{
    const auto reason = [&](const QString &how) {
        return QStringLiteral("the explanation of question %1 states the key of question %2 (\"%3\"): %4")
            .arg(explaining.id)
            .arg(keyed.id)
            .arg(keyed.key, how);
    };
    QSet<qint64> ownStems;
    for (const Told *q : { &explaining, &keyed }) {
        for (const Valued &v : q->stemValued)
            ownStems.insert(v.value);
    }
    qsizetype setting = 0;
    for (const Valued &v : explaining.stemValued) {
        const bool shared = std::any_of(keyed.stemValued.cbegin(), keyed.stemValued.cend(),
                                        [&](const Valued &w) { return w.value == v.value; });
        setting += shared && pastADigit(std::abs(double(v.value) / 1e6)) ? 1 : 0;
    }
    for (const Valued &k : keyed.keyValued) {
        const bool ownKey = std::any_of(explaining.keyValued.cbegin(), explaining.keyValued.cend(),
                                        [&](const Valued &v) { return v.value == k.value && v.unit == k.unit; });
        if (setting >= explainedSetting && !k.unit.isEmpty() && pastADigit(std::abs(double(k.value) / 1e6)) && !ownKey
            && !ownStems.contains(k.value) && explaining.explained.contains({ k.value, k.unit }))
            return reason(QStringLiteral("its value, where the two stems share %1 values").arg(setting));
    }
    // A key that holds the other's key is the key check's to judge.
    if (holdsRun(phraseOf(explaining.key), keyed.keyPhrase))
        return std::nullopt;
    const qsizetype keyWords = contentWords(keyed.keyPhrase.join(QLatin1Char(' '))).size();
    const QSet<QString> matter = QSet<QString>(keyed.stemWords).subtract(keyed.keyWords);
    const QSet<QString> ownRoots = QSet<QString>(keyed.keyRoots).subtract(keyed.stemRoots);
    for (qsizetype i = 0; i < explaining.explanation.size(); ++i) {
        const QStringList &words = explaining.explanationWords[i];
        if (std::any_of(keyed.distractorPhrases.cbegin(), keyed.distractorPhrases.cend(),
                        [&](const QStringList &d) { return holdsRun(words, d); }))
            continue;
        const QString &sentence = explaining.explanation[i];
        if (keyWords >= 2 && holdsRun(words, keyed.keyPhrase)) {
            QStringList tying;
            const QSet<QString> shared = QSet<QString>(matter).intersect(explaining.explanationStems[i]);
            for (const QString &w : shared) {
                if (stemsHolding.value(w) <= tyingStems)
                    tying << w;
            }
            tying.sort();
            if (!tying.isEmpty())
                return reason(QStringLiteral("its words with \"%1\" of the other's stem in \"%2\"")
                                  .arg(tying.join(QStringLiteral("\", \"")), sentence));
        }
        const QSet<QString> &rooted = explaining.explanationRoots[i];
        const QSet<QString> stemShared = QSet<QString>(keyed.stemRoots).intersect(rooted);
        QStringList tying;
        for (const QString &w : stemShared) {
            if (rootsHolding.value(w) <= tyingStems)
                tying << w;
        }
        tying.sort();
        if (!ownRoots.isEmpty() && rooted.contains(ownRoots)
            && double(stemShared.size()) >= explainedStemShare * double(keyed.stemRoots.size()) && tying.size() >= 2
            && !deniesAny(words, ownRoots))
            return reason(QStringLiteral("its words with %1 of the %2 words of the other's stem in \"%3\"")
                              .arg(stemShared.size())
                              .arg(keyed.stemRoots.size())
                              .arg(sentence));
    }
    return std::nullopt;
}

// Of the keys of a set of questions (as shown, in lower case), the one that more than half of them
// have, a key that holds it word for word counted with it ("a falling tune on the tag" with "a
// falling tune"), or nothing.
std::optional<QString> keyOfMost(const QStringList &keys)
{
    for (const QString &key : keys) {
        const qsizetype holding = std::count_if(
            keys.cbegin(), keys.cend(), [&](const QString &other) { return holdsRun(wordList(other), wordList(key)); });
        if (2 * holding > keys.size())
            return QStringLiteral("\"%1\" is the key of %2 of its %3 questions").arg(key).arg(holding).arg(keys.size());
    }
    return std::nullopt;
}

// A study note of a subject, its worked examples as the data check reads them.
struct SubjectNote
{
    QString subject; // the course code
    QString file;    // the topics file
    qint64 topicId = 0;
    QStringList examples;                // each paragraph, list item or table cell, as shownWithPowers gives it
    QStringList sentences;               // each sentence of them, as valueText gives it
    QList<QList<Valued>> sentenceValues; // the values of each sentence, in order
};

// A study note with the labels of its figures, each figure a worked example of its own.
SubjectNote readSubjectNote(const QString &subject, const QString &file, qint64 topicId, const QString &html,
                            const QStringList &figures = {})
{
    static const QRegularExpression sentence(QStringLiteral("(?<=[.;:!?])\\s+(?=[A-Z(])"));
    SubjectNote note { subject, file, topicId, {}, {}, {} };
    for (const QString &part : noteParts(html) + figures) {
        const QString example = shownWithPowers(part);
        if (!example.isEmpty())
            note.examples << example;
        for (const QString &text : valueText(part).split(sentence, Qt::SkipEmptyParts)) {
            note.sentences << text;
            note.sentenceValues << valuedIn(text);
        }
    }
    return note;
}

// Whether a value of a sentence is one of a question: the same value, with the question's unit or
// variable where the question writes one ("2 x", "50 g"; "50 °C" is another value).
bool holdsValue(const QList<Valued> &written, const Valued &value)
{
    return std::any_of(written.cbegin(), written.cend(), [&](const Valued &w) {
        return w.value == value.value && (value.unit.isEmpty() || w.unit == value.unit);
    });
}

// What one sentence of a note of the subject works of a question: it writes the key's value as a
// result ("= 9", "≈ 10 m", "is 10 m"), with the key's unit, and before it every value of the stem,
// each with its unit or variable ("2 x"); the stem's, the key's and the data in brackets that the
// sentence holds make workedValues values or more; and a value of the stem or key is past a digit,
// or the stem writes a value with a unit or variable. The values of a note of common small numbers
// ("2 ∗ 5 = 3", "{1, 2, 3, 5, 7, 9}") then work no item whose values are digits alone, and a note
// that uses the item's method on its own data works nothing ("∫₁² 3x² dx = 7" against "∫₀³ 2x dx").
// The reason, or nothing.
std::optional<QString> worksTheNumbers(const Told &q, const QList<Valued> &sentence, const QString &text)
{
    if (q.stemValued.isEmpty() || q.keyValued.isEmpty())
        return std::nullopt;
    for (qsizetype i = 0; i < sentence.size(); ++i) {
        const Valued &written = sentence[i];
        const bool isKey = std::any_of(q.keyValued.cbegin(), q.keyValued.cend(), [&](const Valued &k) {
            return k.value == written.value && (k.unit.isEmpty() || k.unit == written.unit);
        });
        if (!written.result || !isKey)
            continue;
        const QList<Valued> before = sentence.mid(0, i);
        const QList<Valued> through = sentence.mid(0, i + 1);
        if (!std::all_of(q.stemValued.cbegin(), q.stemValued.cend(),
                         [&](const Valued &v) { return holdsValue(before, v); })
            || !std::all_of(q.keyValued.cbegin(), q.keyValued.cend(),
                            [&](const Valued &v) { return holdsValue(through, v); }))
            continue;
        QSet<qint64> values;
        bool pastDigit = false;
        bool withUnit = false;
        for (const QList<Valued> &of : { q.stemValued, q.keyValued }) {
            for (const Valued &v : of) {
                values.insert(v.value);
                pastDigit = pastDigit || pastADigit(std::abs(double(v.value) / 1e6));
            }
        }
        for (const Valued &v : q.stemValued)
            withUnit = withUnit || !v.unit.isEmpty();
        for (const Valued &v : before) {
            if (q.bracketWorked.contains(v.value))
                values.insert(v.value);
        }
        if (values.size() >= workedValues && (pastDigit || withUnit))
            return QStringLiteral("works the numbers of question %1 to its key (%2 of its values): \"%3\"")
                .arg(q.id)
                .arg(values.size())
                .arg(text);
    }
    return std::nullopt;
}

// The attribute of an <img> tag, or an empty text.
QString attribute(const QString &tag, const QString &name)
{
    const QRegularExpression re(QStringLiteral("\\b%1\\s*=\\s*(\"([^\"]*)\"|'([^']*)'|([^\\s>]+))").arg(name),
                                QRegularExpression::CaseInsensitiveOption);
    const auto match = re.match(tag);
    if (!match.hasMatch())
        return {};
    for (int group : { 2, 3, 4 }) {
        if (match.capturedStart(group) >= 0)
            return match.captured(group);
    }
    return {};
}

// The local name of an image as the views form it: the last part of the source when that is a
// valid image name, else the alternative text.
QString imageName(const QString &src, const QString &alt)
{
    const QString last = src.section(QLatin1Char('/'), -1);
    const bool valid = last.startsWith(QLatin1String("data:"))
        || (last.size() >= 4
            && (last.endsWith(QLatin1String(".jpg")) || last.endsWith(QLatin1String(".gif"))
                || last.endsWith(QLatin1String(".png")) || last.endsWith(QLatin1String("jpeg"))));
    return valid ? last : alt;
}

// Unpacks a subject's zip as a download does (the program's limits, only the subject's own files,
// checked against the subjects the folder holds); the reason when that fails.
QString extract(const QString &zipPath, const QString &folder, qint64 examContentId, qint64 courseId)
{
    SubjectZip::Catalogue catalogue;
    catalogue.examContentId = examContentId;
    catalogue.courseIds = { courseId };
    catalogue.installedFolder = folder;
    SubjectZip subject(std::move(catalogue), courseId);
    try {
        ExtractZipFile::extract(zipPath, folder, ExtractZipFile::Options(), &subject, {});
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
    if (subject.leftOut() > 0)
        return QStringLiteral("%1 files are not the subject's own").arg(subject.leftOut());
    return QString();
}

// Reads one exam content's subjects through a reader and collects every problem.
class ContentCheck
{
public:
    // The figures' labels are read from their drawing sources in figureSources (the built folders
    // hold the pictures made of them).
    ContentCheck(FileReader &reader, QString origin, QStringList imageFolders, QString figureSources)
        : _reader(reader)
        , _origin(std::move(origin))
        , _imageFolders(std::move(imageFolders))
        , _figureSources(std::move(figureSources))
    {
    }

    QStringList problems;
    qint64 papersRead = 0;
    qint64 questionsRead = 0;

    // What the default catalogue can be compared with.
    struct Shipped
    {
        qint64 papers = 0;
        qint64 topics = 0;
        qint64 version = 0;
    };
    QMap<qint64, Shipped> shipped;
    // Every topic and classification id read, for the check across exam contents.
    QSet<qint64> topicIds() const { return _topicIds; }
    QSet<qint64> classificationIds;
    // Every objective question read that explains its answer: id -> (course id, topic id).
    QHash<qint64, QPair<qint64, qint64>> explained;
    // Per paper: the questions with one strictly longest option, and how many of them it is the key of.
    struct LongestKeys
    {
        QString file;
        qint64 withLongest = 0;
        qint64 longestIsKey = 0;
    };
    QMap<qint64, LongestKeys> longest;
    // Per course: how often the key is the longest, second, third and shortest option of the
    // questions whose four options all differ in shown length.
    QMap<qint64, std::array<qint64, 4>> keyRanks;
    // The same per paper, with the paper's file.
    QMap<qint64, QPair<QString, std::array<qint64, 4>>> paperKeyRanks;
    // Per course: the questions whose one option joins two ideas, and how often it is the key.
    QMap<qint64, JoinedKeys> joinedKeys;
    // Per course: the questions where two options or more join two ideas, how often the key is one
    // of them, and how many options join.
    QMap<qint64, JoinedKeys> amongJoinedKeys;
    // Every objective question read, for the near-duplicate checks.
    QList<Stem> stems;
    // Every objective question read and every study note, for the check of the notes' data.
    QList<Told> told;
    QList<SubjectNote> notes;
    // The drawings of the figures of the questions and of the study notes, by file name.
    QMap<QString, QList<DrawnShape>> questionDrawings;
    QMap<QString, QList<DrawnShape>> noteDrawings;
    // Per course: the questions with an option of an absolute word that the stem does not hold, and
    // those with one strictly shortest option, with how often the cue picks the key.
    QMap<qint64, CueKeys> absoluteKeys;
    QMap<qint64, CueKeys> shortestKeys;

    // listed: the subject's entry in the built-in subject list, which ships its summary too.
    void checkCourse(qint64 courseId, const std::optional<Course> &listed = std::nullopt)
    {
        const qint64 examContentId = _reader.examContentId;
        const auto guarded = [&](const QString &file, auto read) {
            try {
                read();
                return true;
            } catch (const std::exception &error) {
                problem(file, QStringLiteral("does not decode: %1").arg(QString::fromUtf8(error.what())));
                return false;
            }
        };

        std::optional<Course> course;
        guarded(FileReader::courseFile(courseId), [&] { course = awaitTask(_reader.getCourse(courseId)); });
        if (!course)
            problem(FileReader::courseFile(courseId), QStringLiteral("course %1 missing").arg(courseId));

        std::vector<CourseSession> papers;
        if (!guarded(FileReader::sessionsFile(courseId),
                     [&] { papers = awaitTask(_reader.listCourseSessions(courseId)); }))
            return;
        if (papers.empty())
            problem(FileReader::sessionsFile(courseId), QStringLiteral("course %1 has no papers").arg(courseId));
        std::vector<Topic> topics;
        guarded(FileReader::topicsFile(courseId), [&] { topics = awaitTask(_reader.getTopics(courseId)); });
        QSet<qint64> topicIds;
        for (const Topic &topic : topics)
            topicIds.insert(topic.id);
        shipped.insert(courseId, { qint64(papers.size()), qint64(topics.size()), course ? course->version : 0 });

        QSet<QPair<qint64, qint64>> questionKeys; // (paper id, question id)
        // Per topic id: the objective and theory questions that name it.
        struct Filed
        {
            qint64 objective = 0;
            qint64 theory = 0;
        };
        QHash<qint64, Filed> filed;
        QSet<QPair<qint64, qint64>> theoryKeys;
        QSet<qint64> paperIds;
        QList<Asked> asked;       // the objective questions, for the note check
        QList<Asked> theoryAsked; // the theory questions with their model answers, for the note check
        for (const CourseSession &paper : papers) {
            const QString sessionsFile = FileReader::sessionsFile(courseId);
            if (paperIds.contains(paper.id))
                problem(sessionsFile, QStringLiteral("paper %1 listed twice").arg(paper.id));
            paperIds.insert(paper.id);
            if (paper.course_id != courseId)
                problem(sessionsFile, QStringLiteral("paper %1 has course_id %2").arg(paper.id).arg(paper.course_id));
            const QString imagePrefix = QStringLiteral("session%1_").arg(paper.id);
            images(sessionsFile, QStringLiteral("paper %1 general instructions").arg(paper.id),
                   paper.general_instructions.value_or(QString()), imagePrefix);

            std::vector<Question> questions;
            const QString questionsFile = FileReader::questionsFile(paper.id);
            if (!guarded(questionsFile, [&] { questions = awaitTask(_reader.listQuestions(paper.id)); }))
                continue;
            ++papersRead;
            questionsRead += qint64(questions.size());
            if (qint64(questions.size()) != paper.questions_count)
                problem(questionsFile,
                        QStringLiteral("paper %1 holds %2 questions, its questions_count says %3")
                            .arg(paper.id)
                            .arg(questions.size())
                            .arg(paper.questions_count));
            const qint64 count = qint64(questions.size());
            LongestKeys &longestKeys = longest[paper.id];
            longestKeys.file = QStringLiteral("content-src/%1/%2").arg(examContentId).arg(questionsFile);
            QSet<qint64> numbers;
            QMap<qint64, QString> answers;          // by question number
            QMap<qint64, QString> keysShown;        // by question number, as shown in lower case
            QMap<qint64, QSet<QString>> optionSets; // by question number, as shown in lower case
            QList<Told> paperTold;
            const std::vector<Passage> passages = paper.passages.value_or(std::vector<Passage>());
            for (const Question &q : questions) {
                const QString at = QStringLiteral("question %1").arg(q.id);
                if (q.course_session_id != paper.id)
                    problem(questionsFile, at + QStringLiteral(": course_session_id %1").arg(q.course_session_id));
                if (q.question_no < 1 || q.question_no > count || numbers.contains(q.question_no))
                    problem(questionsFile,
                            at
                                + QStringLiteral(": question_no %1 is not a free number from 1 to %2")
                                      .arg(q.question_no)
                                      .arg(count));
                numbers.insert(q.question_no);
                if (questionKeys.contains({ paper.id, q.id }))
                    problem(questionsFile, at + QStringLiteral(": id used twice"));
                questionKeys.insert({ paper.id, q.id });
                ownId(questionsFile, at, q.id);
                ++filed[q.topic_id.value_or(0)].objective;
                if (q.question.trimmed().isEmpty())
                    problem(questionsFile, at + QStringLiteral(": no question text"));
                if (q.topic_id && !topicIds.contains(*q.topic_id))
                    problem(
                        questionsFile,
                        at + QStringLiteral(": topic_id %1 is no topic of course %2").arg(*q.topic_id).arg(courseId));

                const QString options[] = { q.option_a, q.option_b, q.option_c, q.option_d,
                                            q.option_e.value_or(QString()) };
                const qsizetype letter = q.answer.size() == 1 ? QStringLiteral("ABCDE").indexOf(q.answer) : -1;
                if (letter < 0 || options[letter].trimmed().isEmpty())
                    problem(questionsFile,
                            at + QStringLiteral(": answer \"%1\" names no non-empty option").arg(q.answer));
                for (int i = 0; i < 4; ++i) {
                    if (options[i].trimmed().isEmpty())
                        problem(questionsFile, at + QStringLiteral(": option %1 is empty").arg(QChar(u'A' + i)));
                }
                // Every shipped paper is a four-option paper; the five-option view is exercised by
                // the view tests' own fixtures.
                if (!options[4].trimmed().isEmpty())
                    problem(questionsFile, at + QStringLiteral(": a fifth option on a four-option question"));
                if (plainText(q.answer_meta.value_or(QString())).isEmpty())
                    problem(questionsFile, at + QStringLiteral(": no explanation"));
                else
                    explained.insert(q.id, { courseId, q.topic_id.value_or(0) });
                answers[q.question_no] = q.answer;
                for (int i = 0; i < 4; ++i)
                    optionSets[q.question_no].insert(visibleText(options[i], nullptr).toLower());
                countLongest(questionsFile, at, options, letter, longestKeys);
                if (letter >= 0) {
                    stems.append(makeStem(q.id, questionsFile, course ? course->course_code : QString(), q.question,
                                          { std::begin(options), std::end(options) }, letter,
                                          q.answer_meta.value_or(QString())));
                    // The passages that cover the question and its figures are its data too.
                    QStringList covering;
                    QStringList figures = figuresOf(q.question, imagePrefix);
                    for (const Passage &passage : passages) {
                        if (passage.covers(q.question_no)) {
                            covering << passage.passage;
                            figures << figuresOf(passage.passage, imagePrefix);
                        }
                    }
                    asked.append(
                        makeAsked(q.id, q.topic_id.value_or(0), q.question, options[letter], covering, figures));
                    QStringList distractors;
                    for (qsizetype i = 0; i < 4; ++i) {
                        if (i != letter)
                            distractors << options[i];
                    }
                    paperTold.append(makeTold(q.id, questionsFile, course ? course->course_code : QString(), q.question,
                                              options[letter], covering + figures, q.answer_meta.value_or(QString()),
                                              distractors));
                    // The figures a learner sees with the question.
                    drawingsOf(q.question, imagePrefix, questionDrawings);
                    for (const Passage &passage : passages) {
                        if (passage.covers(q.question_no))
                            drawingsOf(passage.passage, imagePrefix, questionDrawings);
                    }
                    const QStringList four { std::begin(options), std::begin(options) + 4 };
                    if (const QList<qsizetype> absolute = absoluteOptions(q.question, four);
                        !absolute.isEmpty() && absolute.size() < 4)
                        absoluteKeys[courseId].add(absolute.size(), 4, absolute.contains(letter));
                    if (const qsizetype shortest = strictlyLongest(four, nullptr, true); shortest >= 0)
                        shortestKeys[courseId].add(1, 4, shortest == letter);
                    keysShown[q.question_no] = visibleText(options[letter], nullptr).toLower();
                }
                if (const qsizetype joined = onlyJoinedOption({ std::begin(options), std::end(options) });
                    joined >= 0) {
                    ++joinedKeys[courseId].questions;
                    if (joined == letter)
                        ++joinedKeys[courseId].joinedIsKey;
                }
                if (const qsizetype joined = joinedOptions({ std::begin(options), std::end(options) }); joined >= 2) {
                    JoinedKeys &among = amongJoinedKeys[courseId];
                    ++among.questions;
                    among.joinedOptions += joined;
                    if (letter >= 0 && joinsTwoIdeas(options[letter]))
                        ++among.joinedIsKey;
                }
                if (const int rank = keyLengthRank({ std::begin(options), std::end(options) }, letter)) {
                    ++keyRanks[courseId][rank - 1];
                    auto &paperRanks = paperKeyRanks[paper.id];
                    paperRanks.first = longestKeys.file;
                    ++paperRanks.second[rank - 1];
                }
                if (q.id != paper.id * 100 + q.question_no || q.question_no > lastObjectiveNumber)
                    problem(questionsFile,
                            at
                                + QStringLiteral(": question %1 of paper %2 is not numbered paper x 100 + 1 to %3")
                                      .arg(q.question_no)
                                      .arg(paper.id)
                                      .arg(lastObjectiveNumber));

                images(questionsFile, at, q.question, imagePrefix);
                for (const QString &option : options)
                    images(questionsFile, at + QStringLiteral(" option"), option, imagePrefix);
                images(questionsFile, at + QStringLiteral(" explanation"), q.answer_meta.value_or(QString()),
                       imagePrefix);
            }

            letterSpread(questionsFile, paper.id, answers.values());
            // A learner who takes the paper reads every stem of it.
            const QHash<QString, qsizetype> stemsHolding = wordsOfStems(paperTold);
            for (const Told &asking : std::as_const(paperTold)) {
                for (const Told &keyed : std::as_const(paperTold)) {
                    if (asking.id == keyed.id)
                        continue;
                    if (const auto stated = statesKeyOf(asking, keyed, stemsHolding))
                        problem(questionsFile, *stated);
                    if (const auto answered = answersAnother(keyed, asking, stemsHolding))
                        problem(questionsFile, *answered);
                }
            }
            // A learner who finds one key for most of a set of questions guesses the rest.
            QList<QPair<qint64, qint64>> sets;
            for (const Instruction &instruction : paper.instructions.value_or(std::vector<Instruction>()))
                sets << qMakePair(instruction.from_, instruction.to_);
            for (auto it = optionSets.cbegin(); it != optionSets.cend();) {
                auto end = std::next(it);
                while (end != optionSets.cend() && end.key() == std::prev(end).key() + 1 && end.value() == it.value())
                    ++end;
                if (std::prev(end).key() > it.key())
                    sets << qMakePair(it.key(), std::prev(end).key());
                it = end;
            }
            for (const auto &[from, to] : std::as_const(sets)) {
                QStringList keys;
                for (qint64 n = from; n <= to; ++n) {
                    if (keysShown.contains(n))
                        keys << keysShown.value(n);
                }
                if (keys.size() < setFrom)
                    continue;
                if (const auto most = keyOfMost(keys))
                    problem(
                        questionsFile,
                        QStringLiteral("paper %1, questions %2 to %3: %4").arg(paper.id).arg(from).arg(to).arg(*most));
            }
            told << paperTold;

            const auto ranges = [&](const auto &runs, const QString &kind, auto html) {
                for (const auto &run : runs) {
                    const QString at =
                        QStringLiteral("paper %1 %2 %3..%4").arg(paper.id).arg(kind).arg(run.from_).arg(run.to_);
                    if (run.from_ < 1 || run.to_ < run.from_ || run.to_ > count)
                        problem(sessionsFile, at + QStringLiteral(": outside questions 1..%1").arg(count));
                    images(sessionsFile, at, html(run), imagePrefix);
                }
            };
            ranges(paper.passages.value_or(std::vector<Passage>()), QStringLiteral("passage"),
                   [](const Passage &p) { return p.passage; });
            ranges(paper.instructions.value_or(std::vector<Instruction>()), QStringLiteral("instruction"),
                   [](const Instruction &i) { return i.instruction; });

            std::vector<TheoryQuestion> theory;
            const QString theoryFile = FileReader::theoryQuestionsFile(paper.id);
            if (!guarded(theoryFile, [&] { theory = awaitTask(_reader.listTheoryQuestions(paper.id)); }))
                continue;
            if (qint64(theory.size()) != paper.theory_questions_count)
                problem(theoryFile,
                        QStringLiteral("paper %1 holds %2 theory questions, its theory_questions_count says %3")
                            .arg(paper.id)
                            .arg(theory.size())
                            .arg(paper.theory_questions_count));
            QSet<QString> theoryNumbers; // question number and part
            for (qint64 place = 1; place <= qint64(theory.size()); ++place) {
                const TheoryQuestion &t = theory[std::size_t(place - 1)];
                const QString at = QStringLiteral("theory question %1").arg(t.id);
                theoryKeys.insert({ paper.id, t.id });
                ++filed[t.topic_id.value_or(0)].theory;
                // The parts of one question share its number: the id counts the entries of the file.
                if (place > lastTheoryNumber || t.id != paper.id * 100 + theoryIdsFrom + place)
                    problem(theoryFile,
                            at
                                + QStringLiteral(": entry %1 of paper %2 has not the id paper x 100 + %3 + %1 "
                                                 "(at most %4 entries)")
                                      .arg(place)
                                      .arg(paper.id)
                                      .arg(theoryIdsFrom)
                                      .arg(lastTheoryNumber));
                const QString number = QString::number(t.question_no) + t.sub_question_no.value_or(QString());
                if (theoryNumbers.contains(number))
                    problem(theoryFile, at + QStringLiteral(": question %1 listed twice").arg(number));
                theoryNumbers.insert(number);
                ownId(theoryFile, at, t.id);
                if (t.course_session_id != paper.id)
                    problem(theoryFile, at + QStringLiteral(": course_session_id %1").arg(t.course_session_id));
                theoryMarks(theoryFile, at, t);
                theoryAsked.append(makeAsked(t.id, t.topic_id.value_or(0), t.question, t.answer));
                images(theoryFile, at, t.question, imagePrefix);
                images(theoryFile, at + QStringLiteral(" answer"), t.answer, imagePrefix);
                images(theoryFile, at + QStringLiteral(" explanation"), t.answer_meta.value_or(QString()), imagePrefix);
            }
        }

        const QString topicsFile = FileReader::topicsFile(courseId);
        QSet<qint64> meaningTopics;
        const Matter matter = [&] {
            QStringList stems;
            for (const Asked &q : std::as_const(asked))
                stems << q.stem;
            return matterOf(stems);
        }();
        for (const Topic &topic : topics) {
            const QString at = QStringLiteral("topic %1").arg(topic.id);
            if (topic.course_id != courseId)
                problem(topicsFile, at + QStringLiteral(": course_id %1").arg(topic.course_id));
            if (plainText(topic.content.value_or(QString())).isEmpty())
                problem(topicsFile, at + QStringLiteral(": no study note"));
            // The counts are the base of the learner's topic figures: they follow the questions.
            const Filed here = filed.value(topic.id);
            const auto countsFollow = [&](const char *count, qint64 stated, const char *ids, qint64 listed,
                                          const char *kind, qint64 filedCount) {
                if (stated != filedCount || listed != filedCount)
                    problem(topicsFile,
                            at
                                + QStringLiteral(": %1 %2 and %3 %4, but %5 %6 are filed under it")
                                      .arg(QLatin1String(count))
                                      .arg(stated)
                                      .arg(listed)
                                      .arg(QLatin1String(ids))
                                      .arg(filedCount)
                                      .arg(QLatin1String(kind)));
            };
            countsFollow("questions_count", topic.questions_count, "question_ids", topic.question_ids.size(),
                         "questions", here.objective);
            countsFollow("theory_questions_count", topic.theory_questions_count, "theory_question_ids",
                         topic.theory_question_ids.size(), "theory questions", here.theory);
            for (const QuestionIdentifier &id : topic.question_ids) {
                if (!questionKeys.contains({ id.course_session_id, id.id }))
                    problem(topicsFile,
                            at
                                + QStringLiteral(": question %1 of paper %2 does not exist")
                                      .arg(id.id)
                                      .arg(id.course_session_id));
            }
            for (const QuestionIdentifier &id : topic.theory_question_ids) {
                if (!theoryKeys.contains({ id.course_session_id, id.id }))
                    problem(topicsFile,
                            at
                                + QStringLiteral(": theory question %1 of paper %2 does not exist")
                                      .arg(id.id)
                                      .arg(id.course_session_id));
            }
            images(topicsFile, at + QStringLiteral(" study note"), topic.content.value_or(QString()),
                   QStringLiteral("topic%1_").arg(topic.id));
            const QStringList figures =
                figuresOf(topic.content.value_or(QString()), QStringLiteral("topic%1_").arg(topic.id));
            drawingsOf(topic.content.value_or(QString()), QStringLiteral("topic%1_").arg(topic.id), noteDrawings);
            const Note note = readNote(topic.id, topic.content.value_or(QString()), figures);
            // The themes, characters and style topic of a literature work: its questions ask what
            // things mean.
            if (examContentId == literatureExamContent && topic.title.startsWith(QLatin1String("Themes"))) {
                meaningTopics.insert(topic.id);
                for (const Asked &q : std::as_const(asked)) {
                    if (q.topicId != topic.id)
                        continue;
                    if (const auto told = meaningTold(q, note, matter))
                        problem(topicsFile, at + QStringLiteral(": its study note ") + *told);
                }
            }
            notes << readSubjectNote(course ? course->course_code : QString(), topicsFile, topic.id,
                                     topic.content.value_or(QString()), figures);
            for (const Asked &q : std::as_const(asked)) {
                if (const auto away = givenAway(q, note, examContentId == literatureExamContent))
                    problem(topicsFile, at + QStringLiteral(": its study note ") + *away);
            }
            for (const Asked &t : std::as_const(theoryAsked)) {
                if (const auto away = theoryGivenAway(t, note))
                    problem(topicsFile, at + QStringLiteral(": its study note ") + *away);
            }
        }
        // The summary of a literature work is the first thing a learner reads of it: the subject's
        // own file and the built-in subject list each ship a copy, and a learner reads either.
        QList<QPair<QString, QString>> summaries; // file, summary
        if (course)
            summaries << qMakePair(FileReader::courseFile(courseId), course->syllabus.value_or(QString()));
        if (listed) {
            summaries << qMakePair(FileReader::coursesFile(examContentId), listed->syllabus.value_or(QString()));
            if (course && listed->syllabus != course->syllabus)
                problem(FileReader::coursesFile(examContentId),
                        QStringLiteral("course %1: its syllabus is not that of %2")
                            .arg(courseId)
                            .arg(FileReader::courseFile(courseId)));
        }
        for (const auto &[summaryFile, syllabus] : std::as_const(summaries)) {
            if (plainText(syllabus).isEmpty())
                continue;
            const QString at = summaryFile == FileReader::courseFile(courseId)
                ? QStringLiteral("its syllabus ")
                : QStringLiteral("course %1: its syllabus ").arg(courseId);
            const Note summary = readNote(-1, syllabus, {}, true);
            for (const Asked &q : std::as_const(asked)) {
                if (const auto away = givenAway(q, summary, examContentId == literatureExamContent))
                    problem(summaryFile, at + *away);
            }
            // Its lists of characters and themes say what each means.
            static const QRegularExpression listItem(QStringLiteral("<li\\b.*?</li>"),
                                                     QRegularExpression::CaseInsensitiveOption
                                                         | QRegularExpression::DotMatchesEverythingOption);
            QString lists;
            for (auto it = listItem.globalMatch(syllabus); it.hasNext();)
                lists += it.next().captured(0);
            const Note meanings = readNote(-1, lists);
            for (const Asked &q : std::as_const(asked)) {
                if (!meaningTopics.contains(q.topicId))
                    continue;
                if (const auto told = meaningTold(q, meanings, matter))
                    problem(summaryFile, at + *told);
            }
        }
        _topicIds.unite(topicIds);
    }

    // Pairs of objective questions of this exam content, in any subject or paper, that ask the
    // same thing with the same key.
    void checkNearDuplicates()
    {
        for (qsizetype i = 0; i < stems.size(); ++i) {
            for (qsizetype j = i + 1; j < stems.size(); ++j) {
                if (const auto duplicate = nearDuplicate(stems[i], stems[j]))
                    problem(stems[j].file, *duplicate);
            }
        }
    }

    void checkClasses()
    {
        const qint64 id = _reader.examContentId;
        try {
            QSet<qint64> classIds;
            for (const Classification &c : awaitTask(_reader.listClasses()))
                classIds.insert(c.id);
            classificationIds = classIds;
            for (const TopicClassification &link : awaitTask(_reader.listTopicClasses(std::nullopt))) {
                if (!classIds.contains(link.classification_id) || !_topicIds.contains(link.topic_id))
                    problem(FileReader::topicClassesFile(id),
                            QStringLiteral("link %1: classification %2 or topic %3 does not exist")
                                .arg(link.id)
                                .arg(link.classification_id)
                                .arg(link.topic_id));
            }
        } catch (const std::exception &error) {
            problem(FileReader::classesFile(id),
                    QStringLiteral("does not decode: %1").arg(QString::fromUtf8(error.what())));
        }
    }

private:
    // Counts the question when one of its options is strictly the longest, and whether that is the key.
    void countLongest(const QString &file, const QString &at, const QString (&options)[5], qsizetype key,
                      LongestKeys &keys)
    {
        QString unknown;
        const qsizetype longestAt = strictlyLongest({ std::begin(options), std::end(options) }, &unknown);
        if (!unknown.isEmpty())
            problem(file,
                    at + QStringLiteral(": an option holds the entity %1, which is not decoded here").arg(unknown));
        if (longestAt < 0)
            return;
        ++keys.withLongest;
        if (longestAt == key)
            ++keys.longestIsKey;
    }

    // Bookmarks and the attempt index find a question by its id alone: an id names one question,
    // objective or theory, in the whole exam content.
    void ownId(const QString &file, const QString &at, qint64 id)
    {
        const auto owner = _idOwners.constFind(id);
        if (owner != _idOwners.cend())
            problem(file, at + QStringLiteral(": id also used in %1").arg(owner.value()));
        else
            _idOwners.insert(id, file);
    }

    // A theory question shows the marks of each part, "[4 marks]", and its marking note opens with
    // "Marking (N marks)" and shares them out; the parts add up to N.
    void theoryMarks(const QString &file, const QString &at, const TheoryQuestion &t)
    {
        static const QRegularExpression partMarks(QStringLiteral("\\[(\\d+) marks?\\]"));
        static const QRegularExpression total(QStringLiteral("^Marking \\((\\d+) marks?\\)"));
        qint64 parts = 0;
        bool shown = false;
        for (auto it = partMarks.globalMatch(plainText(t.question)); it.hasNext();) {
            parts += it.next().captured(1).toLongLong();
            shown = true;
        }
        const auto note = total.match(plainText(t.answer_meta.value_or(QString())));
        if (!shown)
            problem(file, at + QStringLiteral(": the question shows no marks per part"));
        if (!note.hasMatch())
            problem(file, at + QStringLiteral(": no marking note that opens with \"Marking (N marks)\""));
        else if (shown && note.captured(1).toLongLong() != parts)
            problem(file,
                    at
                        + QStringLiteral(": the parts carry %1 marks, the marking note %2")
                              .arg(parts)
                              .arg(note.captured(1)));
    }

    // The answer letters of one paper in question order.
    void letterSpread(const QString &file, qint64 paperId, const QStringList &letters)
    {
        const qint64 count = letters.size();
        if (count >= spreadFrom) {
            for (const QChar letter : QStringLiteral("ABCD")) {
                const double share = double(letters.count(letter)) / double(count);
                if (share < lowestShare || share > highestShare)
                    problem(file,
                            QStringLiteral("paper %1: answer %2 is the key of %3 of %4 questions (%5 %)")
                                .arg(paperId)
                                .arg(letter)
                                .arg(letters.count(letter))
                                .arg(count)
                                .arg(qRound(share * 100)));
            }
        }
        int run = 0;
        for (qsizetype i = 0; i < letters.size(); ++i) {
            run = (i > 0 && letters[i] == letters[i - 1]) ? run + 1 : 1;
            if (run == maxLetterRun + 1)
                problem(file,
                        QStringLiteral("paper %1: answer %2 is the key %3 times running up to question %4")
                            .arg(paperId)
                            .arg(letters[i])
                            .arg(run)
                            .arg(i + 1));
        }
    }

    void problem(const QString &relativePath, const QString &what)
    {
        problems
            << QStringLiteral("content-src/%1/%2 (%3): %4").arg(_reader.examContentId).arg(relativePath, _origin, what);
    }

    // The drawing source of each figure a text shows, the figure's name taken as the views take it.
    QStringList figureSourcesOf(const QString &html, const QString &prefix) const
    {
        static const QRegularExpression imgTag(QStringLiteral("<img\\b[^>]*>"),
                                               QRegularExpression::CaseInsensitiveOption);
        QStringList paths;
        for (auto it = imgTag.globalMatch(html); it.hasNext();) {
            const QString tag = it.next().captured(0);
            const QString name =
                prefix + imageName(attribute(tag, QStringLiteral("src")), attribute(tag, QStringLiteral("alt")));
            const QString path =
                FileHandler::confinedPath(_figureSources, QFileInfo(name).completeBaseName() + QStringLiteral(".svg"));
            if (!path.isEmpty())
                paths << path;
        }
        return paths;
    }

    // The labels of each drawn figure a text shows.
    QStringList figuresOf(const QString &html, const QString &prefix) const
    {
        QStringList labels;
        for (const QString &path : figureSourcesOf(html, prefix))
            labels << figureLabels(path);
        return labels;
    }

    // The drawings of the figures a text shows, each named by its file, into a list of them.
    void drawingsOf(const QString &html, const QString &prefix, QMap<QString, QList<DrawnShape>> &into) const
    {
        for (const QString &path : figureSourcesOf(html, prefix)) {
            QFile file(path);
            if (!into.contains(QFileInfo(path).fileName()) && file.open(QIODevice::ReadOnly))
                into.insert(QFileInfo(path).fileName(), drawnShapes(QString::fromUtf8(file.readAll())));
        }
    }

    void images(const QString &file, const QString &at, const QString &html, const QString &prefix)
    {
        static const QRegularExpression imgTag(QStringLiteral("<img\\b[^>]*>"),
                                               QRegularExpression::CaseInsensitiveOption);
        for (auto it = imgTag.globalMatch(html); it.hasNext();) {
            const QString tag = it.next().captured(0);
            const QString src = attribute(tag, QStringLiteral("src"));
            if (src.startsWith(QLatin1String("data:")))
                continue;
            const QString name = prefix + imageName(src, attribute(tag, QStringLiteral("alt")));
            bool found = false;
            for (const QString &folder : _imageFolders) {
                const QString path = FileHandler::confinedPath(folder, name);
                found = found || (!path.isEmpty() && QFileInfo(path).isFile());
            }
            if (!found)
                problem(file, at + QStringLiteral(": image \"%1\" resolves to no file images/%2").arg(src, name));
        }
    }

    FileReader &_reader;
    QString _origin;
    QStringList _imageFolders;
    QString _figureSources;
    QSet<qint64> _topicIds;
    QHash<qint64, QString> _idOwners; // question id -> the file that first used it
};

// Every problem on its own line: the failure message of a test is cut short.
void report(const QStringList &problems)
{
    for (const QString &problem : problems)
        qWarning("%s", qPrintable(problem));
}

QList<qint64> numberedEntries(const QString &folder, const QString &pattern, QDir::Filters filters)
{
    QList<qint64> ids;
    const QRegularExpression number(pattern);
    for (const QFileInfo &entry : QDir(folder).entryInfoList(filters | QDir::NoDotAndDotDot)) {
        const auto match = number.match(entry.fileName());
        if (match.hasMatch())
            ids << match.captured(1).toLongLong();
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

class TestShippedContent : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir _dir;
    QString _assets; // <build>/data/assets/content/main
    QString _zips;   // <build>/content-zips
    // course id -> what ships, by exam content, for the catalogue check
    QMap<qint64, QMap<qint64, ContentCheck::Shipped>> _builtIn;
    QMap<qint64, QMap<qint64, ContentCheck::Shipped>> _downloadable;
    // topic and classification id -> the exam contents that use it
    QMap<qint64, QSet<qint64>> _topicOwners;
    QMap<qint64, QSet<qint64>> _classificationOwners;
    // exam content id -> its explained objective questions, for the syllabus-area check
    QMap<qint64, QHash<qint64, QPair<qint64, qint64>>> _explained;
    // paper id -> its questions with a strictly longest option, for the longest-option check
    QMap<qint64, ContentCheck::LongestKeys> _longest;
    // course id -> the key's length ranks, for the length-rank check
    QMap<qint64, std::array<qint64, 4>> _keyRanks;
    // paper id -> its file and the key's length ranks, for the same check per paper
    QMap<qint64, QPair<QString, std::array<qint64, 4>>> _paperKeyRanks;
    // course id -> its questions with one option that joins two ideas, for the joined-option check
    QMap<qint64, JoinedKeys> _joinedKeys;
    // course id -> its questions with two joined options or more, for the check of the key among them
    QMap<qint64, JoinedKeys> _amongJoinedKeys;
    // exam content id -> its objective questions, for the near-duplicate check across exam contents
    QMap<qint64, QList<Stem>> _stems;
    // exam content id -> its objective questions and its study notes, for the check of the notes' data
    QMap<qint64, QList<Told>> _told;
    QMap<qint64, QList<SubjectNote>> _notes;
    // exam content id -> the drawings of its questions' and its notes' figures, by file name
    QMap<qint64, QMap<QString, QList<DrawnShape>>> _questionDrawings;
    QMap<qint64, QMap<QString, QList<DrawnShape>>> _noteDrawings;
    // course id -> how often an absolute-word option, and the strictly shortest option, is the key
    QMap<qint64, CueKeys> _absoluteKeys;
    QMap<qint64, CueKeys> _shortestKeys;

    // The drawing sources of an exam content's figures: what their labels are read from.
    static QString figureSources(qint64 examContentId)
    {
        return qEnvironmentVariable("BP_SOURCE_DIR") + QStringLiteral("/content-src/%1/images").arg(examContentId);
    }

    void own(const ContentCheck &check, qint64 examContentId)
    {
        for (const qint64 id : check.topicIds())
            _topicOwners[id].insert(examContentId);
        for (const qint64 id : check.classificationIds)
            _classificationOwners[id].insert(examContentId);
        _explained[examContentId].insert(check.explained);
        _longest.insert(check.longest);
        _keyRanks.insert(check.keyRanks);
        _paperKeyRanks.insert(check.paperKeyRanks);
        _joinedKeys.insert(check.joinedKeys);
        _amongJoinedKeys.insert(check.amongJoinedKeys);
        _stems.insert(examContentId, check.stems);
        _told.insert(examContentId, check.told);
        _notes.insert(examContentId, check.notes);
        _questionDrawings.insert(examContentId, check.questionDrawings);
        _noteDrawings.insert(examContentId, check.noteDrawings);
        _absoluteKeys.insert(check.absoluteKeys);
        _shortestKeys.insert(check.shortestKeys);
    }

    // Each study note of every exam content with each objective question of the same subject in
    // every exam content (a learner who installs a subject in two exam contents reads the notes of
    // both): what check finds of the question in the note, as problems.
    template <typename Check>
    QStringList notesAgainstQuestions(Check check) const
    {
        QStringList problems;
        for (auto notes = _notes.cbegin(); notes != _notes.cend(); ++notes) {
            for (const SubjectNote &note : notes.value()) {
                for (auto told = _told.cbegin(); told != _told.cend(); ++told) {
                    for (const Told &q : told.value()) {
                        if (q.subject != note.subject)
                            continue;
                        for (const QString &found : check(note, q))
                            problems << QStringLiteral("content-src/%1/%2: topic %3: its study note %4 (%5 of exam "
                                                       "content %6)")
                                            .arg(notes.key())
                                            .arg(note.file)
                                            .arg(note.topicId)
                                            .arg(found, q.file)
                                            .arg(told.key());
                    }
                }
            }
        }
        return problems;
    }

    // A cue's figures per subject and for the whole bank, and the groups off chance as problems.
    static QStringList cueProblems(const QMap<qint64, CueKeys> &subjects, const QString &cue, const QString &remedy)
    {
        const QMap<qint64, CueKeys> groups = cueGroups(subjects);
        const auto name = [&](qint64 group) {
            if (group == cueBank)
                return QStringLiteral("the bank");
            if (group)
                return QStringLiteral("course %1").arg(group);
            QStringList small;
            for (auto it = subjects.cbegin(); it != subjects.cend(); ++it) {
                if (!groups.contains(it.key()))
                    small << QString::number(it.key());
            }
            return QStringLiteral("courses %1 together").arg(small.join(QStringLiteral(", ")));
        };
        const auto figures = [&](qint64 group, const CueKeys &k) {
            return QStringLiteral("%1: %2 is the key of %3 of %4 questions (%5 %), %6 by chance, z = %7")
                .arg(name(group), cue)
                .arg(k.keys)
                .arg(k.questions)
                .arg(k.questions ? 100.0 * double(k.keys) / double(k.questions) : 0.0, 0, 'f', 1)
                .arg(k.expected, 0, 'f', 1)
                .arg(k.z(), 0, 'f', 2);
        };
        for (auto it = subjects.cbegin(); it != subjects.cend(); ++it)
            qInfo("%s", qPrintable(figures(it.key(), it.value())));
        for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
            if (it.key() <= 0)
                qInfo("%s", qPrintable(figures(it.key(), it.value())));
        }
        QStringList problems;
        const QMap<qint64, CueKeys> off = cueOffChance(subjects);
        for (auto it = off.cbegin(); it != off.cend(); ++it)
            problems << figures(it.key(), it.value())
                    + QStringLiteral(", beyond %1: %2").arg(it.key() == cueBank ? cueBankZ : cueSubjectZ).arg(remedy);
        return problems;
    }

private slots:
    void initTestCase();
    void builtInContentReads();
    void subjectZipsRead();
    void catalogueMatchesWhatShips();
    void idsBelongToOneExamContent();
    void syllabusAreasHaveEnoughQuestions();
    void longestOptionGivesNoKeyAway();
    void keyLengthRankGivesNoKeyAway();
    void keyLengthRankIsMeasuredAsShown_data();
    void keyLengthRankIsMeasuredAsShown();
    void joinedOptionGivesNoKeyAway();
    void joinedOptionIsFound_data();
    void joinedOptionIsFound();
    void joinedCueIsHeldPerSubject_data();
    void joinedCueIsHeldPerSubject();
    void keyAmongJoinedGivesNoKeyAway();
    void keyAmongJoinedIsHeldPerSubject_data();
    void keyAmongJoinedIsHeldPerSubject();
    void noCopiesAcrossExamContents();
    void copiesAcrossAreFound_data();
    void copiesAcrossAreFound();
    void notesGivingAnswersAwayAreFound_data();
    void notesGivingAnswersAwayAreFound();
    void notesWorkingATableOrFigureAreFound_data();
    void notesWorkingATableOrFigureAreFound();
    void notesGivingTheoryAwayAreFound_data();
    void notesGivingTheoryAwayAreFound();
    void noNoteWorksAnItemsData();
    void noNoteWorksAnItemsNumbers();
    void notesWorkingAnItemsNumbersAreFound_data();
    void notesWorkingAnItemsNumbersAreFound();
    void noNoteFigureRedrawsAQuestionsFigure();
    void redrawnFiguresAreFound_data();
    void redrawnFiguresAreFound();
    void noExplanationStatesAnotherKey();
    void explanationsStatingAKeyAreFound_data();
    void explanationsStatingAKeyAreFound();
    void absoluteWordsGiveNoKeyAway();
    void shortestOptionGivesNoKeyAway();
    void absoluteOptionsAreFound_data();
    void absoluteOptionsAreFound();
    void cuesAreHeldNearChance_data();
    void cuesAreHeldNearChance();
    void notesWorkingAnItemsDataAreFound_data();
    void notesWorkingAnItemsDataAreFound();
    void stemsStatingAKeyAreFound_data();
    void stemsStatingAKeyAreFound();
    void keysAnsweringAnotherAreFound_data();
    void keysAnsweringAnotherAreFound();
    void oneKeyForMostOfASetIsFound_data();
    void oneKeyForMostOfASetIsFound();
    void meaningsToldAreFound_data();
    void meaningsToldAreFound();
    void nearDuplicatesAreFound_data();
    void nearDuplicatesAreFound();
    void longestOptionIsMeasuredAsShown_data();
    void longestOptionIsMeasuredAsShown();
};

void TestShippedContent::initTestCase()
{
    QVERIFY(_dir.isValid());
    const QString build = qEnvironmentVariable("BP_BUILD_DIR");
    useAssetFolder(build + QStringLiteral("/data"));
    _assets = build + QStringLiteral("/data/assets/content/main");
    _zips = build + QStringLiteral("/content-zips");
    QVERIFY2(QDir(_assets + QStringLiteral("/questions")).exists(), qPrintable(_assets));
    QVERIFY2(QDir(_zips).exists(), qPrintable(_zips));
    FileHandler::zipDir = _zips;
}

void TestShippedContent::builtInContentReads()
{
    // The extract folder is empty: the built-in reader falls back to the built asset tree.
    FileHandler::extractDir = _dir.filePath(QStringLiteral("empty"));
    const QList<qint64> examContents = numberedEntries(_assets + QStringLiteral("/questions"),
                                                       QStringLiteral("^courses_([0-9]+)\\.json$"), QDir::Files);
    QVERIFY2(examContents.contains(1), "no built-in subject list of exam content 1");
    QStringList problems;
    for (const qint64 examContentId : examContents) {
        const auto reader = FileReader::make(examContentId);
        QVERIFY(dynamic_cast<FileReaderJson *>(reader.get()));
        ContentCheck check(*reader, QStringLiteral("built in"), { _assets + QStringLiteral("/images") },
                           figureSources(examContentId));
        std::vector<Course> courses;
        try {
            courses = awaitTask(reader->listCourses());
        } catch (const std::exception &error) {
            problems << QStringLiteral("content-src/%1/%2: does not decode: %3")
                            .arg(examContentId)
                            .arg(FileReader::coursesFile(examContentId), QString::fromUtf8(error.what()));
            continue;
        }
        if (courses.empty())
            problems << QStringLiteral("content-src/%1/%2: no subjects")
                            .arg(examContentId)
                            .arg(FileReader::coursesFile(examContentId));
        for (const Course &course : courses) {
            if (!QFile::exists(_assets + '/' + FileReader::courseFile(course.id)))
                problems << QStringLiteral("content-src/%1/%2: missing")
                                .arg(examContentId)
                                .arg(FileReader::courseFile(course.id));
            check.checkCourse(course.id, course);
        }
        check.checkClasses();
        check.checkNearDuplicates();
        QVERIFY2(check.questionsRead > 0,
                 qPrintable(QStringLiteral("exam content %1 has no questions").arg(examContentId)));
        problems << check.problems;
        _builtIn.insert(examContentId, check.shipped);
        own(check, examContentId);
        qInfo("exam content %lld (built in): %lld papers, %lld questions", examContentId, check.papersRead,
              check.questionsRead);
    }
    // A subject built in but in no subject list is never offered by the built-in reader.
    QSet<qint64> listed;
    for (const auto &courses : std::as_const(_builtIn))
        listed.unite(QSet<qint64>(courses.keyBegin(), courses.keyEnd()));
    for (const qint64 courseId : numberedEntries(_assets + QStringLiteral("/questions"),
                                                 QStringLiteral("^course_([0-9]+)_sessions\\.json$"), QDir::Files)) {
        if (!listed.contains(courseId))
            problems << QStringLiteral("assets/content/main/%1: course %2 ships built in but is in no "
                                       "questions/courses_<exam content id>.json")
                            .arg(FileReader::sessionsFile(courseId))
                            .arg(courseId);
    }
    report(problems);
    QVERIFY2(problems.isEmpty(), qPrintable(QLatin1Char('\n') + problems.join(QLatin1Char('\n'))));
}

void TestShippedContent::subjectZipsRead()
{
    // Each exam content's zips unpack into one fresh exam content folder, as downloads do.
    FileHandler::extractDir = _dir.filePath(QStringLiteral("extract"));
    const QList<qint64> examContents = numberedEntries(_zips, QStringLiteral("^([0-9]+)$"), QDir::Dirs);
    QVERIFY2(examContents.contains(3), "no subject zips of exam content 3");
    QStringList problems;
    for (const qint64 examContentId : examContents) {
        const QString folder = FileHandler::getCourseContentDir(examContentId);
        const QList<qint64> courseIds = numberedEntries(_zips + QStringLiteral("/%1").arg(examContentId),
                                                        QStringLiteral("^([0-9]+)\\.zip$"), QDir::Files);
        for (const qint64 courseId : courseIds) {
            const QString problem =
                extract(FileHandler::getCourseZipFile(examContentId, courseId), folder, examContentId, courseId);
            if (!problem.isEmpty())
                problems << QStringLiteral("content-zips/%1/%2.zip: %3").arg(examContentId).arg(courseId).arg(problem);
            if (!QFile::exists(folder + FileReader::sessionsFile(courseId)))
                problems << QStringLiteral("content-zips/%1/%2.zip: no %3")
                                .arg(examContentId)
                                .arg(courseId)
                                .arg(FileReader::sessionsFile(courseId));
        }
        FileReaderArchive reader(examContentId);
        // Only the unpacked folder: an image of a downloaded subject must come with its zip.
        ContentCheck check(reader, QStringLiteral("zip"), { folder + QStringLiteral("images") },
                           figureSources(examContentId));
        for (const qint64 courseId : courseIds)
            check.checkCourse(courseId);
        check.checkClasses();
        check.checkNearDuplicates();
        QVERIFY2(check.questionsRead > 0,
                 qPrintable(QStringLiteral("the zips of exam content %1 hold no questions").arg(examContentId)));
        problems << check.problems;
        _downloadable.insert(examContentId, check.shipped);
        own(check, examContentId);
        qInfo("exam content %lld (zips): %lld subjects, %lld papers, %lld questions", examContentId,
              qint64(courseIds.size()), check.papersRead, check.questionsRead);
    }
    report(problems);
    QVERIFY2(problems.isEmpty(), qPrintable(QLatin1Char('\n') + problems.join(QLatin1Char('\n'))));
}

void TestShippedContent::catalogueMatchesWhatShips()
{
    QVERIFY2(!_builtIn.isEmpty() && !_downloadable.isEmpty(), "run with the other test functions");
    QFile file(qEnvironmentVariable("BP_SOURCE_DIR") + QStringLiteral("/assets/json/all_packages.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const Json json = parseJson(file.readAll());
    QVERIFY(json.is_array());
    QStringList problems;
    QSet<qint64> listed;
    for (const Json &element : json) {
        const Package package = Package::fromJson(element);
        for (const ExamContent &examContent : package.exam_contents) {
            for (const CourseStatus &course : examContent.courses) {
                const QString at =
                    QStringLiteral("assets/json/all_packages.json: package %1, exam content %2, course %3")
                        .arg(package.id)
                        .arg(examContent.id)
                        .arg(course.id);
                if (course.exam_content_id != examContent.id)
                    problems << at + QStringLiteral(": exam_content_id %1").arg(course.exam_content_id);
                listed.insert(course.id);
                // The subjects of a built-in exam content are read from its built-in subject list.
                const bool builtIn = _builtIn.contains(examContent.id);
                const auto &source = builtIn ? _builtIn : _downloadable;
                if (!source.value(examContent.id).contains(course.id)) {
                    problems << at
                            + (builtIn ? QStringLiteral(": not in the built-in subject list questions/courses_%1.json")
                                             .arg(examContent.id)
                                       : QStringLiteral(": has no subject zip"));
                    continue;
                }
                const ContentCheck::Shipped shipped = source.value(examContent.id).value(course.id);
                if (course.sessions_count != shipped.papers || course.topics_count != shipped.topics
                    || course.version != shipped.version)
                    problems << at
                            + QStringLiteral(": lists %1 papers, %2 topics, version %3; ships %4, %5, %6")
                                  .arg(course.sessions_count)
                                  .arg(course.topics_count)
                                  .arg(course.version)
                                  .arg(shipped.papers)
                                  .arg(shipped.topics)
                                  .arg(shipped.version);
            }
        }
    }
    // Every subject zip can be reached from the catalogue (exam content 1 ships built in as well).
    for (auto it = _downloadable.cbegin(); it != _downloadable.cend(); ++it) {
        for (const qint64 courseId : it.value().keys()) {
            if (!listed.contains(courseId))
                problems << QStringLiteral(
                                "content-zips/%1/%2.zip: course %2 is in no package of assets/json/all_packages.json")
                                .arg(it.key())
                                .arg(courseId);
        }
    }
    report(problems);
    QVERIFY2(problems.isEmpty(), qPrintable(QLatin1Char('\n') + problems.join(QLatin1Char('\n'))));
}

void TestShippedContent::idsBelongToOneExamContent()
{
    // Installed side by side, two exam contents sharing an id would mix their notes and questions.
    QVERIFY2(!_topicOwners.isEmpty() && !_classificationOwners.isEmpty(), "run with the other test functions");
    QStringList problems;
    const auto shared = [&](const QMap<qint64, QSet<qint64>> &owners, const QString &kind) {
        for (auto it = owners.cbegin(); it != owners.cend(); ++it) {
            if (it.value().size() < 2)
                continue;
            QList<qint64> contents = it.value().values();
            std::sort(contents.begin(), contents.end());
            QStringList names;
            for (const qint64 id : contents)
                names << QString::number(id);
            problems << QStringLiteral("%1 id %2 is used by exam contents %3")
                            .arg(kind)
                            .arg(it.key())
                            .arg(names.join(QStringLiteral(", ")));
        }
    };
    shared(_topicOwners, QStringLiteral("topic"));
    shared(_classificationOwners, QStringLiteral("classification"));
    report(problems);
    QVERIFY2(problems.isEmpty(), qPrintable(QLatin1Char('\n') + problems.join(QLatin1Char('\n'))));
}

void TestShippedContent::syllabusAreasHaveEnoughQuestions()
{
    // content-src/syllabus_areas.json: each area names the objective questions (with explanations)
    // of one subject that teach it, in the area's own topics.
    QVERIFY2(!_explained.isEmpty(), "run with the other test functions");
    QFile file(qEnvironmentVariable("BP_SOURCE_DIR") + QStringLiteral("/content-src/syllabus_areas.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const Json json = parseJson(file.readAll());
    QVERIFY(json.is_array() && !json.empty());
    QStringList problems;
    for (const Json &row : json) {
        const qint64 examContentId = row.at("exam_content").get<qint64>();
        const qint64 courseId = row.at("course").get<qint64>();
        const QString at = QStringLiteral("content-src/syllabus_areas.json: %1 (exam content %2, course %3)")
                               .arg(QString::fromStdString(row.at("area").get<std::string>()))
                               .arg(examContentId)
                               .arg(courseId);
        const QSet<qint64> topics = [&] {
            QSet<qint64> ids;
            for (const Json &id : row.at("topics"))
                ids.insert(id.get<qint64>());
            return ids;
        }();
        QSet<qint64> questions;
        for (const Json &id : row.at("questions")) {
            const qint64 questionId = id.get<qint64>();
            const auto found = _explained.value(examContentId).constFind(questionId);
            if (found == _explained.value(examContentId).cend() || found->first != courseId)
                problems << at
                        + QStringLiteral(": question %1 is no explained objective question of the course")
                              .arg(questionId);
            else if (!topics.contains(found->second))
                problems << at
                        + QStringLiteral(": question %1 is in topic %2, not in the area's topics")
                              .arg(questionId)
                              .arg(found->second);
            else
                questions.insert(questionId);
        }
        if (questions.size() < questionsPerArea)
            problems << at
                    + QStringLiteral(": %1 questions, fewer than %2").arg(questions.size()).arg(questionsPerArea);
    }
    report(problems);
    QVERIFY2(problems.isEmpty(), qPrintable(QLatin1Char('\n') + problems.join(QLatin1Char('\n'))));
}

void TestShippedContent::longestOptionGivesNoKeyAway()
{
    // A learner who always picks the longest option must do no better (and no worse) than chance:
    // of the questions with one strictly longest option, a quarter or so have it as the key.
    QVERIFY2(!_longest.isEmpty(), "run with the other test functions");
    QStringList problems;
    for (auto it = _longest.cbegin(); it != _longest.cend(); ++it) {
        const qint64 n = it->withLongest;
        const qint64 k = it->longestIsKey;
        const qint64 lowest = qint64(std::floor(longestLowest * double(n)));
        const qint64 highest = qint64(std::ceil(longestHighest * double(n)));
        const bool inBand = n < longestFrom || (k >= lowest && k <= highest);
        qInfo("paper %lld: the longest option is the key of %lld of %lld (%.1f %%), band %lld-%lld%s", it.key(), k, n,
              n ? 100.0 * double(k) / double(n) : 0.0, lowest, highest, inBand ? "" : " OUT");
        if (!inBand)
            problems
                << QStringLiteral(
                       "%1: paper %2: the strictly longest option is the key of %3 of %4 questions, outside %5 to %6")
                       .arg(it->file)
                       .arg(it.key())
                       .arg(k)
                       .arg(n)
                       .arg(lowest)
                       .arg(highest);
    }
    report(problems);
    QVERIFY2(problems.isEmpty(), qPrintable(QLatin1Char('\n') + problems.join(QLatin1Char('\n'))));
}

void TestShippedContent::keyLengthRankGivesNoKeyAway()
{
    // A learner who always picks the second-longest option (or any other rank), who always rules
    // out the same two ranks, or who never picks the shortest (or any other rank), must do no
    // better than chance either.
    QVERIFY2(!_keyRanks.isEmpty() && !_paperKeyRanks.isEmpty(), "run with the other test functions");
    QStringList problems;
    const auto share = [](qint64 k, qint64 n) { return n ? double(k) / double(n) : 0.0; };
    for (auto it = _keyRanks.cbegin(); it != _keyRanks.cend(); ++it) {
        const std::array<qint64, 4> &ranks = it.value();
        const qint64 n = ranks[0] + ranks[1] + ranks[2] + ranks[3];
        qInfo("course %lld: of %lld questions with four lengths, the key is the longest %.1f %%, second %.1f %%, "
              "third %.1f %%, shortest %.1f %%",
              it.key(), n, 100 * share(ranks[0], n), 100 * share(ranks[1], n), 100 * share(ranks[2], n),
              100 * share(ranks[3], n));
        if (n < rankedFrom)
            continue;
        for (int rank = 0; rank < 4; ++rank) {
            if (share(ranks[rank], n) > rankHighest)
                problems << QStringLiteral(
                                "course %1: the option of length rank %2 (1 the longest) is the key of %3 of "
                                "%4 questions (%5 %), above %6 %")
                                .arg(it.key())
                                .arg(rank + 1)
                                .arg(ranks[rank])
                                .arg(n)
                                .arg(100 * share(ranks[rank], n), 0, 'f', 1)
                                .arg(qRound(100 * rankHighest));
            if (share(ranks[rank], n) < rankLowest)
                problems << QStringLiteral(
                                "course %1: the option of length rank %2 (1 the longest) is the key of only %3 of "
                                "%4 questions (%5 %), below %6 %")
                                .arg(it.key())
                                .arg(rank + 1)
                                .arg(ranks[rank])
                                .arg(n)
                                .arg(100 * share(ranks[rank], n), 0, 'f', 1)
                                .arg(qRound(100 * rankLowest));
            for (int other = rank + 1; other < 4; ++other) {
                const qint64 k = ranks[rank] + ranks[other];
                if (share(k, n) > rankPairHighest)
                    problems << QStringLiteral("course %1: the options of length ranks %2 and %3 (1 the longest) "
                                               "are the key of %4 of %5 questions (%6 %), above %7 %")
                                    .arg(it.key())
                                    .arg(rank + 1)
                                    .arg(other + 1)
                                    .arg(k)
                                    .arg(n)
                                    .arg(100 * share(k, n), 0, 'f', 1)
                                    .arg(qRound(100 * rankPairHighest));
            }
        }
    }
    for (auto it = _paperKeyRanks.cbegin(); it != _paperKeyRanks.cend(); ++it) {
        const std::array<qint64, 4> &ranks = it->second;
        const qint64 n = ranks[0] + ranks[1] + ranks[2] + ranks[3];
        qInfo("paper %lld: of %lld questions with four lengths, the key is the longest %lld, second %lld, third %lld, "
              "shortest %lld",
              it.key(), n, ranks[0], ranks[1], ranks[2], ranks[3]);
        if (n < paperRankedFrom)
            continue;
        for (int rank = 0; rank < 4; ++rank) {
            if (share(ranks[rank], n) > paperRankHighest)
                problems << QStringLiteral("%1: paper %2: the option of length rank %3 (1 the longest) is the key of "
                                           "%4 of %5 questions (%6 %), above %7 %")
                                .arg(it->first)
                                .arg(it.key())
                                .arg(rank + 1)
                                .arg(ranks[rank])
                                .arg(n)
                                .arg(100 * share(ranks[rank], n), 0, 'f', 1)
                                .arg(qRound(100 * paperRankHighest));
            if (share(ranks[rank], n) < paperRankLowest)
                problems << QStringLiteral("%1: paper %2: the option of length rank %3 (1 the longest) is the key of "
                                           "only %4 of %5 questions (%6 %), below %7 %")
                                .arg(it->first)
                                .arg(it.key())
                                .arg(rank + 1)
                                .arg(ranks[rank])
                                .arg(n)
                                .arg(100 * share(ranks[rank], n), 0, 'f', 1)
                                .arg(qRound(100 * paperRankLowest));
        }
    }
    report(problems);
    QVERIFY2(problems.isEmpty(), qPrintable(QLatin1Char('\n') + problems.join(QLatin1Char('\n'))));
}

void TestShippedContent::keyLengthRankIsMeasuredAsShown_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("rank"); // 0: not ranked

    QTest::newRow("longest") << QStringList { "interest", "rent", "wages", "dividends" } << 3 << 1;
    QTest::newRow("second") << QStringList { "interest", "rent", "wages", "dividends" } << 0 << 2;
    QTest::newRow("shortest") << QStringList { "interest", "rent", "wages", "dividends" } << 1 << 4;
    // Markup is not read: the bold option is shown as four letters.
    QTest::newRow("tags") << QStringList { "<b><i>rent</i></b>", "wages", "profit", "a" } << 0 << 3;
    QTest::newRow("shared length") << QStringList { "rent", "cost", "wages", "interest" } << 3 << 0;
    QTest::newRow("shared as shown") << QStringList { "<sub>rent</sub>", "cost", "wages", "interest" } << 2 << 0;
}

void TestShippedContent::keyLengthRankIsMeasuredAsShown()
{
    QFETCH(QStringList, options);
    QFETCH(int, key);
    QFETCH(int, rank);
    QCOMPARE(keyLengthRank(options, key), rank);
}

void TestShippedContent::joinedOptionGivesNoKeyAway()
{
    // A learner who picks the one option that joins two ideas ("oxygen and water" among single
    // answers) must do no better than chance.
    QVERIFY2(!_joinedKeys.isEmpty(), "run with the other test functions");
    const auto percent = [](const JoinedKeys &j) {
        return j.questions ? 100.0 * double(j.joinedIsKey) / double(j.questions) : 0.0;
    };
    for (auto it = _joinedKeys.cbegin(); it != _joinedKeys.cend(); ++it) {
        qInfo("course %lld: the one joined option is the key of %lld of %lld questions (%.1f %%)%s", it.key(),
              it->joinedIsKey, it->questions, percent(it.value()),
              it->questions < joinedFrom ? ", held with the other small subjects" : "");
    }
    const JoinedKeys small = joinedGroups(_joinedKeys).value(0);
    qInfo("%s: the one joined option is the key of %lld of %lld questions (%.1f %%)",
          qPrintable(joinedGroupName(0, _joinedKeys)), small.joinedIsKey, small.questions, percent(small));
    QStringList problems;
    const QMap<qint64, JoinedKeys> above = joinedCueAbove(_joinedKeys);
    for (auto it = above.cbegin(); it != above.cend(); ++it) {
        const QString subject = joinedGroupName(it.key(), _joinedKeys);
        problems << QStringLiteral("%1: the one option that joins two ideas (\"and\", \"both\", \"as well as\") is "
                                   "the key of %2 of %3 questions (%4 %), above %5 %: make a distractor of such an "
                                   "item a misconception that joins two ideas too, or word its key as one idea")
                        .arg(subject)
                        .arg(it->joinedIsKey)
                        .arg(it->questions)
                        .arg(percent(it.value()), 0, 'f', 1)
                        .arg(joinedHighestPercent);
    }
    report(problems);
    QVERIFY2(problems.isEmpty(), qPrintable(QLatin1Char('\n') + problems.join(QLatin1Char('\n'))));
}

void TestShippedContent::joinedOptionIsFound_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("joined"); // -1: no option, or more than one, joins two ideas

    QTest::newRow("and") << QStringList { "water only", "oxygen and water", "oxygen only", "carbon(IV) oxide only" }
                         << 1;
    QTest::newRow("both") << QStringList { "Want", "Ignorance", "Both of them equally", "the men who made them" } << 2;
    QTest::newRow("as well as") << QStringList { "rent", "wages as well as\nprofit", "interest", "profit" } << 1;
    // Markup and entities are not read: the learner sees the words.
    QTest::newRow("as shown") << QStringList { "<i>oxygen</i>&nbsp;<b>and</b> water", "water", "oxygen", "air" } << 0;
    // Words that only hold the letters, and a hyphenated name, join nothing.
    QTest::newRow("inside words") << QStringList { "sandy soil", "a handbook", "ball-and-socket joint", "bothered" }
                                  << -1;
    QTest::newRow("two joined") << QStringList { "oxygen and water", "water only", "both gases", "air" } << -1;
    QTest::newRow("last") << QStringList { "rent", "wages", "interest", "rent and interest" } << 3;
}

void TestShippedContent::joinedOptionIsFound()
{
    QFETCH(QStringList, options);
    QFETCH(int, joined);
    QCOMPARE(onlyJoinedOption(options), qsizetype(joined));
}

void TestShippedContent::joinedCueIsHeldPerSubject_data()
{
    QTest::addColumn<QList<qint64>>("courses");
    QTest::addColumn<QList<qint64>>("questions"); // with one joined option, per course
    QTest::addColumn<QList<qint64>>("keys");      // of them, where it is the key
    QTest::addColumn<QList<qint64>>("above");     // course ids held too often the key; 0 for the small ones together

    QTest::newRow("chance") << QList<qint64> { 32 } << QList<qint64> { 24 } << QList<qint64> { 6 } << QList<qint64> {};
    QTest::newRow("at the limit") << QList<qint64> { 5 } << QList<qint64> { 10 } << QList<qint64> { 3 }
                                  << QList<qint64> {};
    QTest::newRow("past the limit") << QList<qint64> { 5 } << QList<qint64> { 10 } << QList<qint64> { 4 }
                                    << QList<qint64> { 5 };
    QTest::newRow("one subject of two") << QList<qint64> { 3, 32 } << QList<qint64> { 13, 24 }
                                        << QList<qint64> { 3, 14 } << QList<qint64> { 32 };
    // A small subject is not judged on its own, but with the other small subjects.
    QTest::newRow("small subjects within")
        << QList<qint64> { 2, 4 } << QList<qint64> { 1, 9 } << QList<qint64> { 1, 1 } << QList<qint64> {};
    QTest::newRow("small subjects past") << QList<qint64> { 2, 4, 52 } << QList<qint64> { 1, 9, 6 }
                                         << QList<qint64> { 1, 1, 4 } << QList<qint64> { 0 };
    QTest::newRow("small beside large") << QList<qint64> { 1, 52 } << QList<qint64> { 30, 4 } << QList<qint64> { 3, 3 }
                                        << QList<qint64> { 0 };
}

void TestShippedContent::joinedCueIsHeldPerSubject()
{
    QFETCH(QList<qint64>, courses);
    QFETCH(QList<qint64>, questions);
    QFETCH(QList<qint64>, keys);
    QFETCH(QList<qint64>, above);
    QMap<qint64, JoinedKeys> subjects;
    for (qsizetype i = 0; i < courses.size(); ++i)
        subjects.insert(courses[i], { .questions = questions[i], .joinedIsKey = keys[i] });
    QCOMPARE(joinedCueAbove(subjects).keys(), above);
}

void TestShippedContent::keyAmongJoinedGivesNoKeyAway()
{
    // Where two options or more join two ideas, a learner who picks among them (or rules them all
    // out) must do no better than chance: the key is a joined option about as often as the joined
    // options' share of the four.
    QVERIFY2(!_amongJoinedKeys.isEmpty(), "run with the other test functions");
    const auto percent = [](qint64 k, qint64 n) { return n ? 100.0 * double(k) / double(n) : 0.0; };
    const QMap<qint64, JoinedKeys> groups = joinedGroups(_amongJoinedKeys);
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        qInfo("%s: of %lld questions with two joined options or more, the key is joined in %lld (%.1f %%), chance "
              "%.1f %%",
              qPrintable(joinedGroupName(it.key(), _amongJoinedKeys)), it->questions, it->joinedIsKey,
              percent(it->joinedIsKey, it->questions), percent(it->joinedOptions, 4 * it->questions));
    }
    QStringList problems;
    const QMap<qint64, JoinedKeys> off = keyAmongJoinedOffChance(_amongJoinedKeys);
    for (auto it = off.cbegin(); it != off.cend(); ++it) {
        const QString subject = joinedGroupName(it.key(), _amongJoinedKeys);
        problems << QStringLiteral("%1: of the %2 questions where two options or more join two ideas (\"and\", "
                                   "\"both\", \"as well as\"), the key is one of them in %3 (%4 %), chance %5 %, "
                                   "more than %6 points apart: word some keys as one idea, or make more distractors "
                                   "join two ideas")
                        .arg(subject)
                        .arg(it->questions)
                        .arg(it->joinedIsKey)
                        .arg(percent(it->joinedIsKey, it->questions), 0, 'f', 1)
                        .arg(percent(it->joinedOptions, 4 * it->questions), 0, 'f', 1)
                        .arg(amongJoinedFromChance);
    }
    report(problems);
    QVERIFY2(problems.isEmpty(), qPrintable(QLatin1Char('\n') + problems.join(QLatin1Char('\n'))));
}

void TestShippedContent::keyAmongJoinedIsHeldPerSubject_data()
{
    QTest::addColumn<QList<qint64>>("courses");
    QTest::addColumn<QList<qint64>>("questions"); // with two joined options or more, per course
    QTest::addColumn<QList<qint64>>("keys");      // of them, where the key is joined
    QTest::addColumn<QList<qint64>>("joined");    // the joined options of them, in all
    QTest::addColumn<QList<qint64>>("off");       // course ids held off chance; 0 for the small ones together

    // Two of four options joined: the key is joined half the time by chance.
    QTest::newRow("chance") << QList<qint64> { 5 } << QList<qint64> { 20 } << QList<qint64> { 10 }
                            << QList<qint64> { 40 } << QList<qint64> {};
    QTest::newRow("at the upper limit") << QList<qint64> { 5 } << QList<qint64> { 20 } << QList<qint64> { 12 }
                                        << QList<qint64> { 40 } << QList<qint64> {};
    QTest::newRow("past the upper limit") << QList<qint64> { 5 } << QList<qint64> { 20 } << QList<qint64> { 13 }
                                          << QList<qint64> { 40 } << QList<qint64> { 5 };
    // The key never joined where the joined options are half: a learner rules them out.
    QTest::newRow("past the lower limit") << QList<qint64> { 5 } << QList<qint64> { 20 } << QList<qint64> { 7 }
                                          << QList<qint64> { 40 } << QList<qint64> { 5 };
    // Three of four joined: the key is joined three times in four by chance.
    QTest::newRow("chance of three joined") << QList<qint64> { 3 } << QList<qint64> { 12 } << QList<qint64> { 10 }
                                            << QList<qint64> { 36 } << QList<qint64> {};
    QTest::newRow("one subject of two") << QList<qint64> { 1, 32 } << QList<qint64> { 13, 22 }
                                        << QList<qint64> { 10, 13 } << QList<qint64> { 27, 54 } << QList<qint64> { 1 };
    QTest::newRow("small subjects together")
        << QList<qint64> { 2, 52 } << QList<qint64> { 4, 9 } << QList<qint64> { 3, 9 } << QList<qint64> { 10, 20 }
        << QList<qint64> { 0 };
    QTest::newRow("small subjects within") << QList<qint64> { 2, 52 } << QList<qint64> { 4, 9 }
                                           << QList<qint64> { 2, 5 } << QList<qint64> { 10, 20 } << QList<qint64> {};
}

void TestShippedContent::keyAmongJoinedIsHeldPerSubject()
{
    QFETCH(QList<qint64>, courses);
    QFETCH(QList<qint64>, questions);
    QFETCH(QList<qint64>, keys);
    QFETCH(QList<qint64>, joined);
    QFETCH(QList<qint64>, off);
    QMap<qint64, JoinedKeys> subjects;
    for (qsizetype i = 0; i < courses.size(); ++i)
        subjects.insert(courses[i], { questions[i], keys[i], joined[i] });
    QCOMPARE(keyAmongJoinedOffChance(subjects).keys(), off);
}

void TestShippedContent::noCopiesAcrossExamContents()
{
    // Installed exam contents share one store, and a learner may take the same subject in two of
    // them: one subject's questions must not repeat across them.
    QVERIFY2(_stems.size() > 1, "run with the other test functions");
    QStringList problems;
    for (auto a = _stems.cbegin(); a != _stems.cend(); ++a) {
        for (auto b = std::next(a); b != _stems.cend(); ++b) {
            for (const Stem &x : a.value()) {
                for (const Stem &y : b.value()) {
                    if (x.subject != y.subject)
                        continue;
                    if (const auto duplicate = copiedAcross(x, y))
                        problems << QStringLiteral("content-src/%1/%2: %3 of exam content %4")
                                        .arg(b.key())
                                        .arg(y.file, *duplicate)
                                        .arg(a.key());
                }
            }
        }
    }
    report(problems);
    QVERIFY2(problems.isEmpty(), qPrintable(QLatin1Char('\n') + problems.join(QLatin1Char('\n'))));
}

void TestShippedContent::copiesAcrossAreFound_data()
{
    QTest::addColumn<QString>("stemA");
    QTest::addColumn<QStringList>("optionsA");
    QTest::addColumn<int>("keyA");
    QTest::addColumn<QString>("stemB");
    QTest::addColumn<QStringList>("optionsB");
    QTest::addColumn<int>("keyB");
    QTest::addColumn<bool>("copied");
    QTest::addColumn<QString>("explanationA");
    QTest::addColumn<QString>("explanationB");

    const QString zinc =
        QStringLiteral("<p>In the reaction Zn + Cu<sup>2+</sup> → Zn<sup>2+</sup> + Cu, the %1 is</p>");
    const QStringList agents = { "Cu<sup>2+</sup>", "Zn", "Zn<sup>2+</sup>", "Cu" };
    QTest::newRow("options in another order")
        << zinc.arg("oxidising agent") << agents << 0 << zinc.arg("oxidising agent")
        << QStringList { "Zn", "Cu", "Cu<sup>2+</sup>", "Zn<sup>2+</sup>" } << 2 << true << QString() << QString();
    QTest::newRow("the opposite question") << zinc.arg("oxidising agent") << agents << 0 << zinc.arg("reducing agent")
                                           << agents << 1 << true << QString() << QString();
    QTest::newRow("reworded, same options and key")
        << "<p>Which of the following species contains a dative (coordinate) covalent bond?</p>"
        << QStringList { "NH<sub>4</sub><sup>+</sup>", "CH<sub>4</sub>", "NaCl", "H<sub>2</sub>" } << 0
        << "<p>A dative (co-ordinate) bond is present in</p>"
        << QStringList { "CH<sub>4</sub>", "NH<sub>4</sub><sup>+</sup>", "Cl<sub>2</sub>", "NaCl" } << 1 << true
        << QString() << QString();
    QTest::newRow("same options, another question")
        << "<p>Which gas makes up about 78 % of dry air by volume?</p>"
        << QStringList { "oxygen", "nitrogen", "argon", "carbon(IV) oxide" } << 1
        << "<p>Which of these components of air is a noble gas?</p>"
        << QStringList { "argon", "nitrogen", "carbon(IV) oxide", "water vapour" } << 0 << false << QString()
        << QString();
    QTest::newRow("another item of the topic")
        << "<p>What is the shape of the methane molecule, CH<sub>4</sub>?</p>"
        << QStringList { "Tetrahedral", "Trigonal planar", "Linear", "Bent (V-shaped)" } << 0
        << "<p>Which of these molecules is linear?</p>"
        << QStringList { "NH<sub>3</sub>", "H<sub>2</sub>O", "CH<sub>4</sub>", "CO<sub>2</sub>" } << 3 << false
        << QString() << QString();

    // The same question in other words: the same key, with a distractor shared.
    QTest::newRow("same key and a distractor, one concept")
        << "<p>Which of these components of air is a noble gas?</p>"
        << QStringList { "water vapour", "nitrogen", "carbon(IV) oxide", "argon" } << 3
        << "<p>Which of the following elements is a noble gas?</p>"
        << QStringList { "Nitrogen", "Argon", "Fluorine", "Hydrogen" } << 1 << true << QString() << QString();
    QTest::newRow("same key and a distractor, another question")
        << "<p>Which gas makes up about 78 % of dry air by volume?</p>"
        << QStringList { "oxygen", "nitrogen", "argon", "carbon(IV) oxide" } << 1
        << "<p>Which element of group 5 forms a hydride that turns red litmus blue?</p>"
        << QStringList { "phosphorus", "nitrogen", "argon", "sulphur" } << 1 << false << QString() << QString();
    // One item's stem states the other's key.
    QTest::newRow("the stem states the other's key")
        << "<p>Benzene burns in air with a very smoky (sooty) flame because</p>"
        << QStringList { "its molecules have a high ratio of carbon to hydrogen", "its ring contains oxygen atoms",
                         "it is an ionic compound", "it is saturated" }
        << 0 << "<p>Benzene burns in air with a</p>"
        << QStringList { "blue non-luminous flame", "very smoky (sooty) flame", "flame that gives no light",
                         "green flame" }
        << 1 << true << QString() << QString();
    // The same data: a titration or an electrolysis with the same figures, another acid or metal.
    const QString titration =
        QStringLiteral("<p>25.0 cm<sup>3</sup> of sodium hydroxide solution is neutralised by %1 cm<sup>3</sup> of "
                       "%2 mol dm<sup>−3</sup> hydrochloric acid. The concentration of the sodium hydroxide solution "
                       "is</p>");
    const QString sulphuric = QStringLiteral(
        "<p>25.0 cm<sup>3</sup> of sodium hydroxide solution is exactly neutralised by 20.0 cm<sup>3</sup> of 0.10 "
        "mol dm<sup>−3</sup> H<sub>2</sub>SO<sub>4</sub>. What is the concentration of the sodium hydroxide? "
        "<br>(H<sub>2</sub>SO<sub>4</sub> + 2NaOH → Na<sub>2</sub>SO<sub>4</sub> + 2H<sub>2</sub>O)</p>");
    QTest::newRow("the same titration data")
        << titration.arg("20.0", "0.10")
        << QStringList { "0.125 mol dm<sup>−3</sup>", "0.10 mol dm<sup>−3</sup>", "0.0020 mol dm<sup>−3</sup>",
                         "0.080 mol dm<sup>−3</sup>" }
        << 3 << sulphuric
        << QStringList { "0.32 mol dm<sup>−3</sup>", "0.08 mol dm<sup>−3</sup>", "0.16 mol dm<sup>−3</sup>",
                         "0.20 mol dm<sup>−3</sup>" }
        << 2 << true << QString() << QString();
    QTest::newRow("a titration with other data")
        << titration.arg("15.0", "0.20")
        << QStringList { "0.33 mol dm<sup>−3</sup>", "0.20 mol dm<sup>−3</sup>", "0.0030 mol dm<sup>−3</sup>",
                         "0.12 mol dm<sup>−3</sup>" }
        << 3 << sulphuric
        << QStringList { "0.32 mol dm<sup>−3</sup>", "0.08 mol dm<sup>−3</sup>", "0.16 mol dm<sup>−3</sup>",
                         "0.20 mol dm<sup>−3</sup>" }
        << 2 << false << QString() << QString();
    const QString current = QStringLiteral(
        "<p>A current of %1 A is passed through %2 solution for %3 s. What mass of %4 is deposited? (%5)</p>");
    QTest::newRow("the same current and time")
        << current.arg("2.0", "silver trioxonitrate(V)", "965", "silver", "Ag = 108, 1 F = 96 500 C")
        << QStringList { "1.08 g", "4.32 g", "2.16 g", "0.216 g" } << 2
        << current.arg("2.0", "copper(II) tetraoxosulphate(VI)", "965", "copper", "Cu = 64; 1 F = 96 500 C")
        << QStringList { "1.28 g", "0.32 g", "6.40 g", "0.64 g" } << 3 << true << QString() << QString();
    // The same factor: the two worked sums meet in the same molar masses, and one's key is the
    // other's figure.
    const QString methaneTime = QStringLiteral(
        "<p>A volume of methane takes 10 s to diffuse through a small hole. How long would the same volume of "
        "sulphur(IV) oxide take under the same conditions? (H = 1, C = 12, O = 16, S = 32)</p>");
    const QString diffusesTwice = QStringLiteral(
        "<p>A gas X diffuses twice as fast as sulphur(IV) oxide, SO<sub>2</sub>, under the same conditions. What is "
        "the relative molecular mass of X? (S = 32, O = 16)</p>");
    const QString twiceWorked = QStringLiteral(
        "<p>rate(X) ÷ rate(SO<sub>2</sub>) = √(M(SO<sub>2</sub>) ÷ M(X)). M(SO<sub>2</sub>) = 32 + 2 × 16 = 64 and the "
        "ratio is 2, so 64 ÷ M(X) = 4 and M(X) = 16.</p>");
    QTest::newRow("the same gases by the same factor")
        << methaneTime << QStringList { "5 s", "40 s", "14 s", "20 s" } << 3 << diffusesTwice
        << QStringList { "16", "32", "128", "256" } << 0 << true
        << "<p>CH<sub>4</sub> = 16 and SO<sub>2</sub> = 32 + 32 = 64, so t(SO<sub>2</sub>) = 10 × √(64 ÷ 16) = 20 "
           "s.</p>"
        << twiceWorked;
    QTest::newRow("Graham's law with other gases")
        << "<p>A volume of oxygen takes 20 s to diffuse through a small hole. How long would the same volume of "
           "methane take under the same conditions? (H = 1, C = 12, O = 16)</p>"
        << QStringList { "10 s", "28 s", "40 s", "14 s" } << 3 << diffusesTwice
        << QStringList { "16", "32", "128", "256" } << 0 << false
        << "<p>O<sub>2</sub> = 32 and CH<sub>4</sub> = 12 + 4 = 16, so t(CH<sub>4</sub>) = 20 × √(16 ÷ 32) = 20 × 0.71 "
           "≈ 14 s.</p>"
        << twiceWorked;
    // A formula is one word: two naming questions in the same frame ask about other compounds.
    QTest::newRow("one frame, other formulas")
        << "<p>The IUPAC name of CH<sub>3</sub>CH<sub>2</sub>COOH is</p>"
        << QStringList { "ethanoic acid", "propan-1-ol", "propanoic acid", "propanal" } << 2
        << "<p>What is the IUPAC name of CH<sub>3</sub>CH<sub>2</sub>CH<sub>2</sub>OH?</p>"
        << QStringList { "Propan-2-ol", "Propanal", "Propan-1-ol", "Propanone" } << 2 << false << QString()
        << QString();
}

void TestShippedContent::copiesAcrossAreFound()
{
    QFETCH(QString, stemA);
    QFETCH(QStringList, optionsA);
    QFETCH(int, keyA);
    QFETCH(QString, stemB);
    QFETCH(QStringList, optionsB);
    QFETCH(int, keyB);
    QFETCH(bool, copied);
    QFETCH(QString, explanationA);
    QFETCH(QString, explanationB);
    const Stem a =
        makeStem(1, QStringLiteral("a.json"), QStringLiteral("Chemistry"), stemA, optionsA, keyA, explanationA);
    const Stem b =
        makeStem(2, QStringLiteral("b.json"), QStringLiteral("Chemistry"), stemB, optionsB, keyB, explanationB);
    QCOMPARE(copiedAcross(a, b).has_value(), copied);
}

void TestShippedContent::notesGivingAnswersAwayAreFound_data()
{
    QTest::addColumn<QString>("stem");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("ownTopic");
    QTest::addColumn<bool>("literature");
    QTest::addColumn<bool>("away");

    const QString silver = QStringLiteral("<p>How long must a current of 0.50 A flow through silver trioxonitrate(V) "
                                          "solution to deposit 1.08 g of silver? (Ag = 108; 1 F = 96 500 C)</p>");
    const QString worked = QStringLiteral("<ul><li><b>Time needed.</b> 1.08 g of silver = 0.010 mol, needing 0.010 F = "
                                          "965 C; at 0.50 A, t = 965 ÷ 0.50 = 1930 s.</li></ul>");
    QTest::newRow("the question's numbers worked") << silver << "1930 s" << worked << true << false << true;
    QTest::newRow("in another topic's note") << silver << "1930 s" << worked << false << false << false;
    QTest::newRow("other numbers") << silver << "1930 s"
                                   << "<ul><li><b>Time needed.</b> 1.62 g of silver = 0.015 mol, needing 0.015 F = "
                                      "1447.5 C; at 2.0 A, t = 1447.5 ÷ 2.0 ≈ 724 s.</li></ul>"
                                   << true << false << false;
    // "g per 100 g of water" is a unit: the note that uses it answers nothing.
    QTest::newRow("a unit shared") << "<p>The solubility of a salt is 36 g per 100 g of water at 20 °C. What mass "
                                      "of it saturates 50 g of water?</p>"
                                   << "18 g"
                                   << "<p>Solubility is given in g per 100 g of water: 45 g per 100 g means that 40 g "
                                      "of water is saturated by 45 × 40 ÷ 100 = 18 g.</p>"
                                   << true << false << false;
    QTest::newRow("ten words of the stem")
        << "<p>When a person is short of water, more antidiuretic hormone (ADH) is released. As a result,</p>"
        << "more water is reabsorbed"
        << "<ul><li>When the body is short of water, more antidiuretic hormone (ADH) is released.</li></ul>" << false
        << false << true;
    QTest::newRow("a formula is no run of words")
        << "<p>In the cell Zn(s) | Zn<sup>2+</sup>(aq) || Cu<sup>2+</sup>(aq) | Cu(s), the negative pole is</p>"
        << "zinc"
        << "<p>The cell Zn(s) | Zn<sup>2+</sup>(aq) || Cu<sup>2+</sup>(aq) | Cu(s) gives 1.1 V.</p>" << false << false
        << false;
    // A cell or reaction of the stem written with the key and the stem's question beside it.
    const QString daniell = QStringLiteral("<p>In the cell Zn(s) | Zn<sup>2+</sup>(aq) || Cu<sup>2+</sup>(aq) | "
                                           "Cu(s), electrons flow in the external circuit from</p>");
    QTest::newRow("the stem's cell with its key")
        << daniell << "zinc to copper"
        << "<p>In the Daniell cell Zn(s) | Zn<sup>2+</sup>(aq) || Cu<sup>2+</sup>(aq) | Cu(s), zinc is the "
           "negative pole; electrons flow through the external wire from zinc to copper.</p>"
        << false << false << true;
    QTest::newRow("another cell with the key's words")
        << daniell << "zinc to copper"
        << "<p>In the cell Mg(s) | Mg<sup>2+</sup>(aq) || Zn<sup>2+</sup>(aq) | Zn(s), electrons flow through the "
           "external wire from magnesium to zinc, not from zinc to copper as in another cell.</p>"
        << false << false << false;
    QTest::newRow("the stem's cell without the key")
        << daniell << "zinc to copper"
        << "<p>In the Daniell cell Zn(s) | Zn<sup>2+</sup>(aq) || Cu<sup>2+</sup>(aq) | Cu(s), electrons leave "
           "the more reactive metal through the external wire.</p>"
        << false << false << false;
    QTest::newRow("the stem's reaction with its key")
        << "<p>In the reaction Zn + Cu<sup>2+</sup> → Zn<sup>2+</sup> + Cu, the oxidising agent is</p>"
        << "Cu<sup>2+</sup>"
        << "<ul><li>In Zn + Cu<sup>2+</sup> → Zn<sup>2+</sup> + Cu, zinc is oxidised (the reducing agent) and "
           "Cu<sup>2+</sup> is reduced (the oxidising agent).</li></ul>"
        << true << false << true;
    QTest::newRow("the stem's reaction, the key only in it")
        << "<p>In the reaction Zn + Cu<sup>2+</sup> → Zn<sup>2+</sup> + Cu, the oxidising agent is</p>"
        << "Cu<sup>2+</sup>"
        << "<ul><li>Zn + Cu<sup>2+</sup> → Zn<sup>2+</sup> + Cu is a displacement: the blue colour fades.</li></ul>"
        << true << false << false;
    const QString apparition =
        QStringLiteral("<p>The third apparition promises that Macbeth will not be vanquished until</p>");
    QTest::newRow("a plot note quotes the key")
        << apparition << "Birnam Wood comes to Dunsinane Hill"
        << "<p>A crowned child holding a tree: Birnam Wood comes to Dunsinane Hill before he falls.</p>" << true << true
        << true;
    QTest::newRow("a plot note names the event")
        << apparition << "Birnam Wood comes to Dunsinane Hill"
        << "<p>A crowned child holding a tree: Macbeth is safe until the forest of Birnam marches against his castle "
           "on Dunsinane.</p>"
        << true << true << false;
    // A worked example is read as a whole, however many sentences it runs over.
    const QString locus = QStringLiteral("<p>P and Q are fixed points 16 cm apart. A point X moves so that XP = XQ. "
                                         "When XP = 10 cm, how far is X from the midpoint of PQ?</p>");
    const QString example = QStringLiteral(
        "<p>A point that obeys two rules lies where the two loci meet. <b>Example.</b> A and B are %1 cm apart and X "
        "is %2 cm from each. X lies on the perpendicular bisector of AB, which meets AB at right angles at its "
        "midpoint M, with AM = %3 cm. So XM = √(%2<sup>2</sup> − %3<sup>2</sup>) = √%4 = %5 cm.</p>");
    QTest::newRow("an example over three sentences")
        << locus << "6 cm" << example.arg("16", "10", "8", "36", "6") << true << false << true;
    QTest::newRow("an example with numbers of its own")
        << locus << "6 cm" << example.arg("30", "17", "15", "64", "8") << true << false << false;
    // Examples in a list are read one by one: numbers of two examples are no worked question.
    QTest::newRow("the numbers spread over two examples")
        << "<p>The sides of a triangle are 5 cm, 7 cm and 8 cm. Find the angle opposite the side of 7 cm.</p>"
        << "60°"
        << "<ul><li>A triangle with sides 3, 5 and 7: the angle opposite 7 has cos θ = (9 + 25 − 49) ÷ 30 = −½, so "
           "θ = 120°.</li><li>Two sides 4 and 6 with 60° between them: the third side is √28.</li><li>With a = 8, b = "
           "4 and A = 30°: sin B = ¼.</li></ul>"
        << true << false << false;
    // A stem of one number: the note takes that quantity to the key's.
    const QString copper = QStringLiteral("<p>100 cm<sup>3</sup> of air is passed to and fro over heated copper "
                                          "turnings until its volume stops changing. About what volume of gas is "
                                          "left?</p>");
    QTest::newRow("one number taken to the key's")
        << copper << "79 cm<sup>3</sup>"
        << "<ul><li>Oxygen in air: when 100 cm<sup>3</sup> of air is passed over heated copper, about 21 "
           "cm<sup>3</sup> is used up and about 79 cm<sup>3</sup>, mainly nitrogen, is left.</li></ul>"
        << true << false << true;
    QTest::newRow("one number, the note's own quantity")
        << copper << "79 cm<sup>3</sup>"
        << "<ul><li>Oxygen in air: when 250 cm<sup>3</sup> of air is passed over heated copper, about 52 "
           "cm<sup>3</sup> (21 %) is used up and about 198 cm<sup>3</sup>, mainly nitrogen, is left.</li></ul>"
        << true << false << false;
    // The stem's value with the key's beside it in another unit is the item worked.
    QTest::newRow("one number, the key's beside it in another unit")
        << "<p>What is 27 °C on the absolute scale?</p>"
        << "300 K"
        << "<p>Worked example: 3.0 L of gas at 27 °C (300 K) and 100 kPa, taken to 77 °C (350 K), "
           "is 3.5 L.</p>"
        << true << false << true;
    QTest::newRow("one number, another temperature converted")
        << "<p>What is 27 °C on the absolute scale?</p>"
        << "300 K"
        << "<p>Worked example: 3.0 L of gas at 47 °C (320 K) and 100 kPa, taken to 77 °C (350 K), "
           "is 3.3 L.</p>"
        << true << false << false;
    QTest::newRow("one number, the key's in another sentence and unit")
        << "<p>What is 27 °C on the absolute scale?</p>"
        << "300 K"
        << "<ul><li>Room temperature is about 27 °C. A gas thermometer reads from 0 K up; 300 K is a hot day's "
           "air.</li></ul>"
        << true << false << false;
    // A literature note may tell the events, not an item's framing with its answer in other words.
    const QString fled = QStringLiteral("<p>Learning that Macduff has fled to England, Macbeth</p>");
    QTest::newRow("the stem's sentence with the answer reworded")
        << fled << "orders Macduff's wife and children to be killed"
        << "<p>Learning that Macduff has fled to England, Macbeth has Lady Macduff and her children murdered.</p>"
        << false << true << true;
    QTest::newRow("the event told in the note's own words")
        << fled << "orders Macduff's wife and children to be killed"
        << "<p>In revenge Macbeth sends murderers to Fife, where they slaughter Lady Macduff, her son and her whole "
           "household.</p>"
        << false << true << false;
    QTest::newRow("the key with one word changed")
        << "<p>Mr Bennet gives his consent to Elizabeth's marriage once</p>"
        << "she convinces him that she truly loves Darcy"
        << "<p>Mr Bennet gives his consent once Elizabeth convinces him that she truly loves Darcy.</p>" << false
        << true << true;
    QTest::newRow("a key of three words")
        << "<p>At the end of the story, Scrooge becomes to Tiny Tim</p>"
        << "a second father"
        << "<p>He becomes a second father to Tiny Tim, who does not die.</p>" << false << true << true;
    QTest::newRow("another item's answer in the sentence")
        << "<p>At the end of the story, Scrooge becomes to Tiny Tim</p>"
        << "a second father"
        << "<p>Tiny Tim, who walks with a crutch, says \"God bless us every one!\"</p>" << false << true << false;
    // A stem with a blank, read with its key filled in.
    const QString highTime = QStringLiteral("<p>It is high time we ___ home.</p>");
    QTest::newRow("the stem with its key filled in")
        << highTime << "went"
        << "<ul><li><b>Fixed patterns:</b> <i>had better do</i>; <i>it is high time we went</i>; <i>prefer A to "
           "B</i>.</li></ul>"
        << false << false << true;
    QTest::newRow("the pattern in a sentence of its own")
        << highTime << "went"
        << "<p><i>It is high time</i> takes the simple past: <i>it is high time the children slept</i>.</p>" << false
        << false << false;
    QTest::newRow("a long stem with its key filled in")
        << "<p>The teacher, together with his students, ___ going on an excursion.</p>"
        << "is"
        << "<p><b>Example:</b> <i>The teacher, together with his students, <u>is</u> going on an excursion.</i></p>"
        << false << false << true;
    // A key that writes a reaction.
    const QString redox = QStringLiteral("<p>Which of the following reactions is NOT a redox reaction?</p>");
    const QString neutralisation = QStringLiteral("NaOH + HCl → NaCl + H<sub>2</sub>O");
    QTest::newRow("the key's reaction")
        << redox << neutralisation
        << "<p>Neutralisation (NaOH + HCl → NaCl + H<sub>2</sub>O) is not redox: no oxidation number changes.</p>"
        << false << false << true;
    QTest::newRow("a reaction of its own")
        << redox << neutralisation
        << "<p>Precipitation (AgNO<sub>3</sub> + NaCl → AgCl + NaNO<sub>3</sub>) is not redox: no oxidation number "
           "changes.</p>"
        << false << false << false;
    QTest::newRow("the key's reaction the other way")
        << "<p>Which of the following changes is a reduction?</p>"
        << "Fe<sup>3+</sup> → Fe<sup>2+</sup>"
        << "<p>Fe<sup>2+</sup> → Fe<sup>3+</sup> (loss of one electron) is an oxidation.</p>" << true << false << false;
    // A literature note may not tell what a quotation of a stem shows.
    const QString castle =
        QStringLiteral("<p>On arriving at Macbeth's castle Duncan says, \"This castle hath a pleasant "
                       "seat\". This is an example of</p>");
    QTest::newRow("the quotation with its reading")
        << castle << "dramatic irony"
        << "<p>A tragedy in blank verse; dramatic irony (\"This castle hath a pleasant seat\"); comic relief in the "
           "Porter scene.</p>"
        << true << true << true;
    QTest::newRow("the device without the quotation")
        << castle << "dramatic irony"
        << "<p>Dramatic irony runs through the play, since the audience knows more than the characters.</p>" << true
        << true << false;
    QTest::newRow("the quotation without the reading")
        << castle << "dramatic irony"
        << "<p>Duncan arrives at Inverness and praises the air of the place: \"This castle hath a pleasant "
           "seat\".</p>"
        << true << true << false;
}

void TestShippedContent::notesGivingAnswersAwayAreFound()
{
    QFETCH(QString, stem);
    QFETCH(QString, key);
    QFETCH(QString, note);
    QFETCH(bool, ownTopic);
    QFETCH(bool, literature);
    QFETCH(bool, away);
    const Asked asked = makeAsked(101, 7, stem, key);
    QCOMPARE(givenAway(asked, readNote(ownTopic ? 7 : 8, note), literature).has_value(), away);
}

void TestShippedContent::notesWorkingATableOrFigureAreFound_data()
{
    QTest::addColumn<QString>("stem");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("passage"); // of the question's paper, covering it
    QTest::addColumn<QString>("figure");  // the question's figure, its drawing source
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("noteFigure"); // the note's figure, its drawing source
    QTest::addColumn<bool>("ownTopic");
    QTest::addColumn<bool>("away");

    // A table of a head row and a row of frequencies, its cells apart by spaces.
    const auto table = [](const QString &head, const QString &frequencies) {
        QString rows = QStringLiteral("<table><tr>");
        for (const QString &cell : head.split(QLatin1Char(' ')))
            rows += QStringLiteral("<th>%1</th>").arg(cell);
        rows += QStringLiteral("</tr><tr><td>Frequency</td>");
        for (const QString &cell : frequencies.split(QLatin1Char(' ')))
            rows += QStringLiteral("<td>%1</td>").arg(cell);
        return rows + QStringLiteral("</tr></table>");
    };
    const auto svg = [](const QStringList &labels) {
        QString texts;
        for (const QString &label : labels)
            texts += QStringLiteral("<text x=\"10\" y=\"10\" font-size=\"12\">%1</text>").arg(label);
        return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">%1</svg>")
            .arg(texts);
    };
    const QString scores = QStringLiteral("<p>The table shows the scores of 20 pupils in a short test.</p>")
        + table(QStringLiteral("Score 1 2 3 4 5"), QStringLiteral("4 6 5 3 2"));
    const QString mean = QStringLiteral("<p>Using the table, find the mean score.</p>");
    QTest::newRow("the passage's table in the note")
        << mean << "2.65" << scores << QString()
        << "<h3>Averages</h3>" + table(QStringLiteral("Score 1 2 3 4 5"), QStringLiteral("4 6 5 3 2"))
            + "<ul><li>Mean = 53 ÷ 20 = 2.65.</li></ul>"
        << QString() << true << true;
    QTest::newRow("a table of its own") << mean << "2.65" << scores << QString()
                                        << "<h3>Averages</h3>"
            + table(QStringLiteral("Score 1 2 3 4 5"), QStringLiteral("3 5 8 2 2"))
            + "<ul><li>Mean = 55 ÷ 20 = 2.75.</li></ul>"
                                        << QString() << true << false;
    QTest::newRow("the passage's table down a column of the note")
        << mean << "2.65" << scores << QString()
        << "<table><tr><th>Score</th><th>Frequency</th></tr><tr><td>1</td><td>4</td></tr><tr><td>2</td><td>6</td></tr>"
           "<tr><td>3</td><td>5</td></tr><tr><td>4</td><td>3</td></tr><tr><td>5</td><td>2</td></tr></table>"
        << QString() << true << true;
    const QString marks = QStringLiteral("<p>The table shows the marks of 40 students in a test.</p>")
        + table(QStringLiteral("Marks 1–10 11–20 21–30 31–40 41–50"), QStringLiteral("3 7 12 11 7"));
    const QString quartile = QStringLiteral("<p>Estimate the lower quartile.</p>");
    QTest::newRow("the frequencies in another topic's caption")
        << quartile << "20.5" << marks << QString()
        << "<p><i>The ogive of the marks of 40 students (frequencies 3, 7, 12, 11, 7 in the classes 1–10 to "
           "41–50).</i></p>"
        << QString() << false << true;
    // The same classes are no data: any table of marks may use them.
    QTest::newRow("the classes alone") << quartile << "20.5" << marks << QString()
                                       << "<p>Marks are grouped in the classes 1–10, 11–20, 21–30, 31–40 and 41–50.</p>"
                                       << QString() << false << false;
    const QString ogive = svg({ "0", "10", "20", "30", "40", "50", "Q1 = 20.5", "median ≈ 28.8" });
    QTest::newRow("a figure of the topic labelled with the key")
        << quartile << "20.5" << marks << QString() << "<p><img src=\"ogive.png\" alt=\"ogive.png\"></p>" << ogive
        << true << true;
    QTest::newRow("a figure of another topic labelled with the key")
        << quartile << "20.5" << marks << QString() << "<p><img src=\"ogive.png\" alt=\"ogive.png\"></p>" << ogive
        << false << false;
    QTest::newRow("a figure of the topic with the key on its scale")
        << "<p>Using the table, how many students scored 30 marks or less?</p>"
        << "30" << marks << QString() << "<p><img src=\"ogive.png\" alt=\"ogive.png\"></p>" << ogive << true << false;
    const QString trace = svg({ "0", "4", "10", "15", "20", "time t (s)", "velocity v (m s⁻¹)" });
    const QString acceleration =
        QStringLiteral("<p>The graph below shows the motion of a car. Find its acceleration during the first 4 s.</p>"
                       "<p><img src=\"vtgraph.png\" alt=\"vtgraph.png\"></p>");
    QTest::newRow("the question's figure in the note")
        << acceleration << "5 m s<sup>−2</sup>" << QString() << trace
        << "<p><img src=\"vtgraph.png\" alt=\"vtgraph.png\"></p><p>The gradient is the acceleration.</p>"
        << svg({ "0", "4", "10", "15", "20", "time t (s)", "velocity v (m s⁻¹)", "area = distance travelled" }) << true
        << true;
    QTest::newRow("a trace of its own")
        << acceleration << "5 m s<sup>−2</sup>" << QString() << trace
        << "<p><img src=\"vtgraph.png\" alt=\"vtgraph.png\"></p><p>The gradient is the acceleration.</p>"
        << svg({ "0", "2", "6", "9", "12", "time t (s)", "velocity v (m s⁻¹)", "area = distance travelled" }) << true
        << false;
}

void TestShippedContent::notesWorkingATableOrFigureAreFound()
{
    QFETCH(QString, stem);
    QFETCH(QString, key);
    QFETCH(QString, passage);
    QFETCH(QString, figure);
    QFETCH(QString, note);
    QFETCH(QString, noteFigure);
    QFETCH(bool, ownTopic);
    QFETCH(bool, away);
    // The labels are read from the drawing sources as the shipped figures' are.
    const auto labels = [&](const QString &source, const QString &name) {
        if (source.isEmpty())
            return QStringList();
        QFile file(_dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(source.toUtf8()) < 0)
            return QStringList();
        file.close();
        return QStringList { figureLabels(file.fileName()) };
    };
    const Asked asked = makeAsked(20137, 7, stem, key, passage.isEmpty() ? QStringList() : QStringList { passage },
                                  labels(figure, QStringLiteral("question.svg")));
    const Note read = readNote(ownTopic ? 7 : 8, note, labels(noteFigure, QStringLiteral("note.svg")));
    QCOMPARE(givenAway(asked, read, false).has_value(), away);
}

void TestShippedContent::notesGivingTheoryAwayAreFound_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("away");

    const QString chord = QStringLiteral(
        "<p>A chord AB of a circle with centre O and radius 10 cm is 16 cm long. Find</p><p>(i) the distance of AB "
        "from O; <b>[3 marks]</b><br>(ii) the angle AOB, to the nearest degree. (Take π = 3.142.) <b>[4 "
        "marks]</b></p>");
    const QString worked = QStringLiteral(
        "<p>(i) AM = 8 cm and OM = √(10<sup>2</sup> − 8<sup>2</sup>) = √36 = 6 cm.</p><p>(ii) sin ∠AOM = 0.8, so "
        "∠AOB = 106°.</p>");
    const QString example = QStringLiteral(
        "<p><b>Example.</b> A and B are %1 cm apart and X is %2 cm from each. X lies on the perpendicular bisector of "
        "AB, with AM = %3 cm. So XM = √(%2<sup>2</sup> − %3<sup>2</sup>) = √%4 = %5 cm.</p>");
    // The marks after each part are not numbers of the question.
    QTest::newRow("the example works the question")
        << chord << worked << example.arg("16", "10", "8", "36", "6") << true;
    QTest::newRow("the example has numbers of its own")
        << chord << worked << example.arg("30", "17", "15", "64", "8") << false;
}

void TestShippedContent::notesGivingTheoryAwayAreFound()
{
    QFETCH(QString, question);
    QFETCH(QString, answer);
    QFETCH(QString, note);
    QFETCH(bool, away);
    const Asked asked = makeAsked(20192, 7, question, answer);
    QCOMPARE(theoryGivenAway(asked, readNote(7, note)).has_value(), away);
}

void TestShippedContent::noNoteWorksAnItemsData()
{
    // A learner who installs a subject in two exam contents reads the notes of both: no worked
    // example of a note of the subject works the data of one of its questions.
    QVERIFY2(!_told.isEmpty() && !_notes.isEmpty(), "run with the other test functions");
    const QStringList problems = notesAgainstQuestions([](const SubjectNote &note, const Told &q) {
        QStringList found;
        for (const QString &example : note.examples) {
            if (const auto worked = workedData(q, example))
                found << *worked;
        }
        return found;
    });
    report(problems);
    QVERIFY2(problems.isEmpty(), qPrintable(QLatin1Char('\n') + problems.join(QLatin1Char('\n'))));
}

void TestShippedContent::notesWorkingAnItemsDataAreFound_data()
{
    QTest::addColumn<QString>("stem");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("worked");

    const QString titration = QStringLiteral(
        "<p>25.0 cm<sup>3</sup> of potassium hydroxide solution is neutralised by 15.0 cm<sup>3</sup> of 0.20 mol "
        "dm<sup>−3</sup> hydrochloric acid. The concentration of the potassium hydroxide solution is</p>");
    const QString molar = QStringLiteral("0.12 mol dm<sup>−3</sup>");
    QTest::newRow("two values of the stem")
        << titration << molar
        << "<p><b>Titration example.</b> 15.0 cm<sup>3</sup> of 0.20 mol dm<sup>−3</sup> HCl neutralises 20.0 "
           "cm<sup>3</sup> of KOH (1 : 1): moles of HCl = 0.20 × 15.0 ÷ 1000 = 0.0030, so [KOH] = 0.15 mol "
           "dm<sup>−3</sup>.</p>"
        << true;
    QTest::newRow("powers written as characters")
        << titration << molar << "<p>15.0 cm³ of 0.20 mol dm⁻³ HCl neutralises 20.0 cm³ of KOH.</p>" << true;
    QTest::newRow("one value of the stem")
        << titration << molar
        << "<p><b>Titration example.</b> 16.0 cm<sup>3</sup> of 0.50 mol dm<sup>−3</sup> HNO<sub>3</sub> "
           "neutralises 25.0 cm<sup>3</sup> of NaOH, so [NaOH] = 0.50 × 16.0 ÷ 25.0 = 0.32 mol dm<sup>−3</sup>.</p>"
        << false;
    QTest::newRow("the numbers in other units")
        << titration << molar << "<p>A 15.0 g sample of the salt holds 0.20 mol of it.</p>" << false;
    QTest::newRow("whole figures of the gas laws")
        << "<p>A gas occupies 500 cm<sup>3</sup> at 27 °C and 760 mmHg. What is its volume at s.t.p. (0 °C, 760 "
           "mmHg)?</p>"
        << "455 cm<sup>3</sup>"
        << "<p>To s.t.p. (273 K and 760 mmHg). 380 cm<sup>3</sup> at 27 °C and 720 mmHg: V = 380 × (720 ÷ 760) × "
           "(273 ÷ 300) ≈ 328 cm<sup>3</sup>.</p>"
        << false;
    const QString oxides = QStringLiteral(
        "<p>Carbon forms two oxides. In the first, 12 g of carbon are combined with 16 g of oxygen; in the second, 12 "
        "g of carbon are combined with 32 g of oxygen. These figures illustrate the law of</p>");
    QTest::newRow("three values of the stem")
        << oxides << "multiple proportions"
        << "<ul><li><b>Multiple proportions:</b> for a set mass of one element, the masses of the other stand in a "
           "small whole-number ratio (12 g of C with 16 g of O in CO, with 32 g in CO<sub>2</sub>: 1 : 2).</li></ul>"
        << true;
    QTest::newRow("three round angles")
        << "<p>For 0° ≤ <i>x</i> ≤ 360°, the graph of <i>y</i> = cos <i>x</i> crosses the <i>x</i>-axis at</p>"
        << "90° and 270°"
        << "<p><i>y</i> = cos <i>x</i> repeats every 360° and is zero at 90° and 270°.</p>" << false;
    const QString copper = QStringLiteral(
        "<p>Copper(II) oxide prepared by three different methods is found to contain 79.9 % copper by mass every "
        "time. This illustrates the law of</p>");
    QTest::newRow("a value of the stem with the key")
        << copper << "definite proportions"
        << "<ul><li><b>Definite (constant) proportions:</b> a pure compound always holds the same elements in the "
           "same proportion by mass, however it is made (CuO is always 79.9 % copper).</li></ul>"
        << true;
    QTest::newRow("a value of the stem without the key")
        << copper << "definite proportions"
        << "<p>Copper(II) oxide is 79.9 % copper by mass.</p>" << false;
    const QString thiosulphate =
        QStringLiteral("<p>In Na<sub>2</sub>S<sub>2</sub>O<sub>3</sub> the average oxidation number of sulphur is</p>");
    QTest::newRow("the formula with the key's oxidation number")
        << thiosulphate << "+2"
        << "<p><b>Examples.</b> S in Na<sub>2</sub>S<sub>2</sub>O<sub>3</sub>: 2(+1) + 2S + 3(−2) = 0, so S = "
           "+2.</p>"
        << true;
    QTest::newRow("the key's oxidation number in another compound")
        << thiosulphate << "+2"
        << "<p><b>Examples.</b> S in Na<sub>2</sub>SO<sub>3</sub>: 2(+1) + S + 3(−2) = 0, so S = +4; iron is +2 in "
           "FeO.</p>"
        << false;
}

void TestShippedContent::notesWorkingAnItemsDataAreFound()
{
    QFETCH(QString, stem);
    QFETCH(QString, key);
    QFETCH(QString, note);
    QFETCH(bool, worked);
    const Told q = makeTold(101, QStringLiteral("a.json"), QStringLiteral("Chemistry"), stem, key);
    bool found = false;
    for (const QString &example :
         readSubjectNote(QStringLiteral("Chemistry"), QStringLiteral("t.json"), 7, note).examples)
        found = found || workedData(q, example).has_value();
    QCOMPARE(found, worked);
}

void TestShippedContent::noNoteWorksAnItemsNumbers()
{
    // A note that works a question's own numbers to its key answers it, whatever the size of the
    // numbers: single digits count too.
    QVERIFY2(!_told.isEmpty() && !_notes.isEmpty(), "run with the other test functions");
    const QStringList problems = notesAgainstQuestions([](const SubjectNote &note, const Told &q) {
        QStringList found;
        for (qsizetype i = 0; i < note.sentences.size(); ++i) {
            if (const auto worked = worksTheNumbers(q, note.sentenceValues[i], note.sentences[i]))
                found << *worked;
        }
        return found;
    });
    report(problems);
    QVERIFY2(problems.isEmpty(), qPrintable(QLatin1Char('\n') + problems.join(QLatin1Char('\n'))));
}

void TestShippedContent::notesWorkingAnItemsNumbersAreFound_data()
{
    QTest::addColumn<QString>("stem");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("worked");

    const QString area = QStringLiteral(
        "<p>Find the area enclosed by the line <math><mi>y</mi><mo>=</mo><mn>2</mn><mi>x</mi></math>, the "
        "<i>x</i>-axis and the line <math><mi>x</mi><mo>=</mo><mn>3</mn></math>.</p>");
    QTest::newRow("the item's integral to its key")
        << area << "9"
        << "<p>A definite integral gives the area under a curve: <math><msubsup><mo>∫</mo><mn>0</mn><mn>3</mn>"
           "</msubsup><mn>2</mn><mi>x</mi><mspace width=\"0.17em\"/><mi>d</mi><mi>x</mi><mo>=</mo><mn>9</mn></math>."
           "</p>"
        << true;
    QTest::newRow("its limits raised and lowered")
        << area << "9"
        << "<ul><li>For example ∫<sub>0</sub><sup>3</sup> 2<i>x</i> d<i>x</i> = [<i>x</i><sup>2</sup>] = 9.</li></ul>"
        << true;
    QTest::newRow("the method on numbers of the note's own")
        << area << "9"
        << "<ul><li>For example, under <i>y</i> = 3<i>x</i><sup>2</sup> from <i>x</i> = 1 to <i>x</i> = 2: "
           "[<i>x</i><sup>3</sup>] from 1 to 2 = 8 − 1 = 7 square units.</li></ul>"
        << false;
    // Digits of another working: the item's numbers, its key a result, but not its function.
    QTest::newRow("the item's digits in another working")
        << area << "9"
        << "<p>(3 ∘ 1) ∘ 2 = 1 ∘ 2 = −3 but 3 ∘ (1 ∘ 2) = 3 ∘ (−3) = 9, so ∘ is not associative.</p>" << false;
    QTest::newRow("the item's digits in a list")
        << area << "9"
        << "<p>A ∪ B = {1, 2, 3, 5, 7, 9} and the shaded area is 9 square units.</p>" << false;
    const QString barometer = QStringLiteral(
        "<p>The atmospheric pressure is <math><mn>1.0</mn><mo>×</mo><msup><mn>10</mn><mn>5</mn></msup><mspace "
        "width=\"0.17em\"/><mtext>Pa</mtext></math>. What height of water would it support in a water barometer? "
        "(Density of water = <math><mn>1000</mn><mspace width=\"0.17em\"/><mtext>kg</mtext><mspace "
        "width=\"0.17em\"/><msup><mtext>m</mtext><mn>−3</mn></msup></math>)</p>");
    QTest::newRow("the item's data and key, its power written otherwise")
        << barometer << "10 m"
        << "<p>Atmospheric pressure (about 1.0 × 10<sup>5</sup> Pa) holds up a column of mercury 0.76 m high; a "
           "water barometer would need <i>h</i> = <i>p</i>/(ρ<i>g</i>) = 1.0 × 10<sup>5</sup> ÷ (1000 × 10) = 10 m "
           "of water.</p>"
        << true;
    QTest::newRow("the comparison without the working")
        << barometer << "10 m"
        << "<p>Atmospheric pressure (about 1.0 × 10<sup>5</sup> Pa) holds up a column of mercury 0.76 m high; "
           "water, 13.6 times less dense, would need a column 13.6 times as tall.</p>"
        << false;
    QTest::newRow("another pressure worked")
        << barometer << "10 m"
        << "<p>At a pressure of 0.95 × 10<sup>5</sup> Pa a column of sea water (1030 kg m<sup>−3</sup>) is 0.95 × "
           "10<sup>5</sup> ÷ (1030 × 10) ≈ 9.2 m high.</p>"
        << false;
    // The stem's 50 g is not the note's 50 °C, nor its data (Ca = 40) the note's 40 g of water.
    QTest::newRow("the values in other units")
        << "<p>What mass of calcium oxide is formed when 50 g of CaCO<sub>3</sub> is heated to constant mass? (Ca = "
           "40, C = 12, O = 16)</p>"
        << "28 g"
        << "<p>A salt dissolves to 70 g per 100 g of water at 50 °C: a saturated solution in 40 g of water holds "
           "70 × 40 ÷ 100 = 28 g at 50 °C.</p>"
        << false;
}

void TestShippedContent::notesWorkingAnItemsNumbersAreFound()
{
    QFETCH(QString, stem);
    QFETCH(QString, key);
    QFETCH(QString, note);
    QFETCH(bool, worked);
    const Told q = makeTold(101, QStringLiteral("a.json"), QStringLiteral("Physics"), stem, key);
    const SubjectNote read = readSubjectNote(QStringLiteral("Physics"), QStringLiteral("t.json"), 7, note);
    bool found = false;
    for (qsizetype i = 0; i < read.sentences.size(); ++i)
        found = found || worksTheNumbers(q, read.sentenceValues[i], read.sentences[i]).has_value();
    QCOMPARE(found, worked);
}

void TestShippedContent::noNoteFigureRedrawsAQuestionsFigure()
{
    // A note's figure that is a question's figure with other labels names what the question asks
    // (the parts I to IV of a cell): the note draws its own.
    QVERIFY2(!_noteDrawings.isEmpty(), "run with the other test functions");
    QStringList problems;
    for (auto notes = _noteDrawings.cbegin(); notes != _noteDrawings.cend(); ++notes) {
        const QMap<QString, QList<DrawnShape>> questions = _questionDrawings.value(notes.key());
        for (auto note = notes->cbegin(); note != notes->cend(); ++note) {
            for (auto question = questions.cbegin(); question != questions.cend(); ++question) {
                const double alike = drawingsAlike(note.value(), question.value());
                if (note->size() >= drawnFrom && question->size() >= drawnFrom && alike >= drawnAlike)
                    problems << QStringLiteral("content-src/%1/images/%2: the note's figure is the question figure "
                                               "images/%3 with other words: %4 % of their shapes are one")
                                    .arg(notes.key())
                                    .arg(note.key(), question.key())
                                    .arg(qRound(100 * alike));
            }
        }
    }
    report(problems);
    QVERIFY2(problems.isEmpty(), qPrintable(QLatin1Char('\n') + problems.join(QLatin1Char('\n'))));
}

void TestShippedContent::redrawnFiguresAreFound_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("note");
    QTest::addColumn<bool>("redrawn");

    // A plant cell: wall, membrane, nucleus and chloroplasts, its labels on leader lines, the whole
    // moved by (dx, dy), the chloroplasts where given, in the given colour, the leaders' order turned
    // or not.
    struct Cell
    {
        QStringList labels = { "I", "II", "III", "IV" };
        int dx = 0;
        int dy = 0;
        QList<QPoint> chloroplasts = { { 240, 60 }, { 250, 120 }, { 245, 205 }, { 95, 200 } };
        QString colour = QStringLiteral("#43a047");
        bool reversed = false;
    };
    const auto draw = [](const Cell &c) {
        QStringList shapes = {
            QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"220\" height=\"220\" rx=\"14\" fill=\"#eef7e4\" "
                           "stroke=\"#5d4037\" stroke-width=\"7\"/>")
                .arg(60 + c.dx)
                .arg(30 + c.dy),
            QStringLiteral("<ellipse cx=\"%1\" cy=\"%2\" rx=\"70\" ry=\"65\" fill=\"#dcedf9\"/>")
                .arg(175 + c.dx)
                .arg(150 + c.dy),
            QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"22\" fill=\"#d1c4e9\"/>").arg(110 + c.dx).arg(70 + c.dy),
        };
        for (const QPoint &p : c.chloroplasts)
            shapes << QStringLiteral("<ellipse cx=\"%1\" cy=\"%2\" rx=\"14\" ry=\"7\" fill=\"%3\"/>")
                          .arg(p.x() + c.dx)
                          .arg(p.y() + c.dy)
                          .arg(c.colour);
        const QList<QLine> leaders = {
            { 276, 250, 300, 260 }, { 252, 120, 300, 120 }, { 120, 60, 300, 30 }, { 220, 150, 300, 180 }
        };
        QStringList labelled;
        for (qsizetype i = 0; i < leaders.size(); ++i) {
            const QLine &l = leaders[i];
            labelled << QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"#000000\" "
                                       "stroke-width=\"1.2\"/><text x=\"%5\" y=\"%6\" font-size=\"15\">%7</text>")
                            .arg(l.x1() + c.dx)
                            .arg(l.y1() + c.dy)
                            .arg(l.x2() + c.dx)
                            .arg(l.y2() + c.dy)
                            .arg(l.x2() + 4 + c.dx)
                            .arg(l.y2() + 5 + c.dy)
                            .arg(c.labels.value(i));
        }
        if (c.reversed) {
            std::reverse(shapes.begin(), shapes.end());
            std::reverse(labelled.begin(), labelled.end());
        }
        return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"280\" viewBox=\"0 0 "
                              "400 280\"><rect width=\"400\" height=\"280\" fill=\"#ffffff\"/>%1%2</svg>")
            .arg(shapes.join(QString()), labelled.join(QString()));
    };
    const QString question = draw({});
    const QStringList named = { "cell wall", "chloroplast", "nucleus", "vacuole" };
    QTest::newRow("the same drawing, other labels") << question << draw({ .labels = named }) << true;
    QTest::newRow("moved as a whole") << question << draw({ .labels = named, .dx = 25, .dy = -12 }) << true;
    QTest::newRow("recoloured, in another order, a shape nudged")
        << question
        << draw({ .labels = named,
                  .chloroplasts = { { 242, 61 }, { 250, 120 }, { 245, 205 }, { 95, 200 } },
                  .colour = QStringLiteral("#2e7d32"),
                  .reversed = true })
        << true;
    QTest::newRow("the parts placed elsewhere")
        << question
        << draw({ .labels = named, .dx = 25, .chloroplasts = { { 90, 240 }, { 150, 60 }, { 200, 230 }, { 80, 120 } } })
               .replace(QStringLiteral("rx=\"70\" ry=\"65\""), QStringLiteral("rx=\"40\" ry=\"35\""))
               .replace(QStringLiteral("r=\"22\""), QStringLiteral("r=\"30\""))
        << false;
    // The background and a frame alone are no drawing.
    const QString frame = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"400\" height=\"280\"><rect "
                                         "width=\"400\" height=\"280\" fill=\"#ffffff\"/><line x1=\"40\" y1=\"240\" "
                                         "x2=\"380\" y2=\"240\"/><line x1=\"40\" y1=\"240\" x2=\"40\" y2=\"20\"/>"
                                         "<text x=\"20\" y=\"250\">%1</text></svg>");
    QTest::newRow("two axes alike") << frame.arg("0") << frame.arg("t / s") << false;
}

void TestShippedContent::redrawnFiguresAreFound()
{
    QFETCH(QString, question);
    QFETCH(QString, note);
    QFETCH(bool, redrawn);
    const QList<DrawnShape> a = drawnShapes(question);
    const QList<DrawnShape> b = drawnShapes(note);
    QCOMPARE(a.size() >= drawnFrom && b.size() >= drawnFrom && drawingsAlike(b, a) >= drawnAlike, redrawn);
}

void TestShippedContent::noExplanationStatesAnotherKey()
{
    // Study mode shows an explanation as soon as its question is answered, and a learner may answer a
    // paper's questions in any order: no explanation states the key of another question of its paper.
    QVERIFY2(!_told.isEmpty(), "run with the other test functions");
    QStringList problems;
    for (auto told = _told.cbegin(); told != _told.cend(); ++told) {
        QMap<QString, QList<Told>> papers;
        for (const Told &q : told.value())
            papers[q.file] << q;
        for (auto paper = papers.cbegin(); paper != papers.cend(); ++paper) {
            const QHash<QString, qsizetype> stemsHolding = wordsOfStems(paper.value());
            const QHash<QString, qsizetype> rootsHolding = rootsOfStems(paper.value());
            for (const Told &explaining : paper.value()) {
                for (const Told &keyed : paper.value()) {
                    if (explaining.id == keyed.id)
                        continue;
                    if (const auto stated = explanationStatesKeyOf(explaining, keyed, stemsHolding, rootsHolding))
                        problems << QStringLiteral("content-src/%1/%2: %3").arg(told.key()).arg(paper.key(), *stated);
                }
            }
        }
    }
    report(problems);
    QVERIFY2(problems.isEmpty(), qPrintable(QLatin1Char('\n') + problems.join(QLatin1Char('\n'))));
}

void TestShippedContent::explanationsStatingAKeyAreFound_data()
{
    QTest::addColumn<QString>("stemA");
    QTest::addColumn<QString>("keyA");
    QTest::addColumn<QString>("explanationA");
    QTest::addColumn<QString>("stemB");
    QTest::addColumn<QStringList>("optionsB"); // the key first
    QTest::addColumn<QStringList>("paper");    // the other stems of their paper
    QTest::addColumn<bool>("stated");          // the explanation of A states the key of B

    const QString escape = QStringLiteral(
        "<p>Calculate the escape velocity from the surface of a planet of radius 6.4 × 10<sup>6</sup> m where "
        "<i>g</i> = 10 m s<sup>−2</sup>.</p>");
    const QString escapeKey = QStringLiteral("1.13 × 10<sup>4</sup> m s<sup>−1</sup>");
    const QString escapeWorked = QStringLiteral(
        "<p><i>v</i> = √(2<i>gR</i>) = √(1.28 × 10<sup>8</sup>) = 1.13 × 10<sup>4</sup> m s<sup>−1</sup>. 8.0 × "
        "10<sup>3</sup> m s<sup>−1</sup> is √(<i>gR</i>), the speed of a low orbit.</p>");
    const QString orbit = QStringLiteral(
        "<p>Find the speed of a satellite in a circular orbit just above the surface of a planet of radius %1 × "
        "10<sup>6</sup> m where <i>g</i> = %2 m s<sup>−2</sup>.</p>");
    QTest::newRow("the other's value on the same planet")
        << escape << escapeKey << escapeWorked << orbit.arg("6.4", "10")
        << QStringList { "8.0 × 10<sup>3</sup> m s<sup>−1</sup>", "6.4 × 10<sup>7</sup> m s<sup>−1</sup>",
                         "1.13 × 10<sup>4</sup> m s<sup>−1</sup>", "8.0 × 10<sup>6</sup> m s<sup>−1</sup>" }
        << QStringList() << true;
    QTest::newRow("another planet") << escape << escapeKey << escapeWorked << orbit.arg("3.6", "4")
                                    << QStringList { "3.8 × 10<sup>3</sup> m s<sup>−1</sup>",
                                                     "1.44 × 10<sup>7</sup> m s<sup>−1</sup>",
                                                     "5.4 × 10<sup>3</sup> m s<sup>−1</sup>",
                                                     "3.8 × 10<sup>6</sup> m s<sup>−1</sup>" }
                                    << QStringList() << false;
    const QString voice = QStringLiteral("<p>After killing Duncan, Macbeth says he heard a voice cry</p>");
    const QString apparition = QStringLiteral("<p>The first apparition, an armed head, warns Macbeth to</p>");
    const QStringList warned = { "beware Macduff", "trust the witches", "fear no man born of woman",
                                 "seek out Banquo's son Fleance" };
    QTest::newRow("the other's key with its stem's words")
        << voice << "\"Macbeth does murder sleep\""
        << "<p>He tells his wife a voice cried <i>Sleep no more!</i> <i>Fair is foul</i> is the witches' chant, and "
           "<i>Beware Macduff</i> is the armed head's warning in Act 4.</p>"
        << apparition << warned << QStringList() << true;
    QTest::newRow("the other's key in another matter")
        << voice << "\"Macbeth does murder sleep\""
        << "<p>He tells his wife a voice cried <i>Sleep no more!</i>; later the play's warning to beware Macduff "
           "comes true.</p>"
        << apparition << warned << QStringList() << false;
    // Of a set with the same options, an explanation that weighs them names the other's key too.
    QTest::newRow("the other's options weighed")
        << "<p>\"It's a nice idea…\" (said with a reservation, \"but…\" left unspoken)</p>"
        << "a fall-rise tune"
        << "<p>A plain falling tune would make it a complete, unreserved statement; a rising tune would make it "
           "sound like a question; a level tune sounds unfinished.</p>"
        << "<p>\"Where are you going?\" (an ordinary question asked for information)</p>"
        << QStringList { "a falling tune", "a rising tune", "a level tune", "a fall-rise tune" } << QStringList()
        << false;
    const QString ethanol =
        QStringLiteral("<p>Ethanol (boiling point 78 °C) is separated from its solution in water by</p>");
    const QString funnel = QStringLiteral(
        "<p>They mix completely and boil fairly close together, so they are separated by fractional distillation; a "
        "separating funnel works only for liquids that do not mix.</p>");
    const QString kerosene = QStringLiteral("<p>Kerosene and water are best separated by using</p>");
    const QStringList separating = { "a separating funnel", "chromatography", "sublimation", "crystallisation" };
    QTest::newRow("the other's key with a word of few stems")
        << ethanol << "fractional distillation" << funnel << kerosene << separating << QStringList() << true;
    QTest::newRow("the other's key with a word of many stems")
        << ethanol << "fractional distillation" << funnel << kerosene << separating
        << QStringList { "<p>Sand is separated from salt solution by</p>", "<p>Iodine is separated from sand by</p>",
                         "<p>The dyes of an ink are separated by</p>" }
        << false;
    const QString linear = QStringLiteral(
        "<p>In linear programming, the greatest or least value of a linear objective function over a closed feasible "
        "region occurs</p>");
    const QStringList vertex = { "at a vertex of the region", "at the centre of the region", "always at the origin",
                                 "anywhere on the x-axis" };
    QTest::newRow("the other's key told with its stem")
        << "<p>The feasible region of a problem has vertices (0, 0), (4, 0), (3, 2) and (0, 4). Find the greatest "
           "value of <i>P</i> = 3<i>x</i> + 2<i>y</i> in the region.</p>"
        << "13"
        << "<p>The greatest value of a linear function on the region occurs at a vertex: <i>P</i> = 0, 12, 13 and "
           "8.</p>"
        << linear << vertex << QStringList() << true;
    QTest::newRow("the other's key denied")
        << "<p>A consumer who spends all her income on oranges and bread gets the greatest total satisfaction "
           "when</p>"
        << "the marginal utility per naira spent is the same for each good"
        << "<p>Marginal utility need not be zero when total utility is greatest for her income.</p>"
        << "<p>When total utility is at its maximum, marginal utility is</p>"
        << QStringList { "zero", "negative", "at its maximum", "equal to total utility" } << QStringList() << false;
}

void TestShippedContent::explanationsStatingAKeyAreFound()
{
    QFETCH(QString, stemA);
    QFETCH(QString, keyA);
    QFETCH(QString, explanationA);
    QFETCH(QString, stemB);
    QFETCH(QStringList, optionsB);
    QFETCH(QStringList, paper);
    QFETCH(bool, stated);
    const Told a = makeTold(1, QStringLiteral("a.json"), QStringLiteral("Physics"), stemA, keyA, {}, explanationA);
    const Told b = makeTold(2, QStringLiteral("a.json"), QStringLiteral("Physics"), stemB, optionsB.value(0), {}, {},
                            optionsB.mid(1));
    QList<Told> stems { a, b };
    for (const QString &stem : paper)
        stems << makeTold(3 + stems.size(), a.file, a.subject, stem, QStringLiteral("x"));
    QCOMPARE(explanationStatesKeyOf(a, b, wordsOfStems(stems), rootsOfStems(stems)).has_value(), stated);
}

void TestShippedContent::absoluteWordsGiveNoKeyAway()
{
    // A learner who never picks the option that says "always", "never" or "only" (or always does)
    // must do no better than chance.
    QVERIFY2(!_absoluteKeys.isEmpty(), "run with the other test functions");
    const QStringList problems =
        cueProblems(_absoluteKeys, QStringLiteral("an option with an absolute word that the stem does not hold"),
                    QStringLiteral("let some keys carry a justified \"only\" or \"always\", and make absolute "
                                   "distractors plausible misconceptions or word them without the absolute"));
    report(problems);
    QVERIFY2(problems.isEmpty(), qPrintable(QLatin1Char('\n') + problems.join(QLatin1Char('\n'))));
}

void TestShippedContent::shortestOptionGivesNoKeyAway()
{
    // A learner who never picks the shortest option (or always does) must do no better than chance.
    QVERIFY2(!_shortestKeys.isEmpty(), "run with the other test functions");
    const QStringList problems = cueProblems(
        _shortestKeys, QStringLiteral("the strictly shortest option"),
        QStringLiteral("let the key be the shortest option about a quarter of the time, without padding distractors"));
    report(problems);
    QVERIFY2(problems.isEmpty(), qPrintable(QLatin1Char('\n') + problems.join(QLatin1Char('\n'))));
}

void TestShippedContent::absoluteOptionsAreFound_data()
{
    QTest::addColumn<QString>("stem");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QList<qsizetype>>("absolute");

    const QString stem = QStringLiteral("<p>A catalyst in a reversible reaction</p>");
    QTest::newRow("a distractor that always holds")
        << stem
        << QStringList { "speeds up both reactions equally", "always shifts the equilibrium to the right", "is used up",
                         "raises the yield" }
        << QList<qsizetype> { 1 };
    QTest::newRow("two absolutes, a phrase among them")
        << stem
        << QStringList { "never changes the rate", "speeds up both reactions equally", "acts at once and then stops",
                         "raises the yield" }
        << QList<qsizetype> { 0, 2 };
    QTest::newRow("the word in the stem too")
        << "<p>Which of these is true of <b>all</b> catalysts?</p>"
        << QStringList { "they speed up all reactions", "they are used up", "they lower the activation energy",
                         "they raise the yield" }
        << QList<qsizetype> {};
    QTest::newRow("inside other words") << stem
                                        << QStringList { "is a small overall change", "is installed",
                                                         "allows a nonessential step", "is all-round" }
                                        << QList<qsizetype> {};
    // As shown: markup and entities are not read, upper case is the same word.
    QTest::newRow("as shown") << stem
                              << QStringList { "<b>Only</b> speeds up the forward reaction", "raises the yield",
                                               "is used up", "lowers&nbsp;<i>every</i> energy barrier" }
                              << QList<qsizetype> { 0, 3 };
}

void TestShippedContent::absoluteOptionsAreFound()
{
    QFETCH(QString, stem);
    QFETCH(QStringList, options);
    QFETCH(QList<qsizetype>, absolute);
    QCOMPARE(absoluteOptions(stem, options), absolute);
}

void TestShippedContent::cuesAreHeldNearChance_data()
{
    QTest::addColumn<QList<qint64>>("courses");
    QTest::addColumn<QList<qint64>>("questions"); // per course, the cue picking `picked` options of four
    QTest::addColumn<QList<qint64>>("keys");      // of them, where the cue picks the key
    QTest::addColumn<int>("picked");
    QTest::addColumn<QList<qint64>>("off"); // -1 the bank, 0 the small courses together

    QTest::newRow("chance") << QList<qint64> { 5 } << QList<qint64> { 100 } << QList<qint64> { 25 } << 1
                            << QList<qint64> {};
    // Each subject within its bound (z = −1.85), the bank of three beyond its own (z = −3.2).
    QTest::newRow("the bank off chance") << QList<qint64> { 1, 3, 4 } << QList<qint64> { 100, 100, 100 }
                                         << QList<qint64> { 17, 17, 17 } << 1 << QList<qint64> { -1 };
    // 6 of 61: z = −2.74.
    QTest::newRow("one subject off chance")
        << QList<qint64> { 1, 2 } << QList<qint64> { 400, 61 } << QList<qint64> { 100, 6 } << 1 << QList<qint64> { 2 };
    QTest::newRow("above chance") << QList<qint64> { 1, 3 } << QList<qint64> { 400, 100 } << QList<qint64> { 100, 40 }
                                  << 1 << QList<qint64> { 3 };
    // 0 of 8 is 2 short of chance: a small subject is judged with the other small ones.
    QTest::newRow("a small subject") << QList<qint64> { 1, 52 } << QList<qint64> { 100, 8 } << QList<qint64> { 25, 0 }
                                     << 1 << QList<qint64> {};
    QTest::newRow("small subjects together") << QList<qint64> { 1, 51, 52, 53 } << QList<qint64> { 400, 12, 12, 12 }
                                             << QList<qint64> { 100, 0, 0, 0 } << 1 << QList<qint64> { 0 };
    // Two options of four picked: the key is among them half the time by chance.
    QTest::newRow("two of four at chance")
        << QList<qint64> { 1 } << QList<qint64> { 40 } << QList<qint64> { 20 } << 2 << QList<qint64> {};
    QTest::newRow("two of four ruled out")
        << QList<qint64> { 1 } << QList<qint64> { 40 } << QList<qint64> { 8 } << 2 << QList<qint64> { -1, 1 };
}

void TestShippedContent::cuesAreHeldNearChance()
{
    QFETCH(QList<qint64>, courses);
    QFETCH(QList<qint64>, questions);
    QFETCH(QList<qint64>, keys);
    QFETCH(int, picked);
    QFETCH(QList<qint64>, off);
    QMap<qint64, CueKeys> subjects;
    for (qsizetype i = 0; i < courses.size(); ++i) {
        for (qint64 n = 0; n < questions[i]; ++n)
            subjects[courses[i]].add(picked, 4, n < keys[i]);
    }
    QCOMPARE(cueOffChance(subjects).keys(), off);
}

void TestShippedContent::stemsStatingAKeyAreFound_data()
{
    QTest::addColumn<QString>("stemA");
    QTest::addColumn<QString>("keyA");
    QTest::addColumn<QString>("stemB");
    QTest::addColumn<QString>("keyB");
    QTest::addColumn<bool>("stated");       // the stem of A states the key of B
    QTest::addColumn<QStringList>("paper"); // the other stems of their paper

    const QString lens = QStringLiteral(
        "<p>An object is placed 15 cm from a converging lens of focal length 10 cm. Find the image distance.</p>");
    QTest::newRow("the key's value in the same setting")
        << "<p>An object is placed 30 cm in front of a concave mirror of focal length 10 cm. Find the distance of the "
           "image from the mirror.</p>"
        << "15 cm" << lens << "30 cm" << true << QStringList();
    QTest::newRow("the key's value in another setting")
        << "<p>A trolley moves 30 cm along a bench in 2.0 s. Find its average speed.</p>"
        << "15 cm s<sup>−1</sup>" << lens << "30 cm" << false << QStringList();
    QTest::newRow("the same data in brackets")
        << "<p>5.85 g of sodium chloride is dissolved in water and made up to 500 cm<sup>3</sup>. What is the "
           "concentration of the solution? (Na = 23, Cl = 35.5)</p>"
        << "0.20 mol dm<sup>−3</sup>"
        << "<p>What mass of sodium chloride is formed when 0.10 mol of sodium hydroxide reacts with excess "
           "hydrochloric acid? (Na = 23, Cl = 35.5)</p>"
        << "5.85 g" << true << QStringList();
    const QString children = QStringLiteral(
        "<p>The two children Ignorance and Want, shown by the Ghost of Christmas Present, stand for</p>");
    QTest::newRow("the key's words in a like stem")
        << children << "the neglected poor"
        << "<p>The two children hidden under the robe of the Ghost of Christmas Present are</p>"
        << "Ignorance and Want" << true << QStringList();
    QTest::newRow("part of the key's words")
        << children << "the neglected poor"
        << "<p>The Ghost of Christmas Present warns Scrooge most of all to beware which of the two children?</p>"
        << "the boy, Ignorance" << false << QStringList();
    QTest::newRow("a key of four words in another stem")
        << "<p>Scrooge sends the prize turkey to the Cratchits by</p>"
        << "paying a boy to fetch it"
        << "<p>On Christmas morning, Scrooge's first act of generosity is to</p>"
        << "send a prize turkey to the Cratchits" << true << QStringList();
    QTest::newRow("a reagent named in another stem")
        << "<p>Before aluminium is extracted, the bauxite ore is purified by warming it with concentrated sodium "
           "hydroxide solution. This removes</p>"
        << "iron(III) oxide"
        << "<p>Which reagent gives a white precipitate, soluble in excess, with a solution of zinc ions?</p>"
        << "sodium hydroxide solution" << false << QStringList();
    // Values of one digit: the same triangle in two stems, each answering the other.
    const QString triangle = QStringLiteral(
        "<p>The sides of a triangle are 5 cm, 7 cm and 8 cm. Find the angle opposite the side of 7 cm.</p>");
    const QString cosineRule = QStringLiteral("<p>In triangle ABC, b = 5 cm, c = 8 cm and A = 60°. Find a.</p>");
    QTest::newRow("a value of one digit with two values of the other stem")
        << triangle << "60°" << cosineRule << "7 cm" << true << QStringList();
    QTest::newRow("the other way round") << cosineRule << "7 cm" << triangle << "60°" << true << QStringList();
    QTest::newRow("a value of one digit with one value of the other stem")
        << "<p>A cell of e.m.f. 3 V and internal resistance 1 Ω is connected to a 5 Ω resistor. Find the terminal "
           "potential difference.</p>"
        << "2.5 V"
        << "<p>A cell of e.m.f. 1.2 V drives a current of 0.2 A through a 5.0 Ω resistor. Find the internal "
           "resistance of the cell.</p>"
        << "1.0 Ω" << false << QStringList();
    // A key of two words running in another stem on the same matter.
    QTest::newRow("the key's words in a stem on the same matter")
        << "<p>Liquid air can be separated into nitrogen and oxygen by fractional distillation because the two</p>"
        << "have different boiling points"
        << "<p>Crude oil is separated into fractions such as petrol, kerosene and diesel by</p>"
        << "fractional distillation" << true << QStringList();
    QTest::newRow("the key's words in a stem with one word in common")
        << "<p>In a pie chart of a family budget of ₦120,000, food takes ₦40,000. The angle of the food sector is</p>"
        << "120°"
        << "<p>Which diagram is most suitable for showing how a household's total spending is shared among food, rent, "
           "transport and other items?</p>"
        << "a pie chart" << true << QStringList();
    QTest::newRow("the key's words in a stem with a word of many stems")
        << "<p>Which observation shows that exhaled air contains carbon(IV) oxide?</p>"
        << "it turns lime water milky"
        << "<p>Which gas of the air do green plants take in to make food by photosynthesis?</p>"
        << "carbon(IV) oxide" << false
        << QStringList { "<p>Which of the following absorbs water from the air and dissolves in it?</p>",
                         "<p>Which component of air varies most in amount from place to place?</p>" };
}

void TestShippedContent::stemsStatingAKeyAreFound()
{
    QFETCH(QString, stemA);
    QFETCH(QString, keyA);
    QFETCH(QString, stemB);
    QFETCH(QString, keyB);
    QFETCH(bool, stated);
    QFETCH(QStringList, paper);
    const Told a = makeTold(1, QStringLiteral("a.json"), QStringLiteral("Physics"), stemA, keyA);
    const Told b = makeTold(2, QStringLiteral("a.json"), QStringLiteral("Physics"), stemB, keyB);
    QCOMPARE(statesKeyOf(a, b, wordsOfPaper(a, b, paper)).has_value(), stated);
}

void TestShippedContent::keysAnsweringAnotherAreFound_data()
{
    QTest::addColumn<QString>("stemA");
    QTest::addColumn<QString>("keyA");
    QTest::addColumn<QString>("explanationA");
    QTest::addColumn<QString>("stemB");
    QTest::addColumn<QString>("keyB");
    QTest::addColumn<bool>("answered");     // the key of A answers B
    QTest::addColumn<QStringList>("paper"); // the other stems of their paper

    const QString persistent =
        QStringLiteral("<p>A disadvantage of persistent insecticides such as DDT is that they</p>");
    const QString topOfChain = QStringLiteral("<p>A persistent pesticide is sprayed on a field. In the food chain that "
                                              "follows, it will reach its highest concentration in</p>");
    QTest::newRow("a key that names the other's answer")
        << persistent << "become concentrated in predators at the top of food chains" << QString() << topOfChain
        << "the top carnivores" << true << QStringList();
    QTest::newRow("another disadvantage") << persistent << "kill the bees and other insects that pollinate crops"
                                          << QString() << topOfChain << "the top carnivores" << false << QStringList();
    // Three of the key's five words in the other's stem and key: the other's answer tells the purpose
    // of the visit its stem names.
    const QString visit = QStringLiteral("<p>Lady Catherine visits Longbourn in order to</p>");
    QTest::newRow("three of five words, the other's answer telling it")
        << visit << "make Elizabeth promise not to marry Darcy" << QString()
        << "<p>Faced with Lady Catherine's demands during her visit to Longbourn, Elizabeth answers by</p>"
        << "refusing to give any promise about Darcy at all" << true << QStringList();
    QTest::newRow("two of five words")
        << visit << "make Elizabeth promise not to marry Darcy" << QString()
        << "<p>When Lady Catherine calls at Longbourn and talks with her alone, Elizabeth answers her questions by</p>"
        << "saying she will act as she thinks best for her own happiness" << false << QStringList();
    // The same words without a word that ties the two stems: two questions on one matter.
    QTest::newRow("the words in a stem of another matter")
        << "<p>A disadvantage of using DDT is that it may</p>"
        << "become concentrated in predators at the top of food chains" << QString()
        << "<p>In a food chain of grass, grasshopper, frog and hawk, which organism is at the top?</p>"
        << "the hawk" << false
        << QStringList { "<p>Which of these is a use of DDT?</p>",
                         "<p>Which of these is a disadvantage of fertiliser?</p>",
                         "<p>DDT was used against which disease?</p>" };
    // The words of one matter, none of them the other's answer.
    QTest::newRow("the matter's words without the other's answer")
        << "<p>The dew point is the temperature at which</p>"
        << "the water vapour in the air is just enough to saturate it" << QString()
        << "<p>The saturated vapour pressure of water at the air temperature is 3.2 kPa and the actual vapour pressure "
           "of the water in the air is 2.4 kPa. The relative humidity is</p>"
        << "75%" << false << QStringList();
    // A step: the cosine of an angle asked, and a triangle whose working is that cosine.
    const QString cosine = QStringLiteral("<p>Find the value of cos 120°</p>");
    const QString minusHalf = QStringLiteral("<math><mo>−</mo><mfrac><mn>1</mn><mn>2</mn></mfrac></math>");
    const QString triangle =
        QStringLiteral("<p>The sides of a triangle are 5 cm, 16 cm and 19 cm. Find the angle opposite the side of "
                       "19 cm.</p>");
    const QString working = QStringLiteral(
        "<p>By the cosine rule, <math><mi>cos</mi><mi>θ</mi><mo>=</mo><mfrac><mrow><mo>−</mo><mn>80</mn></mrow>"
        "<mn>160</mn></mfrac><mo>=</mo><mo>−</mo><mfrac><mn>1</mn><mn>2</mn></mfrac></math>, so θ = 120°.</p>");
    QTest::newRow("a working that reaches the other's key")
        << triangle << "120°" << working << cosine << minusHalf << true << QStringList();
    QTest::newRow("the working of another angle")
        << "<p>The sides of a triangle are 4 cm, 5 cm and 6 cm. Find the cosine of its largest angle.</p>"
        << "<math><mfrac><mn>1</mn><mn>8</mn></mfrac></math>"
        << "<p><math><mfrac><mrow><mn>16</mn><mo>+</mo><mn>25</mn><mo>−</mo><mn>36</mn></mrow><mrow><mn>40</mn>"
           "</mrow></mfrac><mo>=</mo><mfrac><mn>1</mn><mn>8</mn></mfrac></math>, so the angle is about 82.8°.</p>"
        << cosine << minusHalf << false << QStringList();
    // A power of ten is part of its number: 2.5 × 10⁷ is not 2.5 and 10.
    QTest::newRow("a power of ten")
        << "<p>A wire of cross-sectional area 2.0 × 10<sup>−6</sup> m<sup>2</sup> carries a load of 50 N. The "
           "tensile stress in it is</p>"
        << "2.5 × 10<sup>7</sup> N m<sup>−2</sup>"
        << "<p>Stress = 50 ÷ 2.0 × 10<sup>−6</sup> = 2.5 × 10<sup>7</sup> N m<sup>−2</sup>.</p>"
        << "<p>The acceleration due to gravity at the Earth's surface is 10 m s<sup>−2</sup>. What is it at a height "
           "equal to the Earth's radius?</p>"
        << "2.5 m s<sup>−2</sup>" << false << QStringList();
}

void TestShippedContent::keysAnsweringAnotherAreFound()
{
    QFETCH(QString, stemA);
    QFETCH(QString, keyA);
    QFETCH(QString, explanationA);
    QFETCH(QString, stemB);
    QFETCH(QString, keyB);
    QFETCH(bool, answered);
    QFETCH(QStringList, paper);
    const Told a = makeTold(1, QStringLiteral("a.json"), QStringLiteral("Biology"), stemA, keyA, {}, explanationA);
    const Told b = makeTold(2, QStringLiteral("a.json"), QStringLiteral("Biology"), stemB, keyB);
    QCOMPARE(answersAnother(a, b, wordsOfPaper(a, b, paper)).has_value(), answered);
}

void TestShippedContent::oneKeyForMostOfASetIsFound_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<bool>("found");

    QTest::newRow("five falling tunes of six")
        << QStringList { "a falling tune", "a rising tune", "a falling tune", "a falling tune on the tag",
                         "a falling tune", "a falling tune" }
        << true;
    QTest::newRow("half of them") << QStringList { "a falling tune",           "a rising tune",  "a falling tune",
                                                   "a rising tune on the tag", "a falling tune", "a fall-rise tune" }
                                  << false;
    QTest::newRow("a key held by the others")
        << QStringList { "a rising tune", "a rising tune on the tag", "a rising tune", "a falling tune" } << true;
    QTest::newRow("each its own") << QStringList { "accommodate", "embarrass", "necessary", "occurrence" } << false;
}

void TestShippedContent::oneKeyForMostOfASetIsFound()
{
    QFETCH(QStringList, keys);
    QFETCH(bool, found);
    QCOMPARE(keyOfMost(keys).has_value(), found);
}

void TestShippedContent::meaningsToldAreFound_data()
{
    QTest::addColumn<QString>("stem");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QStringList>("paper"); // the other stems of the course
    QTest::addColumn<bool>("told");

    // The hero's name is in many stems: it names no stem's matter.
    const QStringList paper = {
        "<p>Mr Bennet tells Elizabeth that</p>",  "<p>Elizabeth first meets Darcy at</p>",
        "<p>Elizabeth refuses Darcy because</p>", "<p>Elizabeth learns the truth about Wickham from</p>",
        "<p>Elizabeth visits Pemberley with</p>", "<p>Elizabeth's sister Jane falls ill at</p>",
        "<p>Elizabeth walks three miles to</p>",  "<p>Elizabeth reads the letter from</p>",
        "<p>Elizabeth tours Derbyshire with</p>"
    };
    const QString father = QStringLiteral("<p>Mr Bennet is best described as</p>");
    const QString witty = QStringLiteral("witty but neglectful of his duties as a father");
    QTest::newRow("a character's label") << father << witty << "<p>Mr Bennet: witty but neglectful.</p>" << paper
                                         << true;
    QTest::newRow("what the character does")
        << father << witty
        << "<p>Mr Bennet: mocks his wife and his younger daughters from his library, and lets Lydia go to "
           "Brighton.</p>"
        << paper << false;
    QTest::newRow("the words in another character's sentence")
        << father << witty << "<p>Elizabeth: lively, witty, quick to judge. Mrs Bennet: foolish and anxious.</p>"
        << paper << false;
    QTest::newRow("a key of one word") << "<p>The repeated image of blood in the play is chiefly associated with</p>"
                                       << "guilt"
                                       << "<ul><li><b>Guilt:</b> blood that will not wash away.</li></ul>" << paper
                                       << true;
    QTest::newRow("the hero's name with the key's words")
        << "<p>Elizabeth's visit to Pemberley chiefly shows</p>"
        << "her growing respect for Darcy's character"
        << "<p>Elizabeth: her respect for Darcy grows as she learns his character.</p>" << paper << false;
}

void TestShippedContent::meaningsToldAreFound()
{
    QFETCH(QString, stem);
    QFETCH(QString, key);
    QFETCH(QString, note);
    QFETCH(QStringList, paper);
    QFETCH(bool, told);
    QStringList stems = paper;
    stems << stem;
    const Asked asked = makeAsked(101, 7, stem, key);
    QCOMPARE(meaningTold(asked, readNote(7, note), matterOf(stems)).has_value(), told);
}

void TestShippedContent::nearDuplicatesAreFound_data()
{
    QTest::addColumn<QString>("stemA");
    QTest::addColumn<QStringList>("optionsA");
    QTest::addColumn<int>("keyA");
    QTest::addColumn<QString>("stemB");
    QTest::addColumn<QStringList>("optionsB");
    QTest::addColumn<int>("keyB");
    QTest::addColumn<bool>("duplicate");

    const QStringList volumes = { "10 cm<sup>3</sup>", "20 cm<sup>3</sup>", "30 cm<sup>3</sup>", "40 cm<sup>3</sup>" };
    QTest::newRow("one item with other volumes")
        << "<p>20 cm<sup>3</sup> of carbon(II) oxide is burnt completely in oxygen: 2CO(g) + O<sub>2</sub>(g) → "
           "2CO<sub>2</sub>(g). What volume of oxygen is used, all volumes measured at the same temperature and "
           "pressure?</p>"
        << volumes << 0
        << "<p>2CO(g) + O<sub>2</sub>(g) → 2CO<sub>2</sub>(g). What volume of oxygen is needed to burn 30 "
           "cm<sup>3</sup> of carbon(II) oxide completely, all volumes measured at the same temperature and "
           "pressure?</p>"
        << QStringList { "15 cm<sup>3</sup>", "30 cm<sup>3</sup>", "60 cm<sup>3</sup>", "45 cm<sup>3</sup>" } << 0
        << true;
    QTest::newRow("one frame, another triangle")
        << "<p>A man walks 6 km due east and then 8 km due north. How far is he from his starting point?</p>"
        << QStringList { "14 km", "10 km", "2 km", "48 km" } << 1
        << "<p>A man walks 5 km due north and then 12 km due east. How far is he from his starting point?</p>"
        << QStringList { "17 km", "7 km", "13 km", "8.5 km" } << 2 << false;
    QTest::newRow("the same stem and key")
        << "<p>Which of these is a noble gas?</p>" << QStringList { "argon", "nitrogen", "oxygen", "chlorine" } << 0
        << "<p>Which of these is a noble gas?</p>" << QStringList { "neon", "argon", "oxygen", "hydrogen" } << 1
        << true;
}

void TestShippedContent::nearDuplicatesAreFound()
{
    QFETCH(QString, stemA);
    QFETCH(QStringList, optionsA);
    QFETCH(int, keyA);
    QFETCH(QString, stemB);
    QFETCH(QStringList, optionsB);
    QFETCH(int, keyB);
    QFETCH(bool, duplicate);
    const Stem a = makeStem(1, QStringLiteral("a.json"), QStringLiteral("Chemistry"), stemA, optionsA, keyA);
    const Stem b = makeStem(2, QStringLiteral("a.json"), QStringLiteral("Chemistry"), stemB, optionsB, keyB);
    QCOMPARE(nearDuplicate(a, b).has_value(), duplicate);
}

void TestShippedContent::longestOptionIsMeasuredAsShown_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("longest");  // -1: no option is strictly the longest
    QTest::addColumn<int>("shortest"); // -1: no option is strictly the shortest
    QTest::addColumn<QString>("unknownEntity");

    QTest::newRow("plain") << QStringList { "rent", "wages", "interest", "profit" } << 2 << 0 << QString();
    // Markup is not read: the bold key is shorter than the plain distractor.
    QTest::newRow("tags") << QStringList { "<b><i>profit</i></b>", "rent", "interest", "wages" } << 2 << 1 << QString();
    QTest::newRow("mathml") << QStringList { "<math><mi>x</mi><mo>=</mo><mn>2</mn></math>", "x = 20", "x", "2" } << 1
                            << -1 << QString();
    // An entity is one character.
    QTest::newRow("entities") << QStringList { "a &lt; b &amp;&amp; c", "a < bb && c", "&#8358;100", "&#x20A6;1,000" }
                              << 1 << 2 << QString();
    // Runs of white space, non-breaking spaces included, count once; edges not at all.
    QTest::newRow("white space") << QStringList { "  a\n\t  lot  ", "a&nbsp;&nbsp;lots", "few", "none" } << 1 << 2
                                 << QString();
    // A character outside the basic plane counts once.
    QTest::newRow("wide character") << QStringList { QString::fromUtf8("\xF0\x9D\x91\xA5\xF0\x9D\x91\xA6"), "xyz", "xy",
                                                     "x" }
                                    << 1 << 3 << QString();
    QTest::newRow("shared longest") << QStringList { "cost", "rent", "tax", "fee" } << -1 << -1 << QString();
    QTest::newRow("empty fifth option") << QStringList { "cost", "rents", "tax", "fee", "" } << 1 << -1 << QString();
    // An entity that cannot be decoded is named, not silently counted as text.
    QTest::newRow("unknown entity") << QStringList { "half", "&frac12;", "one", "two" } << 1 << -1
                                    << QStringLiteral("&frac12;");
}

void TestShippedContent::longestOptionIsMeasuredAsShown()
{
    QFETCH(QStringList, options);
    QFETCH(int, longest);
    QFETCH(int, shortest);
    QFETCH(QString, unknownEntity);
    QString unknown;
    QCOMPARE(strictlyLongest(options, &unknown), qsizetype(longest));
    QCOMPARE(unknown, unknownEntity);
    QCOMPARE(strictlyLongest(options, nullptr, true), qsizetype(shortest));
}

BP_TEST_GUILESS_MAIN(TestShippedContent)
#include "test_shipped_content.moc"
