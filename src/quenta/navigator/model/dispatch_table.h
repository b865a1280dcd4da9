#pragma once
// The fixed table from a node's function id (FLookView) to what opens in the content pane:
// the list (id 1) or a function control, with the rights checked before it is hosted.
#include <cstdint>
#include <span>
#include <string_view>

namespace quenta::navigator {

// Function id that lists the node's children instead of hosting a control.
inline constexpr int32_t kListFunction = 1;

// One rights check: right number and access kind (1 open, 16 and 4 as the table gives them).
struct RightCheck {
    int32_t right;
    int32_t kind;
    bool operator==(const RightCheck&) const = default;
};

struct DispatchRow {
    int32_t lookView;
    RightCheck rights[3];
    int32_t rightCount;
    std::string_view progId;     // empty for the list
    std::string_view extraText;  // second argument of LoadSubControl; usually empty

    std::span<const RightCheck> Rights() const { return {rights, static_cast<std::size_t>(rightCount)}; }
};

// Every row, ordered by function id.
std::span<const DispatchRow> DispatchTable();

// The row of a function id; null when the id has none.
const DispatchRow* FindDispatchRow(int32_t lookView);

}  // namespace quenta::navigator
