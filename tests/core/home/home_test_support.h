#pragma once

// Fixtures shared by the tests of the Home tab: a package store that answers from memory, packages
// and learners.

#include "memory_package_stores.h"
#include "model/learner/user.h"
#include "model/packages/package.h"
#include "model/packages/package_stores.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <map>

// A package with the given exam contents (ids) and related packages (ids).
inline std::shared_ptr<Package> makePackage(qint64 id, const QString &displayName, std::vector<qint64> examContents,
                                            std::vector<qint64> related = {})
{
    auto package = std::make_shared<Package>();
    package->id = id;
    package->name = displayName;
    package->display_name = displayName;
    package->syllabus_url = QStringLiteral("https://syllabus.example/") + QString::number(id);
    for (qint64 examContentId : examContents) {
        ExamContent content;
        content.id = examContentId;
        content.exam_name = QStringLiteral("Exam ") + QString::number(examContentId);
        package->exam_contents.push_back(content);
    }
    for (qint64 relatedId : related) {
        RelatedPackage sibling;
        sibling.id = relatedId;
        sibling.display_name = QStringLiteral("Package ") + QString::number(relatedId);
        package->related_packages.push_back(sibling);
    }
    return package;
}

// The package with the reading text's subject listed in its first exam content.
inline std::shared_ptr<Package> withReadingText(std::shared_ptr<Package> package)
{
    CourseStatus readingText;
    readingText.id = Package::readingTextCourseId;
    readingText.exam_content_id = package->exam_contents.front().id;
    package->exam_contents.front().courses.push_back(readingText);
    return package;
}

// A learner whose local id, name and username are all id.
inline User learner(const QString &id)
{
    User user(id, QStringLiteral("0801"), id);
    user.localUserId = id;
    return user;
}
