#pragma once
// What a stand-in knows of the function it stands in for: the function number of the
// navigator's dispatch table and the function's name (base text, see ControlText).
#include <cstdint>
#include <string_view>

namespace platform::controls {

struct FunctionInfo {
    int32_t number = 0;        // 0: not a function of the dispatch table
    const char* name = nullptr;
};

// errInfo tells apart the two functions that share one control (it carries "2" or "0").
FunctionInfo DescribeFunction(std::string_view progId, std::string_view errInfo);

// The base text of a context entry's meaning ("当前节点" for "CurPathKey"), null when unknown.
const char* ContextKeyText(std::string_view key);

}  // namespace platform::controls
