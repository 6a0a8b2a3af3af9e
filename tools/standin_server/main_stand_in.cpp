/*
 * Answers the application's main-server requests from sample data held in memory. The constructor
 * seeds that data and then listens for the socket server's announcement of a request; replyFor
 * works out the answer, handing forum paths to forum, and the result is scripted for the path
 * before the server sends it. Registrations, threads, replies, votes and uploaded challenge
 * results change the held data, so the order of requests matters to later answers. Times come from
 * a replaceable clock, and most sample dates are set relative to it.
 */
#include "main_stand_in.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <tuple>

namespace {

using Json = MainStandIn::Json;

// The status is separate from the body's success field: a refusal can still go out with 200, as
// the centre-details answer does, so callers must pass a status when they want another one.
StandInServer::Reply jsonReply(const Json &body, int status = 200)
{
    return StandInServer::Reply::json(QByteArray::fromStdString(body.dump()), status);
}

// Also the answer for a known path asked with the wrong method; there is no separate reply for
// that case.
StandInServer::Reply notFound()
{
    return jsonReply(Json { { "success", false }, { "message", "Not Found" } }, 404);
}

// JSON text has to be UTF-8, which is what toStdString produces. Going through this helper keeps
// names with accents intact.
std::string text(const QString &value)
{
    return value.toStdString();
}

// A request field as text; empty when absent or not text.
QString field(const Json &body, const char *key)
{
    // find is used because the body is const, and reading a missing key of a const object with
    // square brackets is not allowed by the JSON library. Callers can test for empty text without
    // caring whether the field was missing or of another type.
    const auto it = body.find(key);
    return it != body.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// A square logo of one colour with a white letter.
QByteArray logoPng(int index)
{
    static const QColor colours[] = { QColor(0x1E, 0x88, 0xE5), QColor(0x43, 0xA0, 0x47), QColor(0xF4, 0x51, 0x1E) };
    QImage image(140, 140, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the whole area must be filled before anything is
    // drawn on it.
    image.fill(colours[index % 3]);
    QPainter painter(&image);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(72);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QString(QChar(u'A' + index)));
    // Ends the drawing before the image is encoded, so that the painter no longer holds it when
    // save reads the pixels.
    painter.end();
    QByteArray bytes;
    // The buffer writes into bytes through the pointer, so bytes holds the finished PNG once save
    // returns.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A paper of the built-in sample content (exam content 1) as an event names it.
Json eventPaper(qint64 id, qint64 sessionId, const char *session, qint64 courseId, const char *code, const char *title,
                qint64 questions, Json topics)
{
    Json course = Json::object();
    course["id"] = courseId;
    course["course_code"] = code;
    course["course_title"] = title;
    course["exam_content_id"] = 1;
    Json paper = Json::object();
    paper["id"] = id;
    paper["course_session_id"] = sessionId;
    paper["num_of_questions"] = questions;
    paper["topics"] = std::move(topics);
    paper["course_session"] =
        Json { { "id", sessionId }, { "course_id", courseId }, { "session", session }, { "course", course } };
    return paper;
}

// The teachers' events of the samples, by their code (codes are matched as typed).
std::optional<Json> teacherEvent(const QString &code)
{
    Json event = Json::object();
    if (code == QLatin1String("ENG-TEST-1")) {
        event["id"] = 7001;
        event["code"] = "ENG-TEST-1";
        event["title"] = "Mr. Bello's English Test";
        event["status"] = "active";
        event["num_of_subjects"] = 1;
        event["duration"] = 30;
        event["show_result"] = false;
        // Both events list more papers than num_of_subjects: two papers for one subject here,
        // three for two in the other. The first paper carries a list of topics as text while the
        // second has null, so a client meets both forms.
        event["event_courses"] = Json::array(
            { eventPaper(71, 101, "2019", 1, "English", "Use of English", 20, Json::array({ "1001", "1002" })),
              eventPaper(72, 201, "2019", 2, "Mathematics", "Mathematics", 20, nullptr) });
    } else if (code == QLatin1String("MOCK-2")) {
        event["id"] = 7002;
        event["code"] = "MOCK-2";
        event["title"] = "Class Mock: English and Mathematics";
        event["status"] = "active";
        event["num_of_subjects"] = 2;
        event["duration"] = 45;
        event["show_result"] = true;
        event["event_courses"] =
            Json::array({ eventPaper(73, 102, "2020", 1, "English", "Use of English", 25, nullptr),
                          eventPaper(74, 202, "2020", 2, "Mathematics", "Mathematics", 25, nullptr),
                          eventPaper(75, 302, "2020", 3, "Physics", "Physics", 25, nullptr) });
    } else {
        return std::nullopt;
    }
    // Set after the branches because both events share it; an unknown code has already returned.
    event["exam_content_id"] = 1;
    return event;
}

// The sum of an entry's subject percentages, each score x 100 / questions (the order of a
// leaderboard: best first).
double entryPercent(const Json &entry)
{
    double sum = 0;
    for (const Json &subject : entry["exam_courses"]) {
        const qint64 questions = subject["num_of_questions"].get<qint64>();
        // A subject with no questions is divided by 1, which avoids a division by zero. With a
        // score of 0 it then adds nothing to the sum.
        sum += double(subject["score"].get<qint64>()) * 100.0 / double(questions > 0 ? questions : 1);
    }
    return sum;
}

// One leaderboard entry in the main server's form. username and name may be null (left out).
Json leaderboardEntry(const Json &username, const Json &name, qint64 eventId, qint64 duration,
                      const std::string &examNo, Json subjects)
{
    Json entry = Json::object();
    if (!username.is_null())
        entry["username"] = username;
    if (!name.is_null())
        entry["name"] = name;
    // The totals must be added up before the subjects are moved into the entry further down. For
    // the seeded live entry they are 34+30+28+25 = 117 points out of 40+44+40+40 = 164 questions.
    // entryPercent ignores these totals and works from the subjects.
    qint64 score = 0, questions = 0;
    for (const Json &subject : subjects) {
        score += subject["score"].get<qint64>();
        questions += subject["num_of_questions"].get<qint64>();
    }
    entry["duration"] = duration;
    entry["exam_content_id"] = 1;
    entry["exam_no"] = examNo;
    entry["event_id"] = eventId;
    entry["score"] = score;
    entry["num_of_questions"] = questions;
    entry["exam_courses"] = std::move(subjects);
    return entry;
}

// One subject of an entry: the paper (with its course) as the event names it.
Json entrySubject(qint64 id, qint64 examId, const Json &courseSession, qint64 questions, qint64 score)
{
    return Json { { "id", id },
                  { "exam_id", examId },
                  { "course_session", courseSession },
                  { "num_of_questions", questions },
                  { "score", score } };
}

// The launch configurations of the linked exams of the samples, by reference.
std::optional<Json> examLaunch(const QString &reference)
{
    auto course = [](qint64 courseId, qint64 sessionId, qint64 questions) {
        return Json { { "course_id", courseId },
                      { "course_session_id", sessionId },
                      { "number_of_questions", questions } };
    };
    Json config = Json::object();
    if (reference == QLatin1String("UTME-MOCK-1")) {
        config["courses"] = Json::array({ course(1, 101, 40), course(2, 201, 40) });
        config["id"] = 9001;
        config["reference"] = "UTME-MOCK-1";
        config["exam_content_id"] = 1;
        config["duration_minutes"] = 60;
        config["exam_type"] = "normal";
        config["mode"] = "exam";
        config["shuffle"] = true;
    } else if (reference == QLatin1String("ENGLISH-STUDY")) {
        config["courses"] = Json::array({ course(1, 102, 20) });
        config["id"] = 9002;
        config["reference"] = "ENGLISH-STUDY";
        config["exam_content_id"] = 1;
        // The duration is text here and a number in the other two configurations, so a client has
        // to read both. This one also leaves out exam_type and shuffle.
        config["duration_minutes"] = "30";
        config["mode"] = "study";
    } else if (reference == QLatin1String("NOT-INSTALLED")) {
        // Course 99 with session 9901 is the same pair that the live challenge lists as
        // Literature; here it stands beside the ordinary course 1.
        config["courses"] = Json::array({ course(1, 101, 10), course(99, 9901, 10) });
        config["id"] = 9003;
        config["reference"] = "NOT-INSTALLED";
        config["exam_content_id"] = 1;
        config["duration_minutes"] = 20;
    } else {
        return std::nullopt;
    }
    return config;
}

} // namespace

MainStandIn::MainStandIn(std::function<QDateTime()> now, QObject *parent)
    : QObject(parent)
    , _now(std::move(now))
{
    // The parameter hides the method of the same name and has just been moved from, so the call
    // needs this->. The start time must be set before seedLeaderboards, because challengeEvents
    // reads it.
    _startedAt = this->now();
    seed();
    // Has to follow the line that sets _startedAt, since it takes its papers from challengeEvents.
    // Both seeding steps run before the connection, so the first request already finds complete
    // data.
    seedLeaderboards();
    // The stand-in answers a path with what was scripted for it when the request has been
    // announced: script each request's answer from the data as it is now.
    connect(&_server, &StandInServer::requestReceived, this, [this](const StandInServer::Request &request) {
        const StandInServer::Reply reply = replyFor(request);
        // The script is stored by path alone, without the method. That works because it is
        // replaced at every request: a GET and then a POST on the same posts path each get their
        // own answer.
        _server.on(request.path, reply);
        emit served(QStringLiteral("%1 %2 -> %3 (%4 bytes)")
                        .arg(QString::fromLatin1(request.method), QString::fromUtf8(request.target))
                        .arg(reply.status)
                        .arg(reply.body.size()));
    });
}

bool MainStandIn::start(quint16 port)
{
    return _server.start(port);
}

QUrl MainStandIn::baseUrl() const
{
    return _server.url(QStringLiteral("/"));
}

// Matches the path only, so requests of every method count. The bodies come in the order in which
// the server holds its requests, and a path that was not asked for gives an empty list.
QList<QByteArray> MainStandIn::bodiesFor(const QString &path) const
{
    QList<QByteArray> bodies;
    for (const StandInServer::Request &request : _server.requests()) {
        if (request.path == path)
            bodies.append(request.body);
    }
    return bodies;
}

// The reply wins over the built-in answer for every method on this path, and a second call
// replaces the first. An overridden request does not touch the sample data: with an override on
// the result upload, for example, no leaderboard changes.
void MainStandIn::answerWith(const QString &path, const StandInServer::Reply &reply)
{
    _overrides.insert(path, reply);
}

// An empty function means the system clock in local time. A test can pass its own clock and move
// it forward to see the quick challenge end.
QDateTime MainStandIn::now() const
{
    return _now ? _now() : QDateTime::currentDateTime();
}

// Counts back from the current time, so at 12:00:00 an age of 90 gives 10:30:00 on the same day.
// The text carries no time zone.
QString MainStandIn::stamp(qint64 minutesAgo) const
{
    return now().addSecs(-60 * minutesAgo).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Only for successes: success is fixed to true, so refusals are built by hand where they occur. A
// null data value is kept as an explicit null key.
Json MainStandIn::envelope(Json data, const QString &message) const
{
    Json out = Json::object();
    out["success"] = true;
    out["message"] = text(message);
    out["time"] = text(stamp());
    out["data"] = std::move(data);
    return out;
}

// Puts all items on a single page, whatever their number. With 25 items per_page still says 20,
// while last_page is 1 and to and total are 25.
Json MainStandIn::page(const Json &items, const QString &path) const
{
    // The base URL already ends in a slash, so the leading slash of the path is dropped to avoid a
    // double one.
    const std::string url = text(baseUrl().toString() + path.mid(1));
    const qint64 count = qint64(items.size());
    Json out = Json::object();
    out["current_page"] = 1;
    out["data"] = items;
    out["first_page_url"] = url + "?page=1";
    // An empty list has no first or last position, so from and to become null while total is 0.
    out["from"] = count > 0 ? Json(1) : Json(nullptr);
    out["last_page"] = 1;
    out["last_page_url"] = url + "?page=1";
    out["next_page_url"] = nullptr;
    out["path"] = url;
    out["per_page"] = 20;
    out["prev_page_url"] = nullptr;
    out["to"] = count > 0 ? Json(count) : Json(nullptr);
    out["total"] = count;
    return out;
}

// Finds a name for every id, so that threads and replies can be shown whoever wrote them.
// Registered users come first, then the three samples, then a made-up name: id 500 becomes
// "Student 500" with the username "student500".
Json MainStandIn::author(qint64 id) const
{
    static const QHash<qint64, std::tuple<const char *, const char *, const char *>> samples {
        { 301, { "Adaeze Okafor", "adaeze_o", "08031110001" } },
        { 302, { "Tunde Bakare", "tunde.b", "08031110002" } },
        { 303, { "Halima Sani", "halima_s", "08031110003" } },
    };
    if (const auto registered = _users.constFind(id); registered != _users.constEnd())
        return *registered;
    Json user = Json::object();
    user["id"] = id;
    const auto sample = samples.constFind(id);
    if (sample != samples.constEnd()) {
        user["name"] = std::get<0>(*sample);
        user["username"] = std::get<1>(*sample);
        user["phone"] = std::get<2>(*sample);
    } else {
        user["name"] = "Student " + std::to_string(id);
        user["username"] = "student" + std::to_string(id);
        user["phone"] = "";
    }
    return user;
}

// Runs once from the constructor. Ages are given in minutes and turned into fixed timestamps here,
// so 60 * 24 * 9 means nine days before the object was created; later clock changes do not move
// them.
void MainStandIn::seed()
{
    auto announcement = [this](qint64 id, const char *title, const char *message, Json actions, qint64 minutesAgo) {
        Json item = Json::object();
        item["id"] = id;
        item["title"] = title;
        item["message"] = message;
        item["thumbnail"] = nullptr;
        // The payload is JSON inside JSON text, twice over. The actions are dumped to text, that
        // text becomes the "actions" member of an object, and the object is dumped again. A client
        // therefore has to parse payload first and then its actions member. Without actions the
        // payload is null.
        item["payload"] = actions.is_null() ? Json(nullptr) : Json(Json { { "actions", actions.dump() } }.dump());
        item["viewed_at"] = nullptr;
        item["created_at"] = text(stamp(minutesAgo));
        _announcements.push_back(std::move(item));
    };
    // Announcements are added oldest first with rising ids. replyFor does not sort, it only
    // reverses the list, so a new sample belongs at the end to appear as the newest.
    announcement(1, "Welcome to the class of 2027",
                 "<p>Thank you for studying with us. Sit a <b>timed practice exam</b> every week to see how far you "
                 "have come.</p>",
                 nullptr, 60 * 24 * 9);
    announcement(2, "Ask the forum",
                 "<p>Stuck on a question? Other students are discussing past questions in the forum right now.</p>",
                 Json { { "forum", Json::object() } }, 60 * 24 * 5);
    // Carries two actions at once. The start and end of the report are fixed text and do not
    // follow the clock, unlike created_at.
    announcement(3, "Your weekly progress report",
                 "<p>See which subjects improved this week and where to practise next.</p>",
                 Json { { "progress_report", { { "start", "2026-12-07" }, { "end", "2026-12-13" } } },
                        { "performance_analysis", Json::object() } },
                 60 * 24 * 2);
    announcement(
        4, "Registration guide",
        "<p>Read the <a href=\"https://www.example.org/utme-guide\">registration guide</a> before the portal "
        "opens.</p>",
        Json { { "link", { { "label", "Open the guide" }, { "url", "https://www.example.org/utme-guide" } } } }, 90);

    // A thread without an author gets null for both userable_id and userable_type; withAuthor then
    // reports a null author.
    auto thread = [this](qint64 id, std::optional<qint64> authorId, const char *title, const char *content,
                         qint64 favourites, qint64 minutesAgo) {
        Json item = Json::object();
        item["id"] = id;
        item["forum_category_id"] = 1;
        item["userable_id"] = authorId ? Json(*authorId) : Json(nullptr);
        item["userable_type"] = authorId ? Json("app-user") : Json(nullptr);
        item["title"] = title;
        item["content"] = content;
        // Only a placeholder: the loop after the posts are seeded puts in the real number.
        item["posts_count"] = 0;
        item["favourites_count"] = favourites;
        item["exam_content_id"] = 1;
        item["created_at"] = text(stamp(minutesAgo));
        item["updated_at"] = text(stamp(minutesAgo));
        _threads.push_back(std::move(item));
    };
    // Threads are also added oldest first (six days, three days, twenty hours), because the forum
    // list is made by walking the array backwards.
    thread(1, 301, "How many hours a day do you study?",
           "I manage about three hours after school. Is that enough for the UTME, or should I add weekend mock exams?",
           4, 60 * 24 * 6);
    thread(authorlessThread, std::nullopt, "Tips for the English comprehension passages",
           "Read the questions first, then the passage. Underline the lines each question points to, and watch out for "
           "options that are true but do not answer the question asked.",
           2, 60 * 24 * 3);
    thread(
        threadWithReplies, 302, "Physics: projectile motion past questions",
        "Which past questions on projectile motion did you find hardest? I keep mixing up the time of flight and the "
        "time to the highest point.",
        7, 60 * 20);

    // thread_id is what ties a reply to its thread; nothing here checks that such a thread exists.
    auto post = [this](qint64 id, qint64 threadId, std::optional<qint64> authorId, const char *content, qint64 likes,
                       qint64 dislikes, qint64 minutesAgo) {
        Json item = Json::object();
        item["id"] = id;
        item["thread_id"] = threadId;
        item["userable_id"] = authorId ? Json(*authorId) : Json(nullptr);
        item["userable_type"] = authorId ? Json("app-user") : Json(nullptr);
        item["content"] = content;
        item["likes_count"] = likes;
        item["dislikes_count"] = dislikes;
        item["parent_id"] = nullptr;
        item["created_at"] = text(stamp(minutesAgo));
        item["updated_at"] = text(stamp(minutesAgo));
        _posts.push_back(std::move(item));
    };
    // Replies are kept oldest first and are returned in this order. Their ages are smaller than
    // those of their threads, so no reply is dated before the discussion it belongs to.
    post(1, authorlessThread, std::nullopt, "Reading the questions first saved me a lot of time. Thank you!", 3, 0,
         60 * 24 * 2);
    post(2, threadWithReplies, 303,
         "The time to the highest point is half the time of flight when it lands at the same height.", 5, 0, 60 * 18);
    post(3, threadWithReplies, 301, "2019 question 12 was the hardest for me: the ball is thrown from a cliff.", 2, 1,
         60 * 10);
    post(4, threadWithReplies, std::nullopt, "Draw the path first and write down what is zero at the top.", 1, 0,
         60 * 2);
    // Counts the replies from the data, so adding a sample reply needs no second edit. The
    // authorless thread gets 1 and the thread with replies gets 3. It must come after the last
    // post call; later replies raise the count one at a time in forum.
    for (Json &item : _threads) {
        qint64 count = 0;
        for (const Json &reply : _posts)
            count += reply["thread_id"] == item["id"] ? 1 : 0;
        item["posts_count"] = count;
    }

    auto center = [this](qint64 id, const char *name, bool logo, const char *phone, const char *email,
                         const char *state, const char *lga, const char *address, const char *website) {
        Json item = Json::object();
        item["id"] = id;
        item["name"] = name;
        // The logo is stored as a path from the server root, which replyFor serves as a drawn
        // image. logo_file_path starts with the same value and is turned into a full URL only in
        // the answer. A centre without a logo has null in both.
        item["logo"] = logo ? Json("/images/centers/" + std::to_string(id) + ".png") : Json(nullptr);
        item["logo_file_path"] = item["logo"];
        item["phone"] = phone;
        item["email"] = email;
        item["type"] = "tutorial";
        item["address"] = address;
        item["website"] = website;
        item["can_customize"] = false;
        item["state"] = state;
        item["lga"] = lga;
        item["created_at"] = "2026-01-10 09:00:00";
        item["updated_at"] = "2026-06-02 14:30:00";
        _centers.push_back(std::move(item));
    };
    // The three centres cover the cases of the search: two share a state and an area and one lies
    // elsewhere. The second has no logo, email or website, and the third has no phone, the missing
    // contacts being empty text rather than null.
    center(1, "Bright Minds Tutorial Centre", true, "08091234501", "hello@brightminds.example", "Lagos", "Ikeja",
           "14 Allen Avenue, Ikeja, Lagos", "https://brightminds.example");
    center(2, "Excel Academy Lagos", false, "08091234502", "", "Lagos", "Ikeja", "3 Obafemi Awolowo Way, Ikeja", "");
    center(3, "Capital Scholars Hub", true, "", "info@capitalscholars.example", "Federal Capital Territory",
           "Abuja Municipal", "Plot 22, Wuse Zone 4, Abuja", "https://capitalscholars.example");
}

// Built anew at each call, because start times and states depend on the current time. Code that
// needs a consistent view should keep the result of one call.
Json MainStandIn::challengeEvents() const
{
    auto event = [](qint64 id, const char *title, const QDateTime &startsAt, qint64 duration, const char *status,
                    qint64 subjects, Json papers) {
        Json item = Json::object();
        item["id"] = id;
        item["code"] = "EV" + std::to_string(id);
        item["title"] = title;
        item["status"] = status;
        item["num_of_subjects"] = subjects;
        item["starts_at"] = text(startsAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        item["duration"] = duration;
        item["show_result"] = true;
        item["event_courses"] = std::move(papers);
        item["exam_content_id"] = 1;
        return item;
    };
    // Challenge papers always have an empty topics array, where teacher events use null or a list.
    auto paper = [](qint64 id, qint64 sessionId, const char *session, qint64 courseId, const char *code,
                    const char *title, qint64 questions) {
        return eventPaper(id, sessionId, session, courseId, code, title, questions, Json::array());
    };
    const QDateTime at = now();
    // The quick challenge is tied to the creation of this object and not to the current time, so
    // it is the one event here that really runs out.
    const QDateTime quickEnd = _startedAt.addSecs(60 * quickChallengeMinutes);
    Json events = Json::array();
    // Always 48 hours ahead of the current time, so it stays pending however long the server runs.
    events.push_back(event(upcomingChallenge, "Weekend English Challenge", at.addSecs(60 * 60 * 48), 30, "pending", 1,
                           Json::array({ paper(11, 101, "2019", 1, "English", "Use of English", 20) })));
    // Always began ten minutes ago and lasts 60, so a client sees about 50 minutes left at every
    // call. Five papers are offered for four subjects, the fifth being course 99.
    events.push_back(event(liveChallenge, "Live UTME Mock", at.addSecs(-60 * 10), 60, "active", 4,
                           Json::array({ paper(21, 101, "2019", 1, "English", "Use of English", 40),
                                         paper(22, 201, "2019", 2, "Mathematics", "Mathematics", 60),
                                         paper(23, 301, "2021", 3, "Physics", "Physics", 40),
                                         paper(24, 401, "2021", 4, "Chemistry", "Chemistry", 40),
                                         paper(25, 9901, "2021", 99, "Literature", "Literature in English", 40) })));
    events.push_back(event(completedChallenge, "November Speed Round", at.addSecs(-60 * 60 * 24 * 20), 30, "ended", 1,
                           Json::array({ paper(31, 101, "2019", 1, "English", "Use of English", 20) })));
    // Still active at the exact end moment and ended once the clock is past it. Only the status
    // changes; the start time stays at _startedAt.
    events.push_back(event(quickChallenge, "Quick Fire Challenge", _startedAt, quickChallengeMinutes,
                           at > quickEnd ? "ended" : "active", 1,
                           Json::array({ paper(41, 102, "2020", 1, "English", "Use of English", 5),
                                         paper(42, 202, "2020", 2, "Mathematics", "Mathematics", 5) })));
    return events;
}

void MainStandIn::seedLeaderboards()
{
    // The papers as the events name them.
    QHash<qint64, Json> papers;
    // Keyed by session id. Session 101 occurs in three of the events, but with the same course
    // each time, so overwriting an earlier copy changes nothing.
    for (const Json &item : challengeEvents()) {
        for (const Json &course : item["event_courses"])
            papers.insert(course["course_session_id"].get<qint64>(), course["course_session"]);
    }
    qint64 nextId = 1;
    // The counter runs across all boards, so each subject has its own id: the first gets id 1 and
    // exam_id 9001. A session that no event names would yield a null paper, so samples should use
    // sessions listed in challengeEvents.
    auto subject = [&](qint64 sessionId, qint64 questions, qint64 score) {
        const qint64 id = nextId++;
        return entrySubject(id, 9000 + id, papers.value(sessionId), questions, score);
    };
    const Json none(nullptr);

    // Seeded entries are not sorted here, so they must be written best first. These give 95, 85,
    // 80, 60 and 45 percent. The second has no username and the fourth neither username nor name,
    // which shows a client the missing keys.
    Json completed = Json::array();
    completed.push_back(leaderboardEntry("halima.s", "Halima Sani", completedChallenge, 30, "EV3-0001",
                                         Json::array({ subject(101, 20, 19) })));
    completed.push_back(leaderboardEntry(none, "Adaeze Okafor", completedChallenge, 30, "EV3-0002",
                                         Json::array({ subject(101, 20, 17) })));
    completed.push_back(leaderboardEntry("tunde_b", "Tunde Bakare", completedChallenge, 30, "EV3-0003",
                                         Json::array({ subject(101, 20, 16) })));
    completed.push_back(
        leaderboardEntry(none, none, completedChallenge, 30, "EV3-0004", Json::array({ subject(101, 20, 12) })));
    completed.push_back(leaderboardEntry("chinedu", "Chinedu Eze", completedChallenge, 30, "EV3-0005",
                                         Json::array({ subject(101, 20, 9) })));
    _leaderboards.insert(completedChallenge, completed);

    Json live = Json::array();
    live.push_back(leaderboardEntry(
        "musa.k", "Musa Kabiru", liveChallenge, 60, "EV2-0001",
        Json::array({ subject(101, 40, 34), subject(201, 44, 30), subject(301, 40, 28), subject(401, 40, 25) })));
    _leaderboards.insert(liveChallenge, live);

    // Also written in ranking order: 5, 4 and 3 out of 5 give 100, 80 and 60 percent.
    Json quick = Json::array();
    quick.push_back(leaderboardEntry("zainab.a", "Zainab Abdullahi", quickChallenge, 3, "EV4-0001",
                                     Json::array({ subject(102, 5, 5) })));
    quick.push_back(
        leaderboardEntry("kelechi", "Kelechi Obi", quickChallenge, 3, "EV4-0002", Json::array({ subject(202, 5, 4) })));
    quick.push_back(
        leaderboardEntry(none, "Femi Adeyemi", quickChallenge, 3, "EV4-0003", Json::array({ subject(102, 5, 3) })));
    _leaderboards.insert(quickChallenge, quick);

    // The empty list matters: it makes the board known, so a request gets an empty page instead of
    // a 404 and rankUpload accepts results for this event.
    _leaderboards.insert(upcomingChallenge, Json::array());
}

// Puts an uploaded challenge result on its event's leaderboard. Uploads that are not for a known
// challenge are left alone without an error, and the caller sends the same success answer either
// way.
void MainStandIn::rankUpload(const Json &body)
{
    const auto examIt = body.find("exam");
    if (examIt == body.end() || !examIt->is_object())
        return;
    const Json &exam = *examIt;
    // Ordinary exams stop here. The event code must be a JSON integer, the event's id; the text
    // form "EV" plus the id is not accepted.
    if (exam.value("examType", std::string()) != "challenge" || !exam.contains("eventCode")
        || !exam["eventCode"].is_number_integer())
        return;
    const qint64 eventId = exam["eventCode"].get<qint64>();
    // Only boards created by seedLeaderboards are extended, so the insert at the end never makes a
    // new one.
    if (!_leaderboards.contains(eventId))
        return;
    Json eventPapers = Json::array();
    for (const Json &item : challengeEvents()) {
        if (item["id"].get<qint64>() == eventId)
            eventPapers = item["event_courses"];
    }
    // Missing or non-numeric fields count as 0, so an incomplete course still makes a subject that
    // can be ranked. A fraction is cut to its whole part.
    auto integer = [](const Json &object, const char *key) -> qint64 {
        const auto it = object.find(key);
        return it != object.end() && it->is_number() ? it->get<qint64>() : 0;
    };
    Json subjects = Json::array();
    // Starts at 1 for each upload, so these ids are unique only within one entry. Items that are
    // not objects are skipped and use up no number.
    qint64 nextId = 1;
    const auto courses = exam.find("examCourses");
    if (courses != exam.end() && courses->is_array()) {
        for (const Json &course : *courses) {
            if (!course.is_object())
                continue;
            const qint64 sessionId = integer(course, "course_session_id");
            const qint64 courseId = integer(course, "courseId");
            // A fallback made from the upload itself, for a session that the event does not list.
            // Its session text is empty and the course code is taken from the title sent.
            Json paper =
                Json { { "id", sessionId },
                       { "course_id", courseId },
                       { "session", "" },
                       { "course",
                         { { "id", courseId }, { "course_code", course.value("title", std::string("Subject")) } } } };
            // When the event does list the session, its own paper replaces the fallback, so
            // uploaded and seeded entries show the same course details.
            for (const Json &known : eventPapers) {
                if (known["course_session_id"].get<qint64>() == sessionId)
                    paper = known["course_session"];
            }
            subjects.push_back(
                entrySubject(nextId, nextId, paper, integer(course, "totalNumOfQuestions"), integer(course, "score")));
            ++nextId;
        }
    }
    // The username is read from the user object but the name from the top level of the body. Empty
    // text is treated like a missing value, so leaderboardEntry leaves the key out.
    Json username(nullptr);
    if (const auto user = body.find("user"); user != body.end() && user->is_object()) {
        if (const auto it = user->find("username");
            it != user->end() && it->is_string() && !it->get<std::string>().empty())
            username = *it;
    }
    Json name(nullptr);
    if (const auto it = body.find("name"); it != body.end() && it->is_string() && !it->get<std::string>().empty())
        name = *it;
    const std::string examNo = exam.value("reference", std::string());
    Json entry = leaderboardEntry(username, name, eventId, integer(exam, "examDuration"), examNo, std::move(subjects));

    // Best first; an equal score keeps the earlier entry first. The same exam sent again replaces
    // its entry.
    std::vector<Json> entries;
    // Copies every entry except one with the same exam number, so repeating an upload does not add
    // a second line for the same exam.
    for (const Json &held : _leaderboards.value(eventId)) {
        if (held.value("exam_no", std::string()) != examNo)
            entries.push_back(held);
    }
    entries.push_back(std::move(entry));
    // The new entry was appended last and the sort is stable, so it lands behind entries with an
    // equal percentage. On the seeded November board, 18 out of 20 gives 90 and takes second
    // place, while 16 out of 20 ties at 80 and comes after the entry already there.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Json &a, const Json &b) { return entryPercent(a) > entryPercent(b); });
    Json ranked = Json::array();
    for (Json &item : entries)
        ranked.push_back(std::move(item));
    _leaderboards.insert(eventId, ranked);
}

// Tries the cases in a fixed order: overrides, logo images, the check of a POST body, forum paths,
// then the other paths. A handler may change the held data, so this must run exactly once per
// request.
StandInServer::Reply MainStandIn::replyFor(const StandInServer::Request &request)
{
    if (const auto it = _overrides.constFind(request.path); it != _overrides.constEnd())
        return *it;

    static const QRegularExpression logo(QStringLiteral("^/images/centers/([0-9]+)\\.png$"));
    // The number is not looked up among the centres, so centre 2 would get an image too, although
    // its record names none. Centre numbers start at 1 and logoPng counts from 0, hence the
    // subtraction.
    if (const auto match = logo.match(request.path); match.hasMatch() && request.method == "GET") {
        StandInServer::Reply reply;
        reply.body = logoPng(match.captured(1).toInt() - 1);
        reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("image/png")));
        return reply;
    }

    // Stays an empty object for requests other than POST, so the handlers can look up fields
    // without checking the method first.
    Json body = Json::object();
    if (request.method == "POST") {
        // With false as the last argument the parser reports bad input as a discarded value
        // instead of throwing. That value is not an object, so it gets the 400, as do an empty
        // body and a valid JSON array. This applies even to paths whose answer does not use the
        // body.
        body = Json::parse(request.body.toStdString(), nullptr, false);
        if (!body.is_object())
            return jsonReply(Json { { "success", false }, { "message", "The request body is not a JSON object." } },
                             400);
    }

    if (request.path.startsWith(QLatin1String("/forum/api/")))
        return forum(request, body);

    // The tests below divide requests into POST and everything else, so a path marked !post
    // answers any other method as it would a GET.
    const bool post = request.method == "POST";
    if (post && request.path == QLatin1String("/api/offline-app/register")) {
        const QString key = field(body, "unique_key");
        // 0 stands for a key that has not been seen. Registering again with the same unique_key
        // returns the same id, while an empty key gets a new id each time and is not remembered.
        qint64 id = _registered.value(key, 0);
        if (id == 0) {
            id = _nextUserId++;
            if (!key.isEmpty())
                _registered.insert(key, id);
        }
        Json user = Json::object();
        user["id"] = id;
        user["name"] = text(field(body, "name"));
        user["username"] = text(field(body, "username"));
        user["phone"] = text(field(body, "phone"));
        // Overwrites earlier details for the id. Since author() looks here first, threads and
        // replies already written by this user show the new name from now on.
        _users.insert(id, user);
        return jsonReply(envelope(user, QStringLiteral("Registration successful")));
    }
    // Sent with status 200 although success is false, so a client has to look at the body and not
    // only at the status.
    if (post && request.path == QLatin1String("/api/offline-app/center-details"))
        return jsonReply(
            Json { { "success", false }, { "message", "No centre is linked to this device." }, { "data", nullptr } });

    static const QRegularExpression announcements(QStringLiteral("^/api/announcements/([0-9]+)$"));
    if (const auto match = announcements.match(request.path); match.hasMatch() && post) {
        // The number in the path is the last id the client holds. After 2, announcements 3 and 4
        // are returned, with 4 first; after 0, all of them are.
        const qint64 lastId = match.captured(1).toLongLong();
        Json newer = Json::array();
        for (const Json &item : _announcements) {
            if (item["id"].get<qint64>() > lastId)
                newer.push_back(item);
        }
        // Newest first, as the operator's list shows them.
        std::reverse(newer.begin(), newer.end());
        return jsonReply(envelope(newer));
    }

    if (!post && request.path == QLatin1String("/api/offline-app/challenge/events"))
        return jsonReply(envelope(challengeEvents()));
    static const QRegularExpression leaderBoard(QStringLiteral("^/api/offline-app/challenge/leader-board/([0-9]+)$"));
    if (const auto match = leaderBoard.match(request.path); match.hasMatch() && !post) {
        const qint64 eventId = match.captured(1).toLongLong();
        // Tells an unknown event from one without entries: the upcoming challenge answers with an
        // empty page, an unknown id with a 404.
        if (!_leaderboards.contains(eventId))
            return jsonReply(Json { { "success", false }, { "message", "This challenge was not found." } }, 404);
        return jsonReply(envelope(page(_leaderboards.value(eventId), request.path)));
    }

    if (post && request.path == QLatin1String("/api/centers/index")) {
        const auto state = body.find("state");
        const auto lga = body.find("lga");
        Json found = Json::array();
        for (const Json &item : _centers) {
            // A filter that is absent or null lets every centre through; otherwise the match is
            // exact, including case. Both filters must hold when both are sent. With only the
            // state Lagos, centres 1 and 2 remain.
            if (state != body.end() && !state->is_null() && item["state"] != *state)
                continue;
            if (lga != body.end() && !lga->is_null() && item["lga"] != *lga)
                continue;
            // Works on a copy, so the stored record keeps its short path. The full URL is made
            // here and not in seed because seeding runs before start has been called.
            Json shown = item;
            if (shown["logo_file_path"].is_string())
                shown["logo_file_path"] = text(
                    baseUrl().toString() + QString::fromStdString(shown["logo_file_path"].get<std::string>()).mid(1));
            found.push_back(std::move(shown));
        }
        return jsonReply(envelope(page(found, request.path)));
    }
    // The feedback is acknowledged but not stored with the sample data; bodiesFor gives access to
    // what was sent.
    if (post && request.path == QLatin1String("/api/feedback/store"))
        return jsonReply(envelope(nullptr, QStringLiteral("Thank you. Your feedback has been received.")));

    static const QRegularExpression launch(QStringLiteral("^/api/exams/([^/]+)/launch$"));
    if (const auto match = launch.match(request.path); match.hasMatch() && !post) {
        // Percent escapes in the reference are decoded first, so an escaped and a plain spelling
        // of the same reference find the same exam.
        if (const std::optional<Json> config = examLaunch(QUrl::fromPercentEncoding(match.captured(1).toUtf8())))
            return jsonReply(envelope(*config));
        return jsonReply(
            Json { { "success", false }, { "message", "This exam was not found. Check the link and try again." } },
            404);
    }
    if (post && request.path == QLatin1String("/api/events/show")) {
        if (const std::optional<Json> event = teacherEvent(field(body, "event_code")))
            return jsonReply(envelope(*event));
        return jsonReply(
            Json { { "success", false }, { "message", "Invalid event code. Check the code and try again." } }, 404);
    }
    // This path only confirms the upload. The leaderboards change through the other upload path
    // below.
    if (post && request.path == QLatin1String("/api/offline-app/upload-individual-exam-result"))
        return jsonReply(envelope(nullptr, QStringLiteral("Result uploaded successfully")));
    if (post && request.path == QLatin1String("/api/offline-app/upload-exam-result")) {
        // Ranks before answering, so a client that asks for the leaderboard right after this reply
        // finds its result there.
        rankUpload(body);
        return jsonReply(envelope(nullptr, QStringLiteral("Result uploaded successfully")));
    }

    return notFound();
}

// Handles the paths under /forum/api/. Relies on replyFor having made the body an object, since
// the lookups below expect one.
StandInServer::Reply MainStandIn::forum(const StandInServer::Request &request, const Json &body)
{
    const bool post = request.method == "POST";
    // Returns a pointer into the list so that counters can be changed in place. It is valid only
    // until something is added to that same list, which may move its elements.
    auto findIn = [](Json &list, qint64 id) -> Json * {
        for (Json &item : list) {
            if (item["id"].get<qint64>() == id)
                return &item;
        }
        return nullptr;
    };
    // Takes the item by value, so the author is added to the answer and not to the stored data.
    // The name is thus looked up at each request and follows a later registration.
    auto withAuthor = [this](Json item) {
        item["userable"] =
            item["userable_id"].is_number_integer() ? author(item["userable_id"].get<qint64>()) : Json(nullptr);
        return item;
    };
    // 422 is the default for missing or blank input; the callers pass 403 for a request without an
    // author and 404 for an unknown thread or reply.
    auto fail = [](const char *message, int status = 422) {
        return jsonReply(Json { { "success", false }, { "message", message } }, status);
    };
    // Accepts any integer id without looking it up among the registered users; author() later
    // supplies a name for it. A missing, null or text id counts as no author.
    auto authorOf = [&body]() -> std::optional<qint64> {
        const auto id = body.find("userable_id");
        return id != body.end() && id->is_number_integer() ? std::optional<qint64>(id->get<qint64>()) : std::nullopt;
    };

    if (!post && request.path == QLatin1String("/forum/api/threads")) {
        Json items = Json::array();
        // Walks backwards because new threads are added at the end, which puts the newest first in
        // the answer.
        for (auto it = _threads.rbegin(); it != _threads.rend(); ++it)
            items.push_back(withAuthor(*it));
        return jsonReply(envelope(page(items, request.path)));
    }
    if (post && request.path == QLatin1String("/forum/api/threads/store")) {
        const QString title = field(body, "title");
        const QString content = field(body, "content");
        // Trimming serves the test only; the text is stored with its spaces as sent. This check
        // comes before the one for the author, so a request lacking both gets the 422.
        if (title.trimmed().isEmpty() || content.trimmed().isEmpty())
            return fail("The title and the content are required.");
        const std::optional<qint64> userId = authorOf();
        if (!userId)
            return fail("Only registered students can start a discussion.", 403);
        Json item = Json::object();
        item["id"] = _nextThreadId++;
        item["forum_category_id"] = 1;
        item["userable_id"] = *userId;
        item["userable_type"] = text(field(body, "userable_type"));
        item["title"] = text(title);
        item["content"] = text(content);
        item["posts_count"] = 0;
        item["favourites_count"] = 0;
        // Kept exactly as sent, whatever its type, and null when the field is absent.
        item["exam_content_id"] = body.value("exam_content_id", Json(nullptr));
        item["created_at"] = text(stamp());
        item["updated_at"] = text(stamp());
        // Stores a copy, because the item is needed again for the answer, where the author is
        // added.
        _threads.push_back(item);
        return jsonReply(envelope(withAuthor(item), QStringLiteral("Discussion created successfully")));
    }

    static const QRegularExpression threadPath(QStringLiteral("^/forum/api/threads/([0-9]+)/(posts|favourite)$"));
    if (const auto match = threadPath.match(request.path); match.hasMatch()) {
        const qint64 threadId = match.captured(1).toLongLong();
        Json *thread = findIn(_threads, threadId);
        // Checked before the method and action, so an unknown thread always gets this 404. A known
        // thread asked for an unsupported combination, such as a GET on favourite, falls through
        // to the general one at the end.
        if (!thread)
            return fail("No such thread.", 404);
        // Each POST adds one. Who sent it is not recorded, so repeated requests keep raising the
        // count.
        if (match.captured(2) == QLatin1String("favourite") && post) {
            (*thread)["favourites_count"] = (*thread)["favourites_count"].get<qint64>() + 1;
            return jsonReply(envelope(withAuthor(*thread)));
        }
        if (match.captured(2) == QLatin1String("posts") && !post) {
            Json items = Json::array();
            // Keeps the stored order, oldest reply first, the opposite of the thread list.
            for (const Json &item : _posts) {
                if (item["thread_id"].get<qint64>() == threadId)
                    items.push_back(withAuthor(item));
            }
            return jsonReply(envelope(page(items, request.path)));
        }
        if (match.captured(2) == QLatin1String("posts") && post) {
            const QString content = field(body, "content");
            if (content.trimmed().isEmpty())
                return fail("The reply is empty.");
            const std::optional<qint64> userId = authorOf();
            if (!userId)
                return fail("Only registered students can reply.", 403);
            Json item = Json::object();
            item["id"] = _nextPostId++;
            item["thread_id"] = threadId;
            item["userable_id"] = *userId;
            item["userable_type"] = text(field(body, "userable_type"));
            item["content"] = text(content);
            item["likes_count"] = 0;
            item["dislikes_count"] = 0;
            item["parent_id"] = nullptr;
            item["created_at"] = text(stamp());
            item["updated_at"] = text(stamp());
            // Adding to _posts does not affect the thread pointer, which points into _threads, so
            // the counter can be raised afterwards. Both steps belong together: posts_count is not
            // recounted after seeding.
            _posts.push_back(item);
            (*thread)["posts_count"] = (*thread)["posts_count"].get<qint64>() + 1;
            return jsonReply(envelope(withAuthor(item), QStringLiteral("Reply posted")));
        }
    }

    static const QRegularExpression postPath(QStringLiteral("^/forum/api/posts/([0-9]+)/(likes|dislikes)$"));
    if (const auto match = postPath.match(request.path); match.hasMatch() && post) {
        Json *item = findIn(_posts, match.captured(1).toLongLong());
        if (!item)
            return fail("No such reply.", 404);
        // The pattern allows only these two words, so anything that is not likes must be dislikes.
        // As with favourites, each request adds one vote.
        const char *counter = match.captured(2) == QLatin1String("likes") ? "likes_count" : "dislikes_count";
        (*item)[counter] = (*item)[counter].get<qint64>() + 1;
        return jsonReply(envelope(withAuthor(*item)));
    }
    return notFound();
}
