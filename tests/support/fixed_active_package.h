#pragma once

#include "storage/database/active_package.h"

#include <QList>

#include <optional>

// The active package as the stores see it, while it lives: the ids of its exam contents, or none.
class FixedActivePackage final : public ActivePackage
{
public:
    explicit FixedActivePackage(std::optional<QList<int>> ids)
        : _ids(std::move(ids))
    {
        setInstance(this);
    }
    ~FixedActivePackage() override { setInstance(nullptr); }
    FixedActivePackage(const FixedActivePackage &) = delete;
    FixedActivePackage &operator=(const FixedActivePackage &) = delete;

    void set(std::optional<QList<int>> ids) { _ids = std::move(ids); }
    std::optional<QList<int>> examContentIds() const override { return _ids; }

private:
    std::optional<QList<int>> _ids;
};
