#pragma once
// Every outside component the library meets, as recording fakes registered under their
// programmatic identifiers, a headless widget toolkit in the module state, and a fresh module
// state before and after. One FakeWorld per test.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "class_library_fakes.h"
#include "console_fakes.h"
#include "fake_navigator.h"
#include "framework_fakes.h"
#include "language_fakes.h"
#include "service_fakes.h"
#include "runtime/component_registry.h"
#include "runtime/param_dictionary.h"
#include "widgets/model/toolkit.h"

namespace quenta::fakes {

// The console's login property string, as the shared property store gives it.
inline constexpr const char* kDefaultProps = "Server=demo;User=admin;Language=CHS;";
// The string a system context keeps from the start-up that made it; the console's string may
// have changed since. A world's context starts with it, so a call that takes the wrong one of
// the two shows (the console's start-up writes the console's string into a context it makes).
inline constexpr const char* kContextProps = "Server=demo;User=admin;Language=CHS;Session=kept;";

class FakeWorld {
public:
    FakeWorld();
    ~FakeWorld();
    FakeWorld(const FakeWorld&) = delete;
    FakeWorld& operator=(const FakeWorld&) = delete;

    // Makes the component of an identifier unavailable ("cannot create object") for this world.
    void Remove(std::string_view progId);
    // Registers a factory for this world (replacing the fake).
    void Replace(std::string_view progId, runtime::ComponentRegistry::Factory factory);

    // The console's parameter dictionary of a function call.
    static runtime::ParamDictionaryRef Params(int32_t funcId);

    // The toolkit, also in the module state (toolkit and screen).
    std::shared_ptr<widgets::model::HeadlessToolkit> toolkit;

    // Console
    std::shared_ptr<FakeConsoleMain> console = std::make_shared<FakeConsoleMain>();
    std::shared_ptr<FakeConsoleService> consoleService = std::make_shared<FakeConsoleService>();
    // Framework library
    std::shared_ptr<FakeFrameworkServices> framework = std::make_shared<FakeFrameworkServices>();
    std::shared_ptr<FakeCommonUtilities> utilities = std::make_shared<FakeCommonUtilities>();
    std::shared_ptr<FakeSettingsStore> settings = utilities->settings;
    // Language
    std::shared_ptr<FakeLanguageService> language = std::make_shared<FakeLanguageService>();
    std::shared_ptr<TextLoaderBook> texts = std::make_shared<TextLoaderBook>();
    std::shared_ptr<FakeFormResourceLoader> formFonts = std::make_shared<FakeFormResourceLoader>();
    std::vector<std::shared_ptr<FakeTextLoader>> loaders;  // every loader made, in order
    // Utilities and services
    std::shared_ptr<FakePropertyStore> properties = std::make_shared<FakePropertyStore>();
    std::shared_ptr<FakeSecurity> security = std::make_shared<FakeSecurity>();
    std::shared_ptr<FakeBaseInfo> baseInfo = std::make_shared<FakeBaseInfo>();
    std::shared_ptr<FakeTips> tips = std::make_shared<FakeTips>();
    std::shared_ptr<FakeHelp> help = std::make_shared<FakeHelp>();
    std::shared_ptr<FakeFunctionLog> functionLog = std::make_shared<FakeFunctionLog>();
    std::shared_ptr<FakeDiagnosticsLog> diagnostics = std::make_shared<FakeDiagnosticsLog>();
    std::shared_ptr<FakeImportTool> importTool = std::make_shared<FakeImportTool>();
    std::shared_ptr<FakeFileApply> fileApply = std::make_shared<FakeFileApply>();
    // Class library: the cycle rows every period shares, the context, and every period and
    // empty scheme type made through the registry.
    runtime::RecordsetRef cycles = StandardCycleList();
    std::shared_ptr<FakeSystemContext> context = std::make_shared<FakeSystemContext>();
    std::vector<std::shared_ptr<FakeReportPeriod>> periods;
    std::vector<std::shared_ptr<FakeSchemeType>> emptySchemeTypes;
    int contextsCreated = 0;
    int securityCreated = 0;
    int propertyStoresCreated = 0;
    // Navigator windows made through the module state's factory.
    std::vector<std::shared_ptr<FakeNavigator>> navigators;

private:
    template <class T>
    void Register(std::string_view progId, std::shared_ptr<T> instance, int* counter = nullptr);

    std::vector<std::unique_ptr<runtime::ScopedRegistration>> registrations_;
};

}  // namespace quenta::fakes
