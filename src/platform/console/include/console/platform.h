#pragma once
// What one console owns for the components it offers the library, and hands down to them:
// the services' database, the properties it publishes (the login), the current language and
// the translation of its own labels, the form fonts chosen, the help and tips windows, the
// toolbars its frames show, the diagnostics log and the framework services. Making a Platform
// registers the platform's components with factories that capture these objects; destroying
// it removes those registrations again, so nothing of a console outlives it.
//
// Two things stay process-wide. The component registry: the library creates every outside
// component by its programmatic id through runtime::ComponentRegistry::Instance() and has no
// other way to be handed an object, so the registry is where the console hands its objects
// down. And Qt's QApplication, which Qt allows once per process and main makes first.
#include <functional>
#include <memory>
#include <string>

#include "console/login.h"
#include "services/database.h"

namespace quenta::contracts {
class ICommonUtilities;
class IFrameworkServices;
class ISettingsStore;
}  // namespace quenta::contracts
namespace platform::framework {
class QtFrameworkServices;
class ToolbarDirectory;
}
namespace platform::language {
class FormFonts;
class LanguageSetting;
class Translator;
}  // namespace platform::language
namespace platform::support {
class DiagnosticsLog;
class HelpPresenter;
class PropertyStore;
class TipsPresenter;
}  // namespace platform::support

namespace platform::console {

class Platform {
public:
    // Without a database no service is registered (tests of the console alone).
    explicit Platform(services::DatabaseRef database = nullptr);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    const services::DatabaseRef& Database() const { return database_; }
    support::PropertyStore& Properties() { return *properties_; }
    language::LanguageSetting& Language() { return *language_; }
    framework::ToolbarDirectory& Toolbars() { return *toolbars_; }
    support::HelpPresenter& Help() { return *help_; }
    support::TipsPresenter& Tips() { return *tips_; }
    support::DiagnosticsLog& Log() { return *log_; }

    // For a run no one answers: every box the framework services would show goes to `log` as
    // one line and the run goes on.
    void Unattended(std::function<void(const std::string& line)> log);

    // The database's name for the status bar, marked when it is read-only.
    std::string DatabaseCaption() const;

    // Publishes the login's props string under "PropsString" for this process, in the current
    // language when the login names none, and returns it.
    std::string PublishLogin(Login login);

private:
    services::DatabaseRef database_;
    std::shared_ptr<support::PropertyStore> properties_;
    std::shared_ptr<language::LanguageSetting> language_;
    std::shared_ptr<language::Translator> translator_;
    std::shared_ptr<language::FormFonts> fonts_;
    std::shared_ptr<framework::ToolbarDirectory> toolbars_;
    std::shared_ptr<support::HelpPresenter> help_;
    std::shared_ptr<support::TipsPresenter> tips_;
    std::shared_ptr<support::DiagnosticsLog> log_;
    std::shared_ptr<framework::QtFrameworkServices> framework_;
    std::shared_ptr<quenta::contracts::ICommonUtilities> utilities_;
};

// On the first start of a demo database that this console has just created, the user's
// starting scheme type becomes the demo's first, so the period dialog offers it chosen and the
// demo's schemes show at once. A scheme type the user's settings already name is kept.
void ChooseDemoSchemeType(const services::DatabaseRef& database, quenta::contracts::ISettingsStore& settings);

}  // namespace platform::console
