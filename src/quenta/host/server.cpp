/*
 * Maps the library's creatable identifiers to factory functions in one fixed table and serves them
 * through the exported C entry points. Registration copies the table into the process component
 * registry, class lookup hands out a factory by identifier, and the unload check reads the counter
 * that LiveObject's constructors and destructor keep. The attach and detach pair fills and empties
 * the console-owned pointers in the module state. Attach also plugs in the navigator window
 * factory the first time.
 */
#include "quenta/host/server.h"

#include <string>

#include "quenta/contracts/prog_ids.h"
#include "quenta/host/application.h"
#include "quenta/host/listeners.h"
#include "quenta/library.h"
#include "quenta/module_state.h"
#include "quenta/navigator/window/navigator_window_factory.h"
#include "runtime/text.h"

namespace quenta::host {

// A function-local static starts at zero on first use, so objects built during static
// initialisation elsewhere still find a valid counter whatever the order.
int32_t& LiveObject::Count() {
    static int32_t count = 0;
    return count;
}

namespace {

namespace progid = contracts::progid;

runtime::ObjectRef NewApplication() { return std::make_shared<Application>(); }
runtime::ObjectRef NewSubAppEvent() { return std::make_shared<SubAppEvent>(); }
runtime::ObjectRef NewControlAppEvent() {
    // Two interface paths lead to runtime::Object; the listener's is the identity.
    return std::static_pointer_cast<contracts::ILoadCtrlListener>(std::make_shared<ControlAppEvent>());
}
// Listed in the table so that class lookup succeeds for this identifier; the failure comes only
// when the factory is called.
runtime::ObjectRef NewEnums() {
    throw runtime::Error(runtime::err::kCannotCreateObject,
                         std::string(progid::kEnums) +
                             " only carries the published enumerations; it cannot be created",
                         kLibraryName);
}

struct ClassEntry {
    std::string_view progId;
    runtime::ObjectRef (*make)();
};

// Order has no effect: lookups scan linearly and registration handles entries one by one by
// identifier.
constexpr ClassEntry kClasses[] = {
    {progid::kApplication, &NewApplication},
    {progid::kSubAppEvent, &NewSubAppEvent},
    {progid::kControlAppEvent, &NewControlAppEvent},
    {progid::kEnums, &NewEnums},
};

}  // namespace
}  // namespace quenta::host

using quenta::host::kClasses;

int32_t DllRegisterServer() {
    auto& registry = runtime::ComponentRegistry::Instance();
    for (const auto& c : kClasses) registry.Register(c.progId, c.make);
    return quenta::host::kServerOk;
}

int32_t DllUnregisterServer() {
    auto& registry = runtime::ComponentRegistry::Instance();
    for (const auto& c : kClasses) registry.Unregister(c.progId);
    return quenta::host::kServerOk;
}

// Linear scan, first match wins; with no match, *factory is left as the caller passed it.
int32_t DllGetClassObject(const char* progId, runtime::ComponentRegistry::Factory* factory) {
    if (!progId || !factory) return quenta::host::kNullPointer;
    for (const auto& c : kClasses)
        if (runtime::text::EqualsNoCase(c.progId, progId)) {
            *factory = c.make;
            return quenta::host::kServerOk;
        }
    return quenta::host::kClassNotAvailable;
}

// The counter rises on construction and copy construction of each LiveObject base and falls on
// destruction.
bool DllCanUnloadNow() { return quenta::host::LiveObject::Count() == 0; }

int32_t QuentaAttachHost(const std::shared_ptr<quenta::contracts::widgets::IToolkit>* toolkit,
                         const std::shared_ptr<quenta::contracts::widgets::IScreen>* screen) {
    // Both the outer pointer and the shared_ptr it points to must be set; on any failure the
    // module state is left unchanged.
    if (!toolkit || !*toolkit || !screen || !*screen) return quenta::host::kNullPointer;
    quenta::ModuleState& state = quenta::State();
    state.toolkit = *toolkit;
    state.screen = *screen;
    // The factory is registered only on the first attach that finds it empty; later attaches
    // replace toolkit and screen but keep the factory.
    if (!state.navigatorFactory) quenta::navigator::RegisterNavigatorWindow();
    return quenta::host::kServerOk;
}

int32_t QuentaDetachHost() {
    quenta::ModuleState& state = quenta::State();
    // The console's objects: they must not outlive the console that made them. Lookups made
    // after this start over; the login context and the period stay the library's own.
    state.toolkit.reset();
    state.screen.reset();
    state.help.reset();
    state.diagnosticsLog.reset();
    state.frameworkServices.reset();
    state.commonUtilities.reset();
    state.languageService.reset();
    state.formResourceLoader.reset();
    state.textLoader.reset();
    // The ready flag drops with the loader so that the next lookup prepares a new loader;
    // textCache and navigatorFactory are not touched, so cached texts survive a detach.
    state.textLoaderReady = false;
    return quenta::host::kServerOk;
}
