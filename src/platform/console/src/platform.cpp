/*
 * Sets up the platform's services for one console, with help, tips and the framework's boxes all
 * drawing their texts from one translator over the language setting. The constructor registers the
 * database services when there is a database, then framework, language and support; the destructor
 * unregisters them in the opposite order. PublishLogin writes the login properties for the current
 * process, and ChooseDemoSchemeType presets a scheme type for a freshly seeded database.
 */
#include "console/platform.h"

#include "framework/common_utilities.h"
#include "framework/qt_services.h"
#include "framework/register.h"
#include "framework/settings_store.h"
#include "framework/toolbar_directory.h"
#include "language/form_font_loader.h"
#include "language/language_service.h"
#include "language/register.h"
#include "language/text_loader.h"
#include "quenta/contracts/framework.h"
#include "quenta/contracts/prog_ids.h"
#include "runtime/component_registry.h"
#include "runtime/error.h"
#include "services/catalog.h"
#include "services/register.h"
#include "support/diagnostics_log.h"
#include "support/help_viewer.h"
#include "support/property_store.h"
#include "support/register.h"
#include "support/tips_window.h"

namespace platform::console {

Platform::Platform(services::DatabaseRef database)
    : database_(std::move(database)),
      properties_(std::make_shared<support::PropertyStore>()),
      language_(std::make_shared<language::LanguageSetting>()),
      translator_(std::make_shared<language::Translator>(language_)),
      fonts_(std::make_shared<language::FormFonts>()),
      toolbars_(std::make_shared<framework::ToolbarDirectory>()),
      log_(std::make_shared<support::DiagnosticsLog>()),
      // Its boxes' own labels follow the language, as the questions the console asks do.
      framework_(std::make_shared<framework::QtFrameworkServices>(
          [translator = translator_](const std::string& key) { return (*translator)(key); }, toolbars_)),
      utilities_(std::make_shared<framework::CommonUtilities>(std::make_shared<framework::QSettingsStore>())) {
    // Help and tips get the same translator as the framework services, so all their texts follow
    // the one language setting.
    framework::TextFn text = [translator = translator_](const std::string& key) { return (*translator)(key); };
    help_ = std::make_shared<support::HelpPresenter>(text);
    tips_ = std::make_shared<support::TipsPresenter>(text);

    // Without a database no services are registered, and the destructor skips unregistering them
    // too.
    if (database_) {
        services::RegisterServices(database_);
        // A read-only database says so once, at the first write attempt; every write still
        // raises its error to the caller.
        database_->SetReadOnlyNotice([](const std::string& message) {
            try {
                // The framework services are looked up through the component registry each time
                // the notice fires, not captured, so the notice reaches whatever is registered
                // then.
                runtime::CreateObject<quenta::contracts::IFrameworkServices>(quenta::contracts::progid::kFrameworkServices)
                    ->ShowMessage(message);
            } catch (const runtime::Error&) {
                // No one to tell: the write's own error still reaches its caller.
            }
        });
    }
    framework::RegisterFramework(framework_, utilities_);
    language::RegisterLanguage(language_, fonts_);
    support::RegisterSupport({properties_, log_, help_, tips_});
}

// Unregisters in the reverse of the constructor's order; the read-only notice is cleared before
// the database services are unregistered.
Platform::~Platform() {
    support::UnregisterSupport();
    language::UnregisterLanguage();
    framework::UnregisterFramework();
    if (database_) {
        database_->SetReadOnlyNotice(nullptr);
        services::UnregisterServices();
    }
}

void Platform::Unattended(std::function<void(const std::string&)> log) { framework_->SetUnattendedLog(std::move(log)); }

std::string Platform::DatabaseCaption() const {
    if (!database_) return {};
    return database_->Name() + (database_->ReadOnly() ? "（只读）" : "");
}

std::string Platform::PublishLogin(Login login) {
    // An empty language takes the current setting, otherwise the caller's is kept; the returned
    // string is exactly what was published.
    if (login.language.empty()) login.language = language_->Current();
    std::string props = LoginPropsString(login);
    properties_->Publish(support::CurrentProcessId(), support::kLoginPropsName, props);
    return props;
}

void ChooseDemoSchemeType(const services::DatabaseRef& database, quenta::contracts::ISettingsStore& settings) {
    // Runs only right after the database was seeded and never overrides a scheme type the user
    // already has; the first listed type is the one written.
    if (!database || !database->SeededNow()) return;
    // Where the period dialog reads and writes the user's scheme type.
    constexpr const char* kApplication = "CR";
    constexpr const char* kSection = "ControlPanel";
    constexpr const char* kKey = "FrameworkID";
    // Only a convenience: settings that cannot be read or written leave the choice to the user.
    runtime::IgnoreStep([&] {
        if (!settings.ReadSetting(kApplication, kSection, kKey, runtime::Variant()).IsEmpty()) return;
        const auto types = services::Catalog(database).ListSchemeTypes();
        if (types.empty()) return;
        settings.WriteSetting(kApplication, kSection, kKey, types.front().id);
    });
}

}  // namespace platform::console
