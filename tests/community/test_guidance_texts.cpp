// The words and layout rules of the guidance pages: capitalised categories, the state line, the
// result headings, the requirement chips of one exam, the department search, the option cards'
// columns and the progress of a step.
#include "community/guidance/guidance_texts.h"
#include "test_registry.h"

#include <QtTest>

namespace {

// Feeds fixed inputs to the functions of GuidanceTexts and compares each result with the exact
// text, list or number expected. Most checks are table-driven: Qt Test calls the slot ending in
// _data first, then runs the slot of the same name once per row, and QFETCH reads the columns by
// name and type. Three small builders supply the variant maps that stand for requirements, courses
// and departments. No state is shared between the tests, so their order does not matter.
QVariantMap requirement(const QVariant &type, const QVariant &course)
{
    QVariantMap map { { QStringLiteral("type"), type } };
    // An invalid course leaves the key out altogether, so the map has no "course" entry rather
    // than an empty one.
    if (course.isValid())
        map.insert(QStringLiteral("course"), course);
    return map;
}

// The title is a QVariant so that a row can pass an invalid one: the "course_title" key is then
// present but holds no value, unlike a requirement whose course is missing.
QVariantMap course(const QVariant &title)
{
    return { { QStringLiteral("id"), 3 },
             { QStringLiteral("course_code"), QStringLiteral("BIO") },
             { QStringLiteral("course_title"), title } };
}

QVariantMap department(qint64 id, const QString &name)
{
    return { { QStringLiteral("id"), id }, { QStringLiteral("name"), name } };
}

} // namespace

class TestGuidanceTexts : public QObject
{
    Q_OBJECT

private slots:
    void capitalize_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // Only blanks separate words here; a hyphen does not, so "education" keeps its small
        // letter.
        QTest::newRow("hyphenated word") << "college-of-education"
                                         << "College-of-education";
        QTest::newRow("one word") << "university"
                                  << "University";
        // The letters after the first are lowered, not just left as they came.
        QTest::newRow("capitals") << "MONOTECHNIC"
                                  << "Monotechnic";
        QTest::newRow("words") << "innovation enterprise"
                               << "Innovation Enterprise";
        // Splitting on blanks must keep the empty piece between two of them, or the text would
        // come back with a single blank.
        QTest::newRow("double blank kept") << "a  b"
                                           << "A  B";
        QTest::newRow("empty") << ""
                               << "";
    }
    void capitalize()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(GuidanceTexts::capitalize(text), shown);
    }

    void stateLine_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("line");
        QTest::newRow("capitals") << "LAGOS"
                                  << "Lagos State";
        QTest::newRow("lower case") << "oyo"
                                    << "Oyo State";
        // Unlike capitalize(), which raises each word, only the first letter of the whole name is
        // raised: "AKWA IBOM" gives "Akwa ibom".
        QTest::newRow("two words keep one capital") << "AKWA IBOM"
                                                    << "Akwa ibom State";
        // An empty state gives an empty line, not a lone " State".
        QTest::newRow("none") << ""
                              << "";
    }
    void stateLine()
    {
        QFETCH(QString, state);
        QFETCH(QString, line);
        QCOMPARE(GuidanceTexts::stateLine(state), line);
    }

    void headings()
    {
        // The last argument tells whether there are results: true starts the heading with "Every",
        // false with "No". The category goes in as it is, without capitals.
        QCOMPARE(GuidanceTexts::offeringHeading("university", "Medicine", true),
                 QStringLiteral("Every university offering Medicine."));
        QCOMPARE(GuidanceTexts::offeringHeading("monotechnic", "Law", false),
                 QStringLiteral("No monotechnic offering Law."));
        QCOMPARE(GuidanceTexts::offeringHeading("college-of-education", "Law", true),
                 QStringLiteral("Every college-of-education offering Law."));

        // The heading is built from the course codes alone, so these maps carry no id or title.
        const QVariantList chosen { QVariantMap { { "course_code", "ENG" } },
                                    QVariantMap { { "course_code", "MTH" } } };
        QCOMPARE(GuidanceTexts::careerHeading(chosen, true), QStringLiteral("Courses for ENG, MTH."));
        QCOMPARE(GuidanceTexts::careerHeading(chosen, false), QStringLiteral("No Courses for ENG, MTH."));
        // With no subjects the joined codes are empty, and the blank before the full stop stays.
        QCOMPARE(GuidanceTexts::careerHeading({}, false), QStringLiteral("No Courses for ."));

        QCOMPARE(
            GuidanceTexts::schoolFinderHeading("Select any course of your choice"),
            QStringLiteral("Select any course of your choice. Choose an institution type, then search for a course."));
    }

    void requirementTitles_data()
    {
        QTest::addColumn<QVariantList>("requirements");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("titles");
        // The two exams are interleaved so that both filtering and order are tested. "UTME" picks
        // the first and third entries; "utme" with Physics matches neither exam because the
        // comparison is case-sensitive.
        const QVariantList mixed { requirement("UTME", course("Biology")),
                                   requirement("SSCE", course("English Language")),
                                   requirement("UTME", course("Chemistry")), requirement("utme", course("Physics")),
                                   requirement("SSCE", QVariant()) };
        QTest::newRow("UTME in list order, lower case left out")
            << mixed << "UTME" << QStringList { "Biology", "Chemistry" };
        // A requirement without a course still counts and gets the placeholder title, so the
        // number of chips equals the number of matching requirements.
        QTest::newRow("SSCE, one without course")
            << mixed << "SSCE" << QStringList { "English Language", "Required subject" };
        QTest::newRow("course without title")
            << QVariantList { requirement("UTME", course(QVariant())) } << "UTME" << QStringList { "Required subject" };
        // The "type" key exists here but holds no value; such an entry is skipped.
        QTest::newRow("null type") << QVariantList { requirement(QVariant(), course("Biology")) } << "UTME"
                                   << QStringList {};
        QTest::newRow("only UTME gives no SSCE")
            << QVariantList { requirement("UTME", course("Biology")) } << "SSCE" << QStringList {};
    }
    void requirementTitles()
    {
        QFETCH(QVariantList, requirements);
        QFETCH(QString, type);
        QFETCH(QStringList, titles);
        QCOMPARE(GuidanceTexts::requirementTitles(requirements, type), titles);
    }

    void filterDepartments_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::newRow("empty gives all") << "" << QList<qint64> { 1, 2, 3, 4 };
        QTest::newRow("blanks give all") << "  " << QList<qint64> { 1, 2, 3, 4 };
        // "ENGIN" is found inside "Civil Engineering" (2) and "Petroleum Engineering" (3).
        QTest::newRow("any case, inside the name") << "ENGIN" << QList<qint64> { 2, 3 };
        QTest::newRow("blanks around ignored") << " law " << QList<qint64> { 4 };
        QTest::newRow("no match") << "zoology" << QList<qint64> {};
    }
    void filterDepartments()
    {
        QFETCH(QString, query);
        QFETCH(QList<qint64>, ids);
        const QVariantList all { department(1, "Medicine and Surgery"), department(2, "Civil Engineering"),
                                 department(3, "Petroleum Engineering"), department(4, "Law") };
        // Comparing the ids in sequence also checks that the filter keeps the order of the list.
        QList<qint64> found;
        for (const QVariant &entry : GuidanceTexts::filterDepartments(all, query))
            found.append(entry.toMap().value("id").toLongLong());
        QCOMPARE(found, ids);
    }

    void optionCards_data()
    {
        QTest::addColumn<double>("available");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("cardWidth");
        QTest::newRow("699: one per row") << 699.0 << 1 << 699.0;
        // From 700 on, two cards share the row with 12 left between them: (700 - 12) / 2 = 344,
        // and for 760 (760 - 12) / 2 = 374. Below 700 the single card takes the full width.
        QTest::newRow("700: two per row") << 700.0 << 2 << 344.0;
        QTest::newRow("760") << 760.0 << 2 << 374.0;
        QTest::newRow("narrow") << 300.0 << 1 << 300.0;
    }
    void optionCards()
    {
        QFETCH(double, available);
        QFETCH(int, columns);
        QFETCH(double, cardWidth);
        QCOMPARE(GuidanceTexts::optionColumns(available), columns);
        QCOMPARE(GuidanceTexts::optionCardWidth(available), cardWidth);
    }

    void progress_data()
    {
        QTest::addColumn<int>("steps");
        QTest::addColumn<double>("value");
        // The value is one divided by the steps: 1 / 2 = 0.5 and 1 / 4 = 0.25.
        QTest::newRow("selection step") << 2 << 0.5;
        QTest::newRow("result page") << 1 << 1.0;
        // Zero and negative counts give a full bar, which avoids a division by zero and a value
        // below 0.
        QTest::newRow("no count") << 0 << 1.0;
        QTest::newRow("negative") << -3 << 1.0;
        QTest::newRow("four") << 4 << 0.25;
    }
    void progress()
    {
        QFETCH(int, steps);
        QFETCH(double, value);
        QCOMPARE(GuidanceTexts::progressValue(steps), value);
    }
};

// The tests need no window, hence the main without a GUI. The moc file is included below because
// the Q_OBJECT class is declared in a .cpp file.
BP_TEST_GUILESS_MAIN(TestGuidanceTexts)
#include "test_guidance_texts.moc"
