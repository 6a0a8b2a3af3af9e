// tools/bench/leaderboard_bench: one answer of the leaderboard with 1 000 entries of four
// subjects each, decoded into the page's rows (JSON text parsed, every entry read as a review
// exam with its result, every row made with its name, score and course codes) against parsing
// the same bytes alone, in the same run. The decoding side reads the envelope as the page does. Prints the medians of 31 runs each and their ratio.
#include "community/challenge/challenge_leaderboard_controller.h"
#include "core/network/base_response.h"
#include "model/exam/exam.h"
#include "model/json/json_fields.h"
#include "model/server/leaderboard_entry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The answer as the main server sends it: the envelope, the page object and its entries.
QByteArray answerBytes(int entries)
{
    const char *codes[] = { "English", "Mathematics", "Physics", "Chemistry" };
    Json list = Json::array();
    for (int i = 0; i < entries; ++i) {
        Json subjects = Json::array();
        qint64 score = 0;
        for (int s = 0; s < 4; ++s) {
            const qint64 got = (i * 7 + s * 13) % 41;
            score += got;
            Json course {
                { "id", s + 1 }, { "course_code", codes[s] }, { "course_title", codes[s] }, { "exam_content_id", 1 }
            };
            Json paper { { "id", 101 + s * 100 },
                         { "course_id", s + 1 },
                         { "session", "2021" },
                         { "questions_count", 40 },
                         { "course", course } };
            subjects.push_back(Json { { "id", i * 4 + s },
                                      { "exam_id", i },
                                      { "course_session", paper },
                                      { "num_of_questions", 40 },
                                      { "score", got } });
        }
        Json entry = Json::object();
        if (i % 5 != 0)
            entry["username"] = "learner_" + std::to_string(i);
        entry["name"] = "Learner " + std::to_string(i);
        entry["duration"] = 120;
        entry["exam_content_id"] = 1;
        entry["exam_no"] = "1event-challenge-9-" + std::to_string(1765000000000LL + i);
        entry["event_id"] = 9;
        entry["score"] = score;
        entry["num_of_questions"] = 160;
        entry["exam_courses"] = std::move(subjects);
        list.push_back(std::move(entry));
    }
    Json page { { "current_page", 1 },
                { "data", list },
                { "first_page_url", "http://127.0.0.1/lb?page=1" },
                { "from", 1 },
                { "last_page", 1 },
                { "last_page_url", "http://127.0.0.1/lb?page=1" },
                { "next_page_url", nullptr },
                { "path", "http://127.0.0.1/lb" },
                { "per_page", entries },
                { "prev_page_url", nullptr },
                { "to", entries },
                { "total", entries } };
    Json envelope {
        { "success", true }, { "message", "Successful" }, { "time", "2026-12-15 05:00:00" }, { "data", page }
    };
    return QByteArray::fromStdString(envelope.dump());
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray bytes = answerBytes(1000);
    constexpr int runs = 31;
    std::vector<double> parseOnly, decoded;
    qsizetype rows = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const Json parsed = parseJson(bytes);
        parseOnly.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!parsed.is_object())
            return 1;

        timer.restart();
        // As the page does it: the envelope read (its data copied out), then the page decoded.
        const BaseResponse<Json> answer = BaseResponse<Json>::fromJson(parseJson(bytes));
        const std::vector<Exam> entries = LeaderboardEntry::pageFromJson(*answer.data);
        const QList<QVariantMap> made = ChallengeLeaderboardController::rowsOf(entries, QStringLiteral("learner_500"));
        decoded.push_back(double(timer.nsecsElapsed()) / 1e6);
        rows = made.size();
    }
    const double parse = median(parseOnly);
    const double decode = median(decoded);
    QTextStream out(stdout);
    out << "leaderboard answer: " << bytes.size() << " bytes, " << rows << " rows\n";
    out << "parse only:          " << QString::number(parse, 'f', 2) << " ms (median of " << runs << ")\n";
    out << "parse, decode, rows: " << QString::number(decode, 'f', 2) << " ms (median of " << runs << ")\n";
    out << "ratio:               " << QString::number(decode / parse, 'f', 2) << "x\n";
    return rows == 1000 ? 0 : 1;
}
