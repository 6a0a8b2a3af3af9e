#include "active_package.h"

#include "model/json/json_fields.h"

namespace {

class SettableActivePackage final : public ActivePackage
{
public:
    std::optional<QList<int>> ids;
    std::optional<QList<int>> examContentIds() const override { return ids; }
};

SettableActivePackage defaultSource;

}

const ActivePackage &ActivePackage::processDefault()
{
    return defaultSource;
}

void ActivePackage::setDefaultExamContentIds(std::optional<QList<int>> ids)
{
    defaultSource.ids = std::move(ids);
}
