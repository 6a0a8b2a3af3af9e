#pragma once

#include "box.h"
#include "support/replaceable.h"

#include <QFuture>
#include <QString>
#include <qcoro/qcorofwd.h>

#include <map>
#include <memory>
#include <vector>

// The key-value box store: one file per box ("<name>.box") in one folder, and the record types
// the boxes may hold. One store serves the process (instance()); tests install their own.
class BoxStore : public Replaceable<BoxStore>
{
    friend Replaceable<BoxStore>;
    // What instance() gives while nothing is installed.
    static BoxStore &processDefault();

public:
    BoxStore() = default;
    ~BoxStore();
    BoxStore(const BoxStore &) = delete;
    BoxStore &operator=(const BoxStore &) = delete;

    // Points the store at folder, creating it when missing. Boxes opened before keep their files.
    void init(const QString &folder);
    const QString &folder() const { return _folder; }

    void registerAdapter(std::unique_ptr<BoxAdapter> adapter);
    bool isAdapterRegistered(quint8 typeId) const { return _types.contains(typeId); }
    const BoxTypeRegistry &types() const { return _types; }

    // The open box of that name, opening (or creating) its file when needed. Overlapping calls
    // give the same box. Fails with BoxFormatError when the file cannot be decoded, with
    // DatabaseError when it cannot be opened, and with StateError before init() and after
    // closeAll().
    QCoro::Task<std::shared_ptr<Box>> openBox(QString name);
    bool isBoxOpen(const QString &name) const;
    // The open box of that name, or nullptr.
    std::shared_ptr<Box> box(const QString &name) const;
    QCoro::Task<void> closeBox(QString name);
    // Closes the box when it is open, then removes its file.
    QCoro::Task<void> deleteBoxFromDisk(QString name);
    QString pathOf(const QString &name) const;

    // At the end of the run: lets every open box finish its writes and closes it; a box still
    // being opened or closed stops with them (its opening fails, its closing is done). No box opens
    // afterwards.
    void closeAll();

private:
    // A transition that closeAll() stops, held until the opening or closing is over.
    std::shared_ptr<BoxTransition> underway();

    QString _folder;
    BoxTypeRegistry _types;
    std::map<QString, std::shared_ptr<Box>> _boxes;
    // The boxes being opened, for a second caller to wait on.
    std::map<QString, QFuture<std::shared_ptr<Box>>> _opening;
    // Every box being opened or closed: a box being closed is out of _boxes already.
    std::vector<std::shared_ptr<BoxTransition>> _underway;
    bool _closed = false;
    // Cleared as the store goes: an opening or closing that resumes afterwards leaves it alone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
