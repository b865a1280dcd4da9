#include "console/functions.h"

namespace platform::console {

namespace {

constexpr FunctionEntry kFunctions[] = {
    {64500101, "合并报表"},       {64500102, "系统管理"}, {64500103, "报表维护"},
    {64500104, "数据导入"},       {64500105, "组合查询"}, {64500301, "集团导出"},
    {64500302, "集团导入"},       {50506401, "报表维护（账务）"},
};

}  // namespace

std::span<const FunctionEntry> SubsystemFunctions() { return kFunctions; }

}  // namespace platform::console
