#pragma once

// Fixtures of the exam-preparation tests: a package store in memory, content made in the test
// (subject_content.h) and small record builders.

#include "installed_readers.h"
#include "memory_package_stores.h"
#include "subject_content.h"
#include "model/packages/package.h"
#include "model/packages/package_stores.h"
#include "prepare/prepare_readers.h"

#include <QString>

#include <memory>
#include <vector>

namespace preparetest {

using ::MemoryPackageStores;
using namespace subjecttest;

// A package with exam contents of these ids, named "Exam <id>".
inline std::shared_ptr<Package> makePackage(std::vector<qint64> examContents, bool topicMapped = true,
                                            bool hasTheory = false)
{
    auto package = std::make_shared<Package>();
    package->id = 12;
    package->name = QStringLiteral("Sample");
    package->display_name = QStringLiteral("Sample");
    package->topic_mapped = topicMapped;
    package->has_theory = hasTheory;
    for (qint64 id : examContents) {
        ExamContent content;
        content.id = id;
        content.exam_name = QStringLiteral("Exam ") + QString::number(id);
        package->exam_contents.push_back(content);
    }
    return package;
}

}

#include "core/routes/router.h"
#include "app_root.h"
#include "await_task.h"
#include "qml_items.h"
#include "qml_view.h"
#include "storage/database/user_database.h"

#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QSqlDatabase>
#include <QTest>
#include <QVariantList>

#include <initializer_list>

namespace preparetest {

// The route argument of the page on top of the stack.
inline QVariant topArgument()
{
    QQuickItem *top = Router::instance().currentItem();
    return top ? top->property("routeArgument") : QVariant();
}

// The first object of that name in the view (findDeep), as T.
template <typename T>
T *objectInView(QmlView *view, const QString &name)
{
    return qobject_cast<T *>(findDeep(view->root(), name));
}

// The numbers as a list of variants, as count options come from a controller.
inline QVariantList intList(std::initializer_list<int> values)
{
    QVariantList out;
    for (int value : values)
        out << value;
    return out;
}

// Waits until the database has run every statement given to it so far (a page that caches a list
// without waiting leaves its write queued). Statements run one at a time in the order given, so an
// empty one given now ends after them.
inline void drainDatabase(UserDatabase &database)
{
    awaitTask(database.run([](QSqlDatabase &) {}));
}

}
