/*
 * Holds the fixed list of subsystem functions the console offers, each an id with a caption marked
 * for translation; SubsystemFunctions hands out a view of that list in its declared order.
 */
#include "console/functions.h"

#include <QtGlobal>

namespace platform::console {

namespace {

constexpr FunctionEntry kFunctions[] = {
    {64500101, QT_TRANSLATE_NOOP("Console", "合并报表")},
    {64500102, QT_TRANSLATE_NOOP("Console", "系统管理")},
    {64500103, QT_TRANSLATE_NOOP("Console", "报表维护")},
    {64500104, QT_TRANSLATE_NOOP("Console", "数据导入")},
    {64500105, QT_TRANSLATE_NOOP("Console", "组合查询")},
    {64500301, QT_TRANSLATE_NOOP("Console", "集团导出")},
    {64500302, QT_TRANSLATE_NOOP("Console", "集团导入")},
    {50506401, QT_TRANSLATE_NOOP("Console", "报表维护（账务）")},
};

}  // namespace

std::span<const FunctionEntry> SubsystemFunctions() { return kFunctions; }

}  // namespace platform::console
