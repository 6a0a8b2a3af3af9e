#pragma once

#include <QFuture>

#include <memory>

class BoxObject;

// The box that holds a record: it writes the record again under the key it is stored at.
class BoxObjectHome
{
public:
    virtual ~BoxObjectHome() = default;
    virtual QFuture<void> saveObject(const BoxObject *object) = 0;
};

// Base of the records that a key-value box keeps as shared objects. A record read from or put
// into a box is the box's own copy in memory; save() writes it back under its key. A copy of a
// record belongs to no box.
class BoxObject
{
public:
    BoxObject() = default;
    BoxObject(const BoxObject &) {}
    BoxObject &operator=(const BoxObject &) { return *this; }
    virtual ~BoxObject() = default;

    // Whether an open box holds this record.
    bool isInBox() const;
    // Writes the record back under its key. Throws StateError when no open box holds it; the
    // returned future reports the disk write.
    QFuture<void> save() const;

    // Called by the box store when the record enters a box.
    void setBoxHome(std::weak_ptr<BoxObjectHome> home) const { _home = std::move(home); }

private:
    mutable std::weak_ptr<BoxObjectHome> _home;
};
