/*
 * Supplies the fallback package source, one constant object that reports no active package through
 * an empty optional.
 */
#include "active_package.h"

#include "model/json/json_fields.h"

namespace {

class NoActivePackage final : public ActivePackage
{
public:
    std::optional<QList<int>> examContentIds() const override { return std::nullopt; }
};

}

const ActivePackage &ActivePackage::processDefault()
{
    static const NoActivePackage none;
    return none;
}
