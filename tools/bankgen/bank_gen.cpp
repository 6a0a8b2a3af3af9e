/*
 * Writes a synthetic question bank: one folder per exam content with JSON files for its courses,
 * papers, questions, topics and classes, PNG pictures beside them, and one catalogue over all
 * folders. generate() checks the options, then goes through exam contents, subjects and papers in
 * nested loops, builds the JSON in memory and passes each file to write(). The ids run on across
 * the loops, and one seeded generator supplies all random choices, so the order of the draws
 * shapes the content. A failed write is noted in _errors and does not stop the run.
 */
#include "bank_gen.h"

#include "model/json/json_fields.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>

namespace {

// Used in this order as course names; a subject past the twelfth is called by its number, such as
// Subject 13.
const QStringList kSubjects = {
    QStringLiteral("Mathematics"), QStringLiteral("English"),    QStringLiteral("Physics"),
    QStringLiteral("Chemistry"),   QStringLiteral("Biology"),    QStringLiteral("Economics"),
    QStringLiteral("Government"),  QStringLiteral("Geography"),  QStringLiteral("Literature"),
    QStringLiteral("Commerce"),    QStringLiteral("Accounting"), QStringLiteral("Agriculture"),
};

const QStringList kWords = {
    QStringLiteral("river"),   QStringLiteral("market"),   QStringLiteral("energy"),   QStringLiteral("value"),
    QStringLiteral("surface"), QStringLiteral("reaction"), QStringLiteral("council"),  QStringLiteral("harvest"),
    QStringLiteral("angle"),   QStringLiteral("current"),  QStringLiteral("province"), QStringLiteral("solution"),
    QStringLiteral("measure"), QStringLiteral("pressure"), QStringLiteral("trader"),   QStringLiteral("village"),
    QStringLiteral("balance"), QStringLiteral("factor"),   QStringLiteral("signal"),   QStringLiteral("season"),
    QStringLiteral("record"),  QStringLiteral("pattern"),  QStringLiteral("motion"),   QStringLiteral("channel"),
};

// Indexed by the drawn answer. E may be drawn only for a question that has option_e.
const char kLetters[] = { 'A', 'B', 'C', 'D', 'E' };

// Makes filler sentences from kWords. It keeps a reference to the generator, which must outlive
// it, and each sentence moves that shared sequence on.
class Words
{
public:
    explicit Words(QRandomGenerator &random)
        : _random(random)
    {
    }
    QString sentence(int minWords, int maxWords)
    {
        // bounded() leaves out its upper limit, so the 1 is added to make maxWords reachable: for
        // 8 and 24 it draws 0 to 16, which gives 8 to 24 words.
        const int count = minWords + int(_random.bounded(maxWords - minWords + 1));
        QStringList words;
        for (int i = 0; i < count; ++i)
            words << kWords.at(int(_random.bounded(int(kWords.size()))));
        QString text = words.join(QLatin1Char(' '));
        // Needs at least one word, as an empty text has no first character. The smallest minWords
        // passed in is 1.
        text[0] = text[0].toUpper();
        return text;
    }

private:
    QRandomGenerator &_random;
};

// A plain background of random hue with a dark block over the middle half: at 64 by 48 the block
// covers x 16 to 47 and y 12 to 35. It takes one draw from the generator.
QByteArray png(QRandomGenerator &random, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(int(random.bounded(360)), 90, 230));
    for (int y = height / 4; y < height * 3 / 4; ++y)
        for (int x = width / 4; x < width * 3 / 4; ++x)
            image.setPixel(x, y, qRgb(40, 40, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray text(const Json &json)
{
    return QByteArray::fromStdString(json.dump(2)) + '\n';
}

std::string str(const QString &value)
{
    return value.toStdString();
}

} // namespace

BankGen::BankGen(Options options)
    : _options(std::move(options))
{
}

bool BankGen::write(const QString &path, const QByteArray &bytes)
{
    // mkpath also succeeds when the folder is already there, so the questions and images folders
    // come into being with their first file.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        _errors << QStringLiteral("%1: folder cannot be created").arg(path);
        return false;
    }
    QFile file(path);
    // A short write counts as a failure, and flush() is part of the test because buffered bytes
    // can still fail on their way to the disk.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush()) {
        _errors << QStringLiteral("%1: cannot be written").arg(path);
        return false;
    }
    ++_filesWritten;
    return true;
}

bool BankGen::generate()
{
    // Start afresh, so that a second call does not add to the counts and errors of the first.
    _errors.clear();
    _questionsWritten = 0;
    _filesWritten = 0;
    const Options &o = _options;
    if (o.output.isEmpty())
        _errors << QStringLiteral("no output folder");
    if (o.examContents < 1 || o.subjects < 1 || o.papers < 1 || o.topics < 1 || o.firstExamContentId < 1)
        _errors << QStringLiteral("exam contents, subjects, papers, topics and the first id must be at least 1");
    // The first factor is widened so that the product is worked out in 64 bits.
    const qint64 paperCount = qint64(o.examContents) * o.subjects * o.papers;
    // Each paper needs at least one question. The sections and the figure in question 1 rely on
    // that.
    if (o.questions < paperCount)
        _errors << QStringLiteral("%1 questions cannot fill %2 papers").arg(o.questions).arg(paperCount);
    // True when the ids from firstExamContentId up overlap 1 to 5. A first id of 5 is refused
    // whatever the count, a first id of 6 is accepted.
    if (o.firstExamContentId <= 5 && o.firstExamContentId + o.examContents > 1)
        _errors << QStringLiteral("exam content ids 1 to 5 belong to the shipped content");
    // The checks are gathered first, so a caller sees every problem at once. Nothing has been
    // deleted or written by then, and paperCount is at least 1 for the divisions below.
    if (!_errors.isEmpty())
        return false;

    // Adding, dropping or moving a draw changes everything drawn after it, even with the same
    // seed.
    QRandomGenerator random(o.seed);
    Words words(random);
    // These counters are not reset inside the loops, so an id is not used twice for the same kind
    // of record across the exam contents. Classes take two ids per exam content: 9001 and 9002,
    // then 9003 and 9004.
    qint64 nextCourseId = 10001;
    qint64 nextSessionId = 1000001;
    qint64 nextTopicId = 500001;
    qint64 nextQuestionId = 100000001;
    qint64 nextClassId = 9001;
    qint64 nextLinkId = 1;
    qint64 paperIndex = 0;
    Json catalogue = Json::array();

    for (int e = 0; e < o.examContents; ++e) {
        const qint64 examContentId = o.firstExamContentId + e;
        const QString folder = QStringLiteral("%1/%2").arg(o.output).arg(examContentId);
        // Clears what an earlier run left for this id, since a smaller bank would otherwise keep
        // stale papers beside the new ones. Folders of ids outside this run are not touched.
        QDir(folder).removeRecursively();
        const QString questionsDir = folder + QStringLiteral("/questions/");
        const QString imagesDir = folder + QStringLiteral("/images/");

        Json classes = Json::array();
        Json topicClasses = Json::array();
        const qint64 coreClass = nextClassId++;
        const qint64 extraClass = nextClassId++;
        classes.push_back(
            { { "id", coreClass }, { "title", "Core topics" }, { "description", "Topics every candidate meets." } });
        classes.push_back({ { "id", extraClass }, { "title", "Further topics" } });
        Json courseStatuses = Json::array();

        for (int s = 0; s < o.subjects; ++s) {
            const qint64 courseId = nextCourseId++;
            const QString code = s < kSubjects.size() ? kSubjects.at(s) : QStringLiteral("Subject %1").arg(s + 1);

            std::vector<qint64> topicIds;
            for (int t = 0; t < o.topics; ++t)
                topicIds.push_back(nextTopicId++);
            // One list per topic, at the same index as topicIds. The papers loop fills the lists
            // and the topics loop reads them, so the topics have to be built after the papers.
            std::vector<Json> topicQuestionIds(topicIds.size(), Json::array());

            Json sessions = Json::array();
            // paperIndex counts papers over the whole bank, while p starts again for each subject.
            for (int p = 0; p < o.papers; ++p, ++paperIndex) {
                const qint64 sessionId = nextSessionId++;
                // An even share, with the remainder going one each to the first papers: 10
                // questions over 4 papers give 3, 3, 2 and 2. The shares add up to exactly
                // o.questions.
                const qint64 n = o.questions / paperCount + (paperIndex < o.questions % paperCount ? 1 : 0);

                Json passages = Json::array();
                Json instructions = Json::array();
                // A passage covers the first five of every twenty questions, cut off at the end of
                // the paper: with 23 questions, 1 to 5 and 21 to 23.
                for (qint64 from = 1; from <= n; from += 20) {
                    const qint64 to = std::min(from + 4, n);
                    passages.push_back(
                        { { "id", sessionId * 100 + from },
                          { "from_", from },
                          { "to_", to },
                          { "course_id", courseId },
                          { "course_session_id", sessionId },
                          { "passage",
                            str(QStringLiteral("<p>Read the passage and answer questions %1 to %2.</p><p>%3. %4.</p>")
                                    .arg(from)
                                    .arg(to)
                                    .arg(words.sentence(20, 40), words.sentence(20, 40))) } });
                }
                // The first section holds up to ten questions and a second one takes the rest: 23
                // questions split into 1 to 10 and 11 to 23, while a paper of 10 or fewer has one
                // section.
                const qint64 firstSection = std::min<qint64>(n, 10);
                instructions.push_back(
                    { { "id", sessionId * 10 + 1 },
                      { "from_", 1 },
                      { "to_", firstSection },
                      { "course_id", courseId },
                      { "course_session_id", sessionId },
                      { "instruction", "<p>Choose the option that best completes each statement.</p>" } });
                if (n > firstSection)
                    instructions.push_back({ { "id", sessionId * 10 + 2 },
                                             { "from_", firstSection + 1 },
                                             { "to_", n },
                                             { "course_id", courseId },
                                             { "course_session_id", sessionId },
                                             { "instruction", "<p>Answer every question in this section.</p>" } });

                Json questions = Json::array();
                for (qint64 no = 1; no <= n; ++no) {
                    const qint64 questionId = nextQuestionId++;
                    // Topics are drawn freely, so in a small bank a topic may end up without
                    // questions; its list is then empty and its count 0.
                    const int topic = int(random.bounded(int(topicIds.size())));
                    // About one question in ten gets a fifth option.
                    const bool fiveOptions = random.bounded(10) == 0;
                    QString stem = QStringLiteral("<p>%1: %2?</p>").arg(no).arg(words.sentence(8, 24));
                    if (no == 1)
                        stem += QStringLiteral("<p><img src=\"figure.png\" alt=\"figure.png\"></p>");
                    Json question = { { "id", questionId },
                                      { "course_session_id", sessionId },
                                      { "topic_id", topicIds[topic] },
                                      { "question", str(stem) },
                                      { "question_no", no } };
                    for (const char *key : { "option_a", "option_b", "option_c", "option_d" })
                        question[key] = str(words.sentence(1, 5));
                    if (fiveOptions)
                        question["option_e"] = str(words.sentence(1, 5));
                    // The range follows the number of options, so the answer names an option the
                    // question has.
                    question["answer"] = std::string(1, kLetters[random.bounded(fiveOptions ? 5 : 4)]);
                    // About half the questions get an explanation; for the others the key is still
                    // there, with an empty text.
                    question["answer_meta"] = random.bounded(2)
                        ? str(QStringLiteral("<p>%1.</p>").arg(words.sentence(6, 18)))
                        : std::string();
                    questions.push_back(std::move(question));
                    // The topic lists the question together with its paper, as one topic draws
                    // questions from several papers of the course.
                    topicQuestionIds[topic].push_back({ { "id", questionId }, { "course_session_id", sessionId } });
                }
                // The result is not looked at here: write() has noted any failure, and generate()
                // reports it at the end.
                write(QStringLiteral("%1course_session_%2_questions.json").arg(questionsDir).arg(sessionId),
                      text(questions));
                // The name on disk carries the paper's id, as the papers of an exam content share
                // one images folder and each first question calls its picture figure.png.
                write(QStringLiteral("%1session%2_figure.png").arg(imagesDir).arg(sessionId), png(random, 64, 48));
                _questionsWritten += n;

                sessions.push_back({ { "id", sessionId },
                                     { "course_id", courseId },
                                     { "session", str(QString::number(2000 + p)) },
                                     { "questions_count", n },
                                     { "theory_questions_count", 0 },
                                     { "general_instructions", "Answer all questions." },
                                     { "passages", passages },
                                     { "instructions", instructions } });
            }

            Json topics = Json::array();
            for (size_t t = 0; t < topicIds.size(); ++t) {
                QString note = QStringLiteral("<h3>Topic %1</h3><p>%2.</p>").arg(t + 1).arg(words.sentence(30, 60));
                // Only the first topic of a course has a picture in its note, so the file is
                // written just for that one.
                if (t == 0) {
                    note += QStringLiteral("<p><img src=\"diagram.png\" alt=\"diagram.png\"></p>");
                    write(QStringLiteral("%1topic%2_diagram.png").arg(imagesDir).arg(topicIds[t]), png(random, 96, 64));
                }
                // Both the count and the list come from topicQuestionIds, so they agree. The order
                // starts at 1.
                topics.push_back({ { "id", topicIds[t] },
                                   { "course_id", courseId },
                                   { "title", str(QStringLiteral("%1 topic %2").arg(code).arg(t + 1)) },
                                   { "order", qint64(t + 1) },
                                   { "questions_count", qint64(topicQuestionIds[t].size()) },
                                   { "theory_questions_count", 0 },
                                   { "content", str(note) },
                                   { "question_ids", topicQuestionIds[t] },
                                   { "theory_question_ids", Json::array() } });
                // Topics alternate between the two classes: the first, third and fifth go to the
                // core class, the second and fourth to the further one.
                topicClasses.push_back({ { "id", nextLinkId++ },
                                         { "classification_id", t % 2 ? extraClass : coreClass },
                                         { "topic_id", topicIds[t] } });
            }

            const Json course = { { "id", courseId },
                                  { "exam_content_id", examContentId },
                                  { "course_code", str(code) },
                                  { "course_title", str(code) },
                                  { "description", str(QStringLiteral("Synthetic %1 papers").arg(code)) },
                                  { "topics_count", qint64(topicIds.size()) },
                                  { "sessions_count", qint64(o.papers) },
                                  { "version", 1 } };
            write(QStringLiteral("%1course_%2.json").arg(questionsDir).arg(courseId), text(course));
            write(QStringLiteral("%1course_%2_sessions.json").arg(questionsDir).arg(courseId), text(sessions));
            write(QStringLiteral("%1course_%2_topics.json").arg(questionsDir).arg(courseId), text(topics));
            // The catalogue's entry for the course repeats its id, code and counts and adds the
            // download state, which starts as not downloaded with installed version 0.
            courseStatuses.push_back({ { "id", courseId },
                                       { "exam_content_id", examContentId },
                                       { "course_code", str(code) },
                                       { "downloaded", false },
                                       { "topics_count", qint64(topicIds.size()) },
                                       { "sessions_count", qint64(o.papers) },
                                       { "version", 1 },
                                       { "installed_version", 0 },
                                       { "isArchived", false } });
        }
        // Written once the subjects are done, because topicClasses collects the links of all
        // courses in the exam content.
        write(QStringLiteral("%1classes_%2.json").arg(questionsDir).arg(examContentId), text(classes));
        write(QStringLiteral("%1topic_classes_%2.json").arg(questionsDir).arg(examContentId), text(topicClasses));

        // Each exam content becomes a package of its own with ids and names derived from its id: 6
        // gives package 1006, synthetic-6 and SYN6. The explicit Json::array keeps exam_contents a
        // list although it holds a single object.
        catalogue.push_back(
            { { "id", 1000 + examContentId },
              { "name", str(QStringLiteral("synthetic-%1").arg(examContentId)) },
              { "logo", nullptr },
              { "identifier", "S" },
              { "exam_contents",
                Json::array({ { { "id", examContentId },
                                { "exam_name", str(QStringLiteral("SYN%1").arg(examContentId)) },
                                { "fullname", str(QStringLiteral("Synthetic exam content %1").arg(examContentId)) },
                                { "courses", courseStatuses },
                                { "downloadStatus", "none" } } }) },
              { "has_theory", false },
              { "display_name", str(QStringLiteral("Synthetic bank %1").arg(examContentId)) },
              { "syllabus_url", "" },
              { "topic_mapped", true },
              { "year_version", "2024" },
              { "related_packages", Json::array() } });
    }
    // Comes last, as the catalogue gains an entry at the end of each pass over an exam content.
    write(o.output + QStringLiteral("/all_packages.json"), text(catalogue));
    // False when any file failed, though the files that could be written stay on disk.
    return _errors.isEmpty();
}
