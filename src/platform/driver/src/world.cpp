#include "world.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSettings>

#include "console/console.h"
#include "console/headless.h"
#include "console/platform.h"
#include "console/register.h"
#include "console/session.h"
#include "controls/register.h"
#include "controls/viewers.h"
#include "framework/common_utilities.h"
#include "framework/scripted_services.h"
#include "framework/settings_store.h"
#include "language/language_service.h"
#include "quenta/contracts/prog_ids.h"
#include "quenta/contracts/tips.h"
#include "runtime/component_registry.h"
#include "runtime/error.h"
#include "support/help_viewer.h"
#include "widgets/model/toolkit.h"

namespace driver {

namespace progid = quenta::contracts::progid;

// The tips window only records that it was asked for: there is nothing to show it on.
class RecordingTips : public quenta::contracts::ITips {
public:
    void Show(bool, int32_t) override {}
};

World::World(const Options& options) {
    toolkit = widgets::model::CreateHeadlessToolkit();
    workspace = std::make_shared<platform::console::HeadlessWorkspace>(toolkit);
    framework = std::make_shared<platform::framework::ScriptedFrameworkServices>();
    controls = std::make_shared<platform::controls::ControlLog>();
    tips_ = std::make_shared<RecordingTips>();

    services::DatabaseConfig config;
    if (!options.pg.empty()) {
        ownSchema_ = options.schema.empty();
        // The process id keeps runs at the same time apart, the clock runs one after another.
        const std::string schema =
            ownSchema_ ? "quenta_run_" + std::to_string(QCoreApplication::applicationPid()) + "_" +
                             std::to_string(QDateTime::currentMSecsSinceEpoch())
                       : options.schema;
        config = services::DatabaseConfig::Postgres(options.pg, schema);
        config.origin = options.pgOrigin;
        config.create = ownSchema_;  // a named schema must already be a database
    } else {
        config = options.db.empty() ? services::DatabaseConfig::Sqlite(dir_.filePath("quenta.sqlite").toStdString())
                                    : services::DatabaseConfig::Sqlite(options.db);
        config.create = options.db.empty();  // a named file must already be a database
    }
    db_ = services::Database::Open(config);

    auto platform = std::make_unique<platform::console::Platform>(db_);
    platform->Language().Set("CHS");  // the same start for every run; `lang` changes it
    platform->Help().SetOpener([this](const platform::support::HelpTopic& t) { helpTopics.push_back(t.id); });
    auto& registry = runtime::ComponentRegistry::Instance();
    registry.Register(progid::kTips, [t = tips_] { return runtime::ObjectRef(t); });
    platform::framework::RegisterScriptedFramework(framework);
    if (!options.settings.empty()) {
        // The per-user store in that folder instead of the in-memory one.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(options.settings));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(options.settings));
        auto utilities = std::make_shared<platform::framework::CommonUtilities>(
            std::make_shared<platform::framework::QSettingsStore>());
        registry.Register(progid::kCommonUtilities, [utilities] { return utilities; });
    }
    login.database = db_->Name();
    console = std::make_shared<platform::console::Console>(toolkit, workspace, std::move(platform));
    platform::console::RegisterConsole(console);
    platform::controls::RegisterControls(controls);
    // The viewers' dialogs show through the toolkit, so the runner sees them as dialogs.
    platform::controls::RegisterViewers(toolkit, db_);
    library_ = std::make_unique<platform::console::PluginLibrary>();
    app = ConnectQuenta(*library_, toolkit);
    console->SetApplication(app);
    // A run cannot start itself anew (the library's texts live as long as the process), so
    // the restart is recorded for the state to show.
    console->OnRestart([this](const platform::console::Console::RestartRequest& r) {
        restart = Restart{r.language, r.functions};
    });
}

World::~World() {
    if (console) {
        console->OnRestart(nullptr);
        console->CloseAll();
    }
    toolkit->SetModalFallback(nullptr);
    toolkit->SetHideObserver(nullptr);
    app.reset();
    if (library_) library_->Release();  // the library lets go of the console's objects first
    platform::controls::UnregisterViewers();
    platform::controls::UnregisterControls();
    platform::console::UnregisterConsole();
    console.reset();
    if (ownSchema_) runtime::IgnoreStep([this] { db_->DropSchema(); });  // a leftover only costs space
}

void World::Republish() {
    login.language = console->Platform().Language().Current();
    console->Platform().PublishLogin(login);
    console->Status()->SetText(5, login.language);
}

void World::Start() {
    if (started_) return;
    started_ = true;
    login.language = console->Platform().Language().Current();
    console->Platform().PublishLogin(login);
    console->Status()->SetText(2, login.user);
    const std::string caption = console->Platform().DatabaseCaption();
    console->Status()->SetText(3, caption.empty() ? login.database : caption);
    console->OpenSystem();
}

}  // namespace driver
