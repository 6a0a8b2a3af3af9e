#include "box_store.h"

#include "model/json/json_fields.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPromise>
#include <QRegularExpression>
#include <qcoro/qcorofuture.h>

namespace {

BoxStore &processStore()
{
    // Lives for the whole process; its boxes are closed when the application quits, or at the
    // latest when the application object goes (a program that never runs its event loop, such as
    // a test): a box's thread must not run on as the process ends.
    static BoxStore *store = [] {
        auto *made = new BoxStore;
        if (auto *app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, [made] { made->closeAll(); });
        qAddPostRoutine([] { store->closeAll(); });
        return made;
    }();
    return *store;
}

void requireValidName(const QString &name)
{
    static const QRegularExpression valid(QStringLiteral("^[a-z0-9_]{1,64}$"));
    if (!valid.match(name).hasMatch())
        throw StateError(QStringLiteral("\"%1\" is not a valid box name.").arg(name));
}

}

BoxStore::~BoxStore()
{
    closeAll();
    *_alive = false;
}

BoxStore &BoxStore::processDefault()
{
    return processStore();
}

void BoxStore::init(const QString &folder)
{
    if (!QDir().mkpath(folder))
        throw DatabaseError(QStringLiteral("The box folder %1 cannot be created.").arg(folder));
    _folder = QDir(folder).absolutePath();
}

void BoxStore::registerAdapter(std::unique_ptr<BoxAdapter> adapter)
{
    _types.add(std::move(adapter));
}

QString BoxStore::pathOf(const QString &name) const
{
    requireValidName(name);
    if (_folder.isEmpty())
        throw StateError(QStringLiteral("The box store has no folder yet."));
    return QDir(_folder).filePath(name + QStringLiteral(".box"));
}

QCoro::Task<std::shared_ptr<Box>> BoxStore::openBox(QString name)
{
    if (auto open = box(name))
        co_return open;
    if (const auto pending = _opening.find(name); pending != _opening.end()) {
        QFuture<std::shared_ptr<Box>> future = pending->second;
        auto box = co_await future;
        co_return box;
    }
    if (_closed)
        throw StateError(BoxTransition::quittingMessage(name));
    const QString path = pathOf(name);

    auto promise = std::make_shared<QPromise<std::shared_ptr<Box>>>();
    promise->start();
    _opening[name] = promise->future();
    const auto opening = underway();
    // The store may go while the box opens: its destruction stops the opening, which then fails
    // without reading the store.
    const std::shared_ptr<bool> alive = _alive;
    try {
        std::shared_ptr<Box> opened = co_await Box::open(name, path, _types, opening);
        if (!*alive)
            throw StateError(BoxTransition::quittingMessage(name));
        _opening.erase(name);
        std::erase(_underway, opening);
        _boxes[name] = opened;
        promise->addResult(opened);
        promise->finish();
        co_return opened;
    } catch (...) {
        if (*alive) {
            _opening.erase(name);
            std::erase(_underway, opening);
        }
        promise->setException(std::current_exception());
        promise->finish();
        throw;
    }
}

bool BoxStore::isBoxOpen(const QString &name) const
{
    return box(name) != nullptr;
}

std::shared_ptr<Box> BoxStore::box(const QString &name) const
{
    const auto it = _boxes.find(name);
    return it != _boxes.end() && it->second->isOpen() ? it->second : nullptr;
}

QCoro::Task<> BoxStore::closeBox(QString name)
{
    const auto it = _boxes.find(name);
    if (it == _boxes.end())
        co_return;
    const std::shared_ptr<Box> box = it->second;
    _boxes.erase(it);
    const auto closing = underway();
    // The store may go while the box closes: its destruction ends the closing.
    const std::shared_ptr<bool> alive = _alive;
    co_await box->close(closing);
    if (*alive)
        std::erase(_underway, closing);
}

std::shared_ptr<BoxTransition> BoxStore::underway()
{
    return _underway.emplace_back(std::make_shared<BoxTransition>());
}

QCoro::Task<> BoxStore::deleteBoxFromDisk(QString name)
{
    const QString path = pathOf(name);
    co_await closeBox(name);
    for (const QString &suffix :
         { QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal") }) {
        QFile file(path + suffix);
        if (file.exists() && !file.remove())
            throw DatabaseError(
                QStringLiteral("The box file %1 cannot be deleted: %2").arg(file.fileName(), file.errorString()));
    }
}

void BoxStore::closeAll()
{
    _closed = true;
    // A box being opened has its thread already, and one being closed still has its thread: it
    // ends now, or it would run on past the program's end (nothing resumes the opening or the
    // closing once the event loop has ended).
    for (const auto &transition : _underway)
        transition->stop();
    auto boxes = std::move(_boxes);
    _boxes.clear();
    for (auto &[name, open] : boxes)
        open->closeNow();
}
