#include "active_package.h"

namespace {

class SettableActivePackage final : public ActivePackage
{
public:
    std::optional<QList<int>> ids;
    std::optional<QList<int>> examContentIds() const override { return ids; }
};

SettableActivePackage defaultSource;
const ActivePackage *current = nullptr;

}

const ActivePackage &ActivePackage::instance()
{
    return current ? *current : defaultSource;
}

void ActivePackage::setInstance(const ActivePackage *source)
{
    current = source;
}

void ActivePackage::setDefaultExamContentIds(std::optional<QList<int>> ids)
{
    defaultSource.ids = std::move(ids);
}
