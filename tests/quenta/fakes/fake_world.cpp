/*
 * Builds and tears down one test world. The constructor resets module state and installs a
 * headless toolkit as both toolkit and screen. It makes the navigator factory record each
 * navigator, seeds properties, security grants, the context's period and login string, and then
 * registers each fake under its identifier. Every registration is a scoped object in
 * registrations_, and Replace and Remove stack more on top. The destructor resets state and then
 * releases them newest first.
 */
#include "fake_world.h"

#include "quenta/contracts/prog_ids.h"
#include "quenta/module_state.h"

namespace quenta::fakes {

namespace progid = quenta::contracts::progid;

template <class T>
void FakeWorld::Register(std::string_view progId, std::shared_ptr<T> instance, int* counter) {
    // The factory captures the shared instance, so each creation returns the same fake and bumps
    // counter when one is given; contextsCreated counts requests for the context.
    registrations_.push_back(std::make_unique<runtime::ScopedRegistration>(std::string(progId), [instance, counter] {
        if (counter) ++*counter;
        return runtime::ObjectRef(instance);
    }));
}

void FakeWorld::Replace(std::string_view progId, runtime::ComponentRegistry::Factory factory) {
    registrations_.push_back(std::make_unique<runtime::ScopedRegistration>(std::string(progId), std::move(factory)));
}

void FakeWorld::Remove(std::string_view progId) {
    // Earlier registrations come back when the world ends.
    Replace(progId, [] { return runtime::ObjectRef(); });
}

FakeWorld::FakeWorld() {
    quenta::ResetStateForTests();
    toolkit = widgets::model::CreateHeadlessToolkit();
    quenta::ModuleState& state = quenta::State();
    state.toolkit = toolkit;
    // An aliasing shared_ptr: it shares ownership with toolkit while pointing at it as an IScreen.
    state.screen = std::shared_ptr<quenta::contracts::widgets::IScreen>(toolkit, toolkit.get());
    state.navigatorFactory = [this] {
        auto nav = std::make_shared<FakeNavigator>();
        navigators.push_back(nav);
        return nav;
    };

    properties->value = kDefaultProps;
    security->granted = {{43, 1}, {51, 1}, {53, 1}, {54, 2}};
    // This period and each one made through kReportPeriod share the cycles rows, so AddWeeklyCycle
    // on cycles reaches them all.
    context->catalog = std::make_shared<FakeReportPeriod>(cycles);
    context->login->props = kContextProps;

    Register(progid::kConsoleService, consoleService);
    Register(progid::kFrameworkServices, framework);
    Register(progid::kCommonUtilities, utilities);
    Register(progid::kLanguageService, language);
    Register(progid::kFormResourceLoader, formFonts);
    // Unlike the fixed fakes, each creation makes a new loader over the shared texts book and
    // records it in loaders.
    Replace(progid::kTextLoader, [this] {
        auto loader = std::make_shared<FakeTextLoader>(texts);
        loaders.push_back(loader);
        return runtime::ObjectRef(loader);
    });
    Register(progid::kSharedPropertyStore, properties, &propertyStoresCreated);
    Register(progid::kSecurity, security, &securityCreated);
    Register(progid::kBaseInfo, baseInfo);
    Register(progid::kTips, tips);
    Register(progid::kHelp, help);
    Register(progid::kFunctionLog, functionLog);
    Register(progid::kDiagnosticsLog, diagnostics);
    Register(progid::kImportTool, importTool);
    Register(progid::kFileApply, fileApply);
    Register(progid::kSystemContext, context, &contextsCreated);
    Replace(progid::kReportPeriod, [this] {
        auto period = std::make_shared<FakeReportPeriod>(cycles);
        periods.push_back(period);
        return runtime::ObjectRef(period);
    });
    Replace(progid::kSchemeType, [this] {
        auto type = std::make_shared<FakeSchemeType>();
        emptySchemeTypes.push_back(type);
        return runtime::ObjectRef(type);
    });
}

FakeWorld::~FakeWorld() {
    quenta::ResetStateForTests();
    // The console holds the listeners and they hold the console: break the cycle.
    console->calls.clear();
    console->containers.clear();
    // Newest first, so every registration puts back what was there before it.
    while (!registrations_.empty()) registrations_.pop_back();
}

runtime::ParamDictionaryRef FakeWorld::Params(int32_t funcId) {
    auto dict = runtime::ParamDictionary::Create();
    // The dictionary holds only FUNCID, e.g. Params(12) gives FUNCID=12.
    dict->Item("FUNCID", funcId);
    return dict;
}

}  // namespace quenta::fakes
