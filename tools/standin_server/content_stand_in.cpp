#include "content_stand_in.h"

#include "http_encoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrlQuery>

#include <algorithm>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

const QString kPackagesPath = QStringLiteral("/api/contents/packages");

StandInServer::Reply textReply(int status, const QByteArray &text)
{
    StandInServer::Reply reply;
    reply.status = status;
    reply.body = text;
    reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/plain; charset=utf-8")));
    return reply;
}

// GET /api/topics/<topic id>/topic-questions?number_of_questions=<n>: n made-up objective
// questions of the topic (at most 50), in the envelope {success, message, data}.
StandInServer::Reply topicQuestionsReply(qint64 topicId, const QUrlQuery &query)
{
    const int asked = query.queryItemValue(QStringLiteral("number_of_questions")).toInt();
    nlohmann::ordered_json data = nlohmann::ordered_json::array();
    for (int i = 1; i <= std::clamp(asked, 0, 50); ++i) {
        const std::string n = std::to_string(i);
        data.push_back({ { "id", topicId * 1000 + i },
                         { "topic_id", topicId },
                         { "question", "<p>Practice question " + n + " of this topic.</p>" },
                         { "question_no", i },
                         { "option_a", "First choice" },
                         { "option_b", "Second choice" },
                         { "option_c", "Third choice" },
                         { "option_d", "Fourth choice" },
                         { "answer", std::string(1, char('A' + i % 4)) },
                         { "created_at", "2026-12-01 09:00:00" } });
    }
    const nlohmann::ordered_json answer { { "success", true }, { "message", "Questions retrieved" }, { "data", data } };
    return StandInServer::Reply::json(QByteArray::fromStdString(answer.dump()));
}

// POST /api/theory-questions/evaluate: marks written answers without any real marking, so the
// theory road can be tried end to end. Each answer of {"theory_questions": [{id, attempt}]} gets
// 10 per cent per word, at most 100, with a comment saying how it was counted. A body that cannot
// be read answers 422.
StandInServer::Reply markTheoryAnswers(const QByteArray &body)
{
    const nlohmann::ordered_json request = nlohmann::ordered_json::parse(body.toStdString(), nullptr, false);
    if (!request.is_object() || !request.contains("theory_questions") || !request["theory_questions"].is_array())
        return StandInServer::Reply::json(R"({"success":false,"message":"theory_questions is required"})", 422);
    nlohmann::ordered_json marks = nlohmann::ordered_json::array();
    for (const auto &answer : request["theory_questions"]) {
        if (!answer.is_object() || !answer.contains("id") || !answer["id"].is_number_integer()
            || !answer.contains("attempt") || !answer["attempt"].is_string())
            return StandInServer::Reply::json(R"({"success":false,"message":"Each answer needs an id and an attempt"})",
                                              422);
        const QString text = QString::fromStdString(answer["attempt"].get<std::string>()).simplified();
        const qsizetype words = text.isEmpty() ? 0 : text.count(QLatin1Char(' ')) + 1;
        nlohmann::ordered_json mark;
        mark["question_id"] = answer["id"];
        mark["score"] = std::min<qsizetype>(100, words * 10);
        mark["comment"] = QStringLiteral("Stand-in marking: %1 word(s), 10 percent each.").arg(words).toStdString();
        marks.push_back(std::move(mark));
    }
    nlohmann::ordered_json reply;
    reply["success"] = true;
    reply["message"] = "Questions evaluated";
    reply["data"] = std::move(marks);
    return StandInServer::Reply::json(QByteArray::fromStdString(reply.dump()));
}

// Guidance counselling ("brochure"): the stand-in's own samples over the department list file.
namespace brochure {

using OJson = nlohmann::ordered_json;

const QString kDepartmentsPrefix = QStringLiteral("/brochure/api/departments/");
const QString kFindDepartmentsPath =
    QStringLiteral("/brochure/api/department-course-requirements/find-courses-departments");
const char *const kStamp = "2026-09-01 08:00:00";

struct Subject
{
    qint64 id;
    const char *code;
    const char *title;
};

// Subject ids 1 to 5 are those of the sample UTME content (English, Mathematics, Physics,
// Chemistry, Biology), so a learner's preferred subjects there find departments.
const Subject kSubjects[] = {
    { 1, "English", "English Language" },
    { 2, "Mathematics", "Mathematics" },
    { 3, "Physics", "Physics" },
    { 4, "Chemistry", "Chemistry" },
    { 5, "Biology", "Biology" },
    { 6, "Economics", "Economics" },
    { 7, "Government", "Government" },
    { 8, "Literature", "Literature in English" },
    { 9, "CRS", "Christian Religious Studies" },
    { 10, "Geography", "Geography" },
    { 11, "Commerce", "Commerce" },
    { 12, "Accounts", "Principles of Accounts" },
    { 13, "Agriculture", "Agricultural Science" },
    { 14, "History", "History" },
    { 15, "French", "French" },
    { 16, "Civic", "Civic Education" },
};

const Subject *subject(qint64 id)
{
    for (const Subject &s : kSubjects)
        if (s.id == id)
            return &s;
    return nullptr;
}

enum : qint64 {
    English = 1,
    Maths = 2,
    Physics = 3,
    Chemistry = 4,
    Biology = 5,
    Economics = 6,
    Government = 7,
    Literature = 8,
    Crs = 9,
    Geography = 10,
    Commerce = 11,
    Accounts = 12,
    Agric = 13,
    History = 14,
    French = 15,
    Civic = 16
};

struct Requirements
{
    std::vector<qint64> utme; // besides English Language
    std::vector<qint64> ssce; // besides English Language and Mathematics; none at all when empty
};

// The subjects each department of the list asks for (by department id).
Requirements requirementsOf(qint64 departmentId)
{
    static const std::map<qint64, Requirements> table = {
        // Health sciences and pharmacy.
        { 1, { { Biology, Chemistry, Physics }, { Biology, Chemistry, Physics } } },
        { 2, { { Biology, Chemistry, Physics }, { Biology, Chemistry, Physics } } },
        { 3, { { Biology, Chemistry, Physics }, { Biology, Chemistry, Physics } } },
        { 4, { { Biology, Chemistry, Physics }, { Biology, Chemistry, Physics } } },
        { 5, { { Biology, Chemistry, Physics }, { Biology, Chemistry, Physics } } },
        { 6, { { Biology, Chemistry, Physics }, { Biology, Chemistry, Physics } } },
        { 7, { { Biology, Chemistry, Physics }, { Biology, Chemistry, Physics } } },
        { 54, { { Biology, Chemistry, Physics }, { Biology, Chemistry, Physics } } },
        // Engineering.
        { 8, { { Maths, Physics, Chemistry }, { Physics, Chemistry, Geography } } },
        { 9, { { Maths, Physics, Chemistry }, { Physics, Chemistry, Economics } } },
        { 10, { { Maths, Physics, Chemistry }, { Physics, Chemistry, Economics } } },
        { 11, { { Maths, Physics, Chemistry }, { Physics, Chemistry, Biology } } },
        { 12, { { Maths, Physics, Chemistry }, { Physics, Chemistry, Economics } } },
        { 13, { { Maths, Physics, Chemistry }, { Physics, Chemistry } } },
        // Law.
        { 14, { { Literature, Government, Crs }, { Literature, Government, Economics } } },
        // Physical and life sciences.
        { 15, { { Maths, Physics, Chemistry }, { Physics, Chemistry, Economics } } },
        { 16, { { Maths, Physics, Chemistry }, { Physics, Chemistry, Economics } } },
        { 17, { { Maths, Physics, Chemistry }, { Physics, Chemistry, Biology } } },
        { 18, { { Chemistry, Maths, Physics }, { Physics, Chemistry, Biology } } },
        { 19, { { Maths, Economics, Physics }, { Physics, Economics, Geography } } },
        { 20, { { Chemistry, Physics, Maths }, { Physics, Chemistry, Geography } } },
        { 21, { { Biology, Chemistry, Physics }, { Biology, Chemistry, Physics } } },
        { 22, { { Biology, Chemistry, Physics }, { Biology, Chemistry, Physics } } },
        { 23, { { Biology, Chemistry, Maths }, { Biology, Chemistry, Agric } } },
        { 24, { { Biology, Chemistry, Maths }, { Biology, Chemistry, Agric } } },
        // Social sciences.
        { 25, { { Maths, Economics, Government }, { Economics, Government, Geography } } },
        { 26, { { Government, Economics, Literature }, { Government, Economics, Literature } } },
        { 27, { { Economics, Government, Geography }, { Economics, Government, Civic } } },
        { 28, { { Biology, Maths, Economics }, { Biology, Economics, Government } } },
        { 29, { { Geography, Maths, Economics }, { Geography, Economics, Biology } } },
        { 30, { { Literature, Government, Economics }, { Literature, Government, Economics } } },
        // Arts (Theatre Arts lists no SSCE subjects).
        { 31, { { Literature, Government, Crs }, { Literature, Government, Crs } } },
        { 32, { { History, Government, Literature }, { History, Government, Literature } } },
        { 33, { { Literature, Government, Crs }, { Literature, Government, Crs } } },
        { 34, { { Literature, Government, Crs }, {} } },
        { 35, { { Literature, French, Government }, { Literature, French, Government } } },
        { 36, { { French, Literature, Government }, { French, Literature, Government } } },
        { 37, { { Crs, Literature, Government }, { Crs, Literature, History } } },
        // Management sciences.
        { 38, { { Maths, Economics, Accounts }, { Economics, Accounts, Commerce } } },
        { 39, { { Maths, Economics, Commerce }, { Economics, Commerce, Accounts } } },
        { 40, { { Maths, Economics, Accounts }, { Economics, Accounts, Commerce } } },
        { 41, { { Maths, Economics, Commerce }, { Economics, Commerce, Government } } },
        { 42, { { Government, Economics, Maths }, { Government, Economics, Civic } } },
        // Education.
        { 43, { { Government, Economics, Literature }, { Government, Economics, Civic } } },
        { 44, { { Economics, Government, Maths }, { Economics, Government, Civic } } },
        { 45, { { Biology, Chemistry, Maths }, { Biology, Chemistry, Physics } } },
        // Agriculture.
        { 46, { { Chemistry, Agric, Maths }, { Chemistry, Agric, Economics } } },
        { 47, { { Chemistry, Biology, Maths }, { Chemistry, Biology, Agric } } },
        { 48, { { Chemistry, Biology, Agric }, { Chemistry, Biology, Agric } } },
        { 49, { { Chemistry, Biology, Maths }, { Chemistry, Biology, Agric } } },
        // Environmental sciences.
        { 50, { { Maths, Physics, Geography }, { Physics, Geography, Chemistry } } },
        { 51, { { Maths, Economics, Geography }, { Economics, Geography, Physics } } },
        { 52, { { Maths, Physics, Economics }, { Physics, Economics, Geography } } },
        { 53, { { Maths, Geography, Economics }, { Geography, Economics, Physics } } },
    };
    const auto it = table.find(departmentId);
    // A department the samples do not know asks for English Language and Mathematics only.
    return it == table.end() ? Requirements { { Maths }, {} } : it->second;
}

struct Institution
{
    qint64 id;
    const char *name;
    const char *category;
    const char *ownership;
    const char *state;
    const char *address;             // nullptr: none
    const char *email;               // nullptr: none
    const char *website;             // nullptr: none; "" an empty text
    std::vector<qint64> faculties;   // the faculties it offers (empty: see departments)
    std::vector<qint64> departments; // the departments it offers besides those faculties
    qint64 cutOff;                   // its general cut-off mark; 0: it publishes none
};

const std::vector<Institution> &institutions()
{
    static const std::vector<Institution> all = {
        { 101,
          "Eko Federal University",
          "university",
          "Federal",
          "LAGOS",
          "Akoka Road, Yaba, Lagos",
          "admissions@ekofu.edu.example",
          "https://ekofu.edu.example",
          { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 },
          {},
          200 },
        { 102,
          "Oluyole State University",
          "university",
          "State",
          "Oyo",
          "Oluyole Estate, Ibadan",
          "info@oluyole.edu.example",
          "https://oluyole.edu.example",
          { 1, 3, 4, 5, 6, 7, 8, 9, 10, 12 },
          {},
          190 },
        { 103,
          "Zuma University of Technology",
          "university",
          "Federal",
          "niger",
          "P.M.B. 65, Minna",
          "registrar@zumatech.edu.example",
          "",
          { 2, 4, 5, 10, 11 },
          {},
          190 },
        { 104,
          "Coal City University",
          "university",
          "Private",
          "Enugu",
          "Independence Layout, Enugu",
          nullptr,
          "https://coalcity.edu.example",
          { 3, 6, 7, 8 },
          {},
          180 },
        { 105,
          "Sahel Federal University",
          "university",
          "Federal",
          "Kano",
          "Gwarzo Road, Kano",
          "admissions@sahelfu.edu.example",
          "https://sahelfu.edu.example",
          { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 },
          {},
          190 },
        { 106,
          "Benue Valley University",
          "university",
          "State",
          "Benue",
          nullptr,
          "info@benuevalley.edu.example",
          nullptr,
          { 5, 6, 7, 8, 9, 10 },
          {},
          170 },
        { 201,
          "Eko State Polytechnic",
          "polytechnic",
          "State",
          "Lagos",
          "Ikorodu, Lagos",
          "admissions@ekopoly.edu.example",
          "https://ekopoly.edu.example",
          { 8, 11 },
          { 8, 9, 10, 11, 12, 15, 19, 30 },
          120 },
        { 202,
          "Kwara Savannah Polytechnic",
          "polytechnic",
          "State",
          "Kwara",
          "Old Jebba Road, Ilorin",
          "info@kwarasavannah.edu.example",
          "https://kwarasavannah.edu.example",
          { 8 },
          { 8, 9, 10, 15, 18, 30, 51 },
          110 },
        { 203,
          "Delta Coast Federal Polytechnic",
          "polytechnic",
          "Federal",
          "Delta",
          "Warri Road, Ughelli",
          "admissions@deltacoast.edu.example",
          "https://deltacoast.edu.example",
          {},
          { 9, 10, 11, 13, 15, 38 },
          120 },
        { 301,
          "Lagoon College of Fisheries Technology",
          "monotechnic",
          "Federal",
          "Lagos",
          "Victoria Island, Lagos",
          "info@lagoonfisheries.edu.example",
          "https://lagoonfisheries.edu.example",
          {},
          { 49 },
          100 },
        { 302,
          "Plateau School of Surveying and Estate",
          "monotechnic",
          "State",
          "Plateau",
          "Rayfield, Jos",
          nullptr,
          "",
          {},
          { 51, 53 },
          100 },
        { 303,
          "Oke-Ado College of Animal Health",
          "monotechnic",
          "Federal",
          "Oyo",
          "Oke-Ado, Ibadan",
          "info@okeadoanimalhealth.edu.example",
          "https://okeadoanimalhealth.edu.example",
          {},
          { 47 },
          100 },
        { 401,
          "Ikenne College of Education",
          "college-of-education",
          "State",
          "Ogun",
          "Ikenne Road, Ikenne",
          "admissions@ikennecoe.edu.example",
          "https://ikennecoe.edu.example",
          { 9 },
          { 16, 25, 31, 36, 37 },
          100 },
        { 402,
          "Gombe Hills Federal College of Education",
          "college-of-education",
          "Federal",
          "Gombe",
          "Bauchi Road, Gombe",
          "info@gombehills.edu.example",
          "https://gombehills.edu.example",
          { 9 },
          { 16, 29, 31, 37 },
          100 },
        { 501,
          "Ondo College of Health Technology",
          "college-of-health-sciences",
          "State",
          "Ondo",
          "Oba Ile Road, Akure",
          "admissions@ondohealthtech.edu.example",
          "https://ondohealthtech.edu.example",
          {},
          { 2, 3 },
          140 },
        { 502,
          "Rayfield College of Health Sciences",
          "college-of-health-sciences",
          "Federal",
          "Plateau",
          "Rayfield, Jos",
          "info@rayfieldhealth.edu.example",
          "https://rayfieldhealth.edu.example",
          {},
          { 2, 3, 5 },
          140 },
        { 601,
          "Lekki Institute of Digital Innovation",
          "innovation-enterprise",
          "Private",
          "Lagos",
          "Lekki Phase 1, Lagos",
          "hello@lekkidigital.edu.example",
          "https://lekkidigital.edu.example",
          {},
          { 15, 30, 39 },
          130 },
        { 602,
          "Nasarawa Enterprise Institute of Technology",
          "innovation-enterprise",
          "Private",
          "Nasarawa",
          "Keffi Road, Karu",
          "info@nasarawaenterprise.edu.example",
          "https://nasarawaenterprise.edu.example",
          {},
          { 12, 15, 39, 40 },
          0 },
    };
    return all;
}

bool isCategory(const QString &category)
{
    for (const Institution &institution : institutions())
        if (category == QLatin1String(institution.category))
            return true;
    return false;
}

// How far above an institution's general mark a department's cut-off lies.
qint64 premiumOf(qint64 departmentId)
{
    switch (departmentId) {
    case 1:
        return 80; // Medicine
    case 7:
        return 70; // Dentistry
    case 54:
        return 60; // Pharmacy
    case 2:
    case 14:
        return 50; // Nursing Science, Law
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 15:
        return 30;
    default:
        return 0;
    }
}

OJson text(const char *value)
{
    return value ? OJson(value) : OJson(nullptr);
}

class Catalogue
{
public:
    // The department list file; an unreadable file gives an empty list (every department unknown).
    explicit Catalogue(const QString &file)
    {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            return;
        const OJson list = OJson::parse(in.readAll().toStdString(), nullptr, false);
        if (!list.is_array())
            return;
        for (const OJson &entry : list)
            if (entry.is_object() && entry.contains("id") && entry["id"].is_number_integer() && entry.contains("name")
                && entry["name"].is_string())
                _departments.push_back(entry);
    }

    const OJson *department(qint64 id) const
    {
        for (const OJson &entry : _departments)
            if (entry["id"].get<qint64>() == id)
                return &entry;
        return nullptr;
    }

    qint64 facultyOf(const OJson &entry) const
    {
        return entry.contains("faculty_id") && entry["faculty_id"].is_number_integer()
            ? entry["faculty_id"].get<qint64>()
            : 0;
    }

    // The department as the server writes it: with its faculty, and with its requirements when
    // asked for.
    OJson record(const OJson &entry, bool withRequirements) const
    {
        const qint64 id = entry["id"].get<qint64>();
        const qint64 facultyId = facultyOf(entry);
        OJson out = OJson::object();
        out["created_at"] = kStamp;
        out["id"] = id;
        out["name"] = entry["name"];
        out["description"] = entry.contains("description") ? entry["description"] : OJson(nullptr);
        out["faculty_id"] = facultyId;
        if (entry.contains("faculty") && entry["faculty"].is_object()) {
            const OJson &given = entry["faculty"];
            OJson faculty = OJson::object();
            faculty["created_at"] = kStamp;
            faculty["id"] = facultyId;
            faculty["exam_content_id"] = 1;
            faculty["name"] = given.contains("name") ? given["name"] : OJson(nullptr);
            faculty["description"] = given.contains("name") && given["name"].is_string()
                ? OJson("The " + given["name"].get<std::string>()
                        + " shares its first-year courses and general studies among its departments.")
                : OJson(nullptr);
            out["faculty"] = std::move(faculty);
        } else {
            out["faculty"] = nullptr;
        }
        if (withRequirements)
            out["department_course_requirements"] = requirements(id);
        return out;
    }

    OJson requirements(qint64 departmentId) const
    {
        const Requirements wanted = requirementsOf(departmentId);
        OJson list = OJson::array();
        qint64 n = 0;
        const auto add = [&](qint64 courseId, const char *type) {
            OJson requirement = OJson::object();
            requirement["created_at"] = kStamp;
            requirement["id"] = departmentId * 100 + ++n;
            requirement["tertiary_institution_id"] = nullptr;
            requirement["department_id"] = departmentId;
            requirement["course_id"] = courseId;
            requirement["type"] = type;
            requirement["is_required"] = true;
            if (const Subject *s = subject(courseId))
                requirement["course"] =
                    OJson { { "id", s->id }, { "course_code", s->code }, { "course_title", s->title } };
            else
                requirement["course"] = nullptr;
            list.push_back(std::move(requirement));
        };
        add(English, "UTME");
        for (qint64 id : wanted.utme)
            add(id, "UTME");
        if (!wanted.ssce.empty()) {
            add(English, "SSCE");
            add(Maths, "SSCE");
            for (qint64 id : wanted.ssce)
                add(id, "SSCE");
            // Petroleum Engineering leaves its fifth credit open: a requirement without a subject.
            if (departmentId == 13)
                add(99, "SSCE");
        }
        return list;
    }

    OJson offerings(qint64 departmentId, const QString &category) const
    {
        OJson list = OJson::array();
        const OJson *entry = department(departmentId);
        if (!entry)
            return list;
        const qint64 facultyId = facultyOf(*entry);
        for (const Institution &institution : institutions()) {
            if (category != QLatin1String(institution.category))
                continue;
            const auto has = [](const std::vector<qint64> &ids, qint64 id) {
                return std::find(ids.begin(), ids.end(), id) != ids.end();
            };
            if (!has(institution.faculties, facultyId) && !has(institution.departments, departmentId))
                continue;
            OJson offering = OJson::object();
            offering["created_at"] = kStamp;
            offering["id"] = institution.id * 1000 + departmentId;
            offering["tertiary_institution_id"] = institution.id;
            offering["department_id"] = departmentId;
            offering["cut_off_mark"] =
                institution.cutOff > 0 ? OJson(institution.cutOff + premiumOf(departmentId)) : OJson(nullptr);
            offering["comment"] =
                category == QLatin1String("university") ? OJson("Post-UTME screening required") : OJson(nullptr);
            offering["tertiary_institution"] = OJson { { "id", institution.id },
                                                       { "name", institution.name },
                                                       { "type", institution.category },
                                                       { "ownership", institution.ownership },
                                                       { "state", institution.state },
                                                       { "address", text(institution.address) },
                                                       { "email", text(institution.email) },
                                                       { "website", text(institution.website) } };
            list.push_back(std::move(offering));
        }
        return list;
    }

    // Every department whose UTME subjects are all among the ids, in list order.
    OJson departmentsFor(const std::vector<qint64> &courseIds) const
    {
        OJson list = OJson::array();
        for (const OJson &entry : _departments) {
            const qint64 id = entry["id"].get<qint64>();
            std::vector<qint64> utme = requirementsOf(id).utme;
            utme.push_back(English);
            const bool open = std::all_of(utme.begin(), utme.end(), [&](qint64 subjectId) {
                return std::find(courseIds.begin(), courseIds.end(), subjectId) != courseIds.end();
            });
            if (open)
                list.push_back(record(entry, false));
        }
        return list;
    }

private:
    std::vector<OJson> _departments;
};

StandInServer::Reply answer(const OJson &data, int status = 200, const char *message = nullptr)
{
    OJson out = OJson::object();
    out["ok"] = status == 200;
    if (message)
        out["message"] = message;
    out["data"] = data;
    return StandInServer::Reply::json(QByteArray::fromStdString(out.dump()), status);
}

} // namespace brochure

} // namespace

ContentStandIn::ContentStandIn(Options options, QObject *parent)
    : QObject(parent)
    , _options(std::move(options))
{
    // The stand-in answers a path with what was scripted for it when the request has been
    // announced: script each request's answer from the files as they are now.
    connect(&_server, &StandInServer::requestReceived, this, [this](const StandInServer::Request &request) {
        const StandInServer::Reply reply =
            _overrides.contains(request.path) ? _overrides.value(request.path) : replyFor(request);
        _server.on(request.path, reply);
        if (!_options.keepRequests)
            _server.clearRequests(); // a long-running server keeps no history
        emit served(QStringLiteral("%1 %2 -> %3 (%4 bytes)")
                        .arg(QString::fromLatin1(request.method), QString::fromUtf8(request.target))
                        .arg(reply.status)
                        .arg(reply.body.size()));
    });
}

bool ContentStandIn::start(quint16 port)
{
    return _server.start(port);
}

QUrl ContentStandIn::baseUrl() const
{
    return _server.url(QStringLiteral("/"));
}

std::optional<QByteArray> ContentStandIn::catalogue(QString *error) const
{
    const auto fail = [error](const QString &reason) -> std::optional<QByteArray> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    QFile file(_options.catalogue);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("%1: cannot be read").arg(_options.catalogue));
    nlohmann::ordered_json packages = nlohmann::ordered_json::parse(file.readAll().toStdString(), nullptr, false);
    if (!packages.is_array())
        return fail(QStringLiteral("%1: not a JSON array").arg(_options.catalogue));
    for (auto &package : packages) {
        if (!package.is_object() || !package.contains("exam_contents") || !package["exam_contents"].is_array())
            continue;
        for (auto &examContent : package["exam_contents"]) {
            if (!examContent.is_object() || !examContent.contains("courses") || !examContent["courses"].is_array())
                continue;
            for (auto &course : examContent["courses"]) {
                if (!course.is_object() || !course.contains("id") || !course["id"].is_number_integer())
                    continue;
                const QString zip = zipFile(course["id"].get<qint64>());
                if (!zip.isEmpty())
                    course["file_size"] = QFileInfo(zip).size();
            }
        }
    }
    return QByteArray::fromStdString(packages.dump(2));
}

QString ContentStandIn::zipFile(qint64 courseId) const
{
    const QRegularExpression number(QStringLiteral("^[0-9]+$"));
    const QDir zips(_options.zips);
    for (const QFileInfo &folder : zips.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!number.match(folder.fileName()).hasMatch())
            continue;
        const QFileInfo zip(folder.absoluteFilePath() + QStringLiteral("/%1.zip").arg(courseId));
        if (zip.isFile())
            return zip.absoluteFilePath();
    }
    return {};
}

void ContentStandIn::answerWith(const QString &path, const StandInServer::Reply &reply)
{
    _overrides.insert(path, reply);
}

QList<QByteArray> ContentStandIn::bodiesFor(const QString &path) const
{
    QList<QByteArray> bodies;
    for (const StandInServer::Request &request : _server.requests())
        if (request.path == path)
            bodies.append(request.body);
    return bodies;
}

StandInServer::Reply ContentStandIn::brochureReply(const StandInServer::Request &request) const
{
    using namespace brochure;
    const Catalogue catalogue(_options.departments);
    if (request.path == kFindDepartmentsPath) {
        if (request.method != "POST")
            return textReply(405, "Method Not Allowed");
        const OJson body = OJson::parse(request.body.toStdString(), nullptr, false);
        std::vector<qint64> ids;
        bool readable = body.is_object() && body.contains("course_ids") && body["course_ids"].is_array();
        if (readable) {
            for (const OJson &id : body["course_ids"]) {
                if (!id.is_number_integer()) {
                    readable = false;
                    break;
                }
                ids.push_back(id.get<qint64>());
            }
        }
        if (!readable)
            return answer(nullptr, 422, "course_ids must be a list of subject ids");
        return answer(catalogue.departmentsFor(ids));
    }
    if (request.method != "GET")
        return textReply(405, "Method Not Allowed");
    static const QRegularExpression show(QStringLiteral("^/brochure/api/departments/([0-9]+)/show$"));
    static const QRegularExpression offering(
        QStringLiteral("^/brochure/api/departments/([0-9]+)/tertiary-institution-departments/([^/]+)$"));
    if (const auto match = show.match(request.path); match.hasMatch()) {
        const OJson *entry = catalogue.department(match.captured(1).toLongLong());
        return entry ? answer(catalogue.record(*entry, true)) : answer(nullptr, 404, "No department with that id");
    }
    if (const auto match = offering.match(request.path); match.hasMatch()) {
        const qint64 departmentId = match.captured(1).toLongLong();
        if (!catalogue.department(departmentId))
            return answer(nullptr, 404, "No department with that id");
        if (!isCategory(match.captured(2)))
            return answer(nullptr, 404, "No such institution category");
        return answer(catalogue.offerings(departmentId, match.captured(2)));
    }
    return textReply(404, "Not Found");
}

StandInServer::Reply ContentStandIn::replyFor(const StandInServer::Request &request) const
{
    if (request.path.startsWith(QLatin1String("/brochure/"))) {
        StandInServer::Reply reply = brochureReply(request);
        reply.delayMs = _brochureDelayMs;
        return reply;
    }
    if (request.path == QLatin1String("/api/theory-questions/evaluate"))
        return request.method == "POST" ? markTheoryAnswers(request.body) : textReply(405, "Method Not Allowed");
    if (request.method != "GET")
        return textReply(405, "Method Not Allowed");
    if (request.path == kPackagesPath && !_options.catalogueZeros.isEmpty()) {
        StandInServer::Reply reply = StandInServer::Reply::json(httpEncodedZeros(1024, _options.catalogueZeros));
        reply.headers.append(qMakePair(QByteArray("Content-Encoding"), _options.catalogueZeros));
        reply.trickleMs = 200;
        reply.trickleBytes = 16 * 1024;
        return reply;
    }
    if (request.path == kPackagesPath) {
        QString error;
        const std::optional<QByteArray> body = catalogue(&error);
        return body ? StandInServer::Reply::json(*body) : textReply(500, error.toUtf8());
    }
    static const QRegularExpression download(QStringLiteral("^/api/contents/courses/([0-9]+)/download$"));
    if (const auto match = download.match(request.path); match.hasMatch()) {
        QFile zip(zipFile(match.captured(1).toLongLong()));
        if (zip.fileName().isEmpty() || !zip.open(QIODevice::ReadOnly))
            return textReply(404, "No such course");
        StandInServer::Reply reply;
        reply.body = zip.readAll();
        reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/zip")));
        reply.noLength = _options.zipsWithoutLength;
        reply.cutOffAfter = _options.zipCutOffAfter;
        reply.stallAfter = _options.zipStallAfter;
        return reply;
    }
    static const QRegularExpression topicQuestions(QStringLiteral("^/api/topics/([0-9]+)/topic-questions$"));
    if (const auto match = topicQuestions.match(request.path); match.hasMatch())
        return topicQuestionsReply(match.captured(1).toLongLong(), request.query);
    return textReply(404, "Not Found");
}
