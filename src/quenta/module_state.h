#pragma once
// Process-wide state of the library, in one place. Created on first use and kept for the
// life of the process; tests reset it between cases.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "quenta/contracts/consolidation.h"
#include "quenta/contracts/diagnostics_log.h"
#include "quenta/contracts/framework.h"
#include "quenta/contracts/help.h"
#include "quenta/contracts/language.h"
#include "quenta/contracts/widgets/screen.h"
#include "quenta/contracts/widgets/toolkit.h"
#include "quenta/navigator_window.h"
#include "runtime/param_dictionary.h"

namespace quenta {

// Platform id, major and minor version as the host reports them.
struct PlatformVersion {
    int32_t platformId = 0;
    int32_t major = 0;
    int32_t minor = 0;
};
// Reads the version; empty when it cannot be read.
using VersionProvider = std::function<std::optional<PlatformVersion>()>;
// The system locale name, e.g. "zh_TW.UTF-8"; empty when it cannot be read.
using LocaleProvider = std::function<std::string()>;

struct ModuleState {
    // Screen of the host toolkit: mouse pointer and event pump. Empty until the host sets it;
    // without it the wait cursor still counts but shows nothing.
    std::shared_ptr<contracts::widgets::IScreen> screen;

    // Wait cursor: the number of WaitCursor objects alive.
    int32_t waitCursorCount = 0;

    // Diagnostics log: created by the first LogStart at most once, dropped when it reports
    // tracing off and never created again.
    std::shared_ptr<contracts::IDiagnosticsLog> diagnosticsLog;
    bool diagnosticsLogCreationAttempted = false;

    // Help component: created by the first F1 and kept.
    std::shared_ptr<contracts::IHelpViewer> help;

    // Platform information: the version source; empty means this build's own platform.
    VersionProvider versionProvider;

    // Widget toolkit the library's own windows are made with (the host sets it, usually
    // together with `screen`).
    std::shared_ptr<contracts::widgets::IToolkit> toolkit;

    // System context: created by the first start-up and never replaced.
    contracts::SystemContextRef systemContext;
    // Current report period and scheme type: created on first access; the period dialog and
    // the console entry replace the scheme type.
    std::shared_ptr<contracts::IReportPeriod> currentPeriod;
    std::shared_ptr<contracts::ISchemeType> currentSchemeType;
    // Clone of the console's parameter dictionary of the latest console call.
    runtime::ParamDictionaryRef loginDictionary;
    // Set by the standalone start and never reset.
    bool standaloneMode = false;
    // The library's help file, set at every start-up.
    std::string helpFile;

    // Text lookup: cache of looked-up texts by exact trimmed key (never cleared), the resource
    // loader and whether it has been prepared. Display texts keep their letter case: "abc" and
    // "ABC" are two keys.
    std::unordered_map<std::string, std::string> textCache;
    std::shared_ptr<contracts::ITextLoader> textLoader;
    bool textLoaderReady = false;
    // Language: the console's language service, the login's language for form fonts (read
    // once) and the form font loader.
    std::shared_ptr<contracts::ILanguageService> languageService;
    std::string fontLanguage;
    std::shared_ptr<contracts::IFormResourceLoader> formResourceLoader;

    // System character set: 0 until computed (a computed 0 is computed again next time);
    // the locale source, empty meaning the process environment.
    int32_t systemCharset = 0;
    LocaleProvider localeProvider;

    // The console's framework objects, created on first use and kept.
    std::shared_ptr<contracts::IFrameworkServices> frameworkServices;
    std::shared_ptr<contracts::ICommonUtilities> commonUtilities;

    // Makes the navigator window; empty until the navigator is plugged in.
    quenta::NavigatorFactory navigatorFactory;
};

// The one module state, created on first use.
ModuleState& State();

// Replaces the module state by a fresh one. For tests only.
void ResetStateForTests();

}  // namespace quenta
