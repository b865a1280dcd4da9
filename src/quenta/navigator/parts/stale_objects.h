#pragma once
// Objects another console deleted while this one still shows them. The tree list is read once
// and patched only by this console's own changes, so a node or item may outlive its object;
// acting on one would ask about it, or fail with an id the user never saw.
#include <cstdint>
#include <optional>
#include <string>

#include "quenta/navigator/model/navigator_model.h"
#include "quenta/navigator/parts/ports.h"

namespace quenta::navigator {

class StaleObjects {
public:
    StaleObjects(NavigatorModel& model, ITreeBuilder& builder);

    // When the object of a path id the tree list holds is gone from the database: says so,
    // naming it as it is shown, refreshes the node it was listed under and answers that
    // node's id. Otherwise (also when the check itself fails) nothing.
    std::optional<int32_t> GoneFrom(int32_t pathId, const std::string& shownName);

private:
    NavigatorModel& model_;
    ITreeBuilder& builder_;
};

}  // namespace quenta::navigator
