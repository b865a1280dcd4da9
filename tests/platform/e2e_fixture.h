#pragma once
// One console world per test: the library (its classes registered, fresh module state) on the
// real services over a new SQLite demo database, the headless toolkit, scripted framework
// services with an in-memory settings store, the headless console and the stand-in controls.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/headless.h"
#include "console/login.h"
#include "console/platform.h"
#include "console/register.h"
#include "controls/register.h"
#include "controls/stand_in.h"
#include "framework/scripted_services.h"
#include "language/language_service.h"
#include "quenta/contracts/framework.h"
#include "quenta/contracts/prog_ids.h"
#include "quenta/contracts/tips.h"
#include "quenta/contracts/widgets/button.h"
#include "quenta/contracts/widgets/combo_box.h"
#include "quenta/contracts/widgets/date_picker.h"
#include "quenta/contracts/widgets/tree_view.h"
#include "quenta/host/server.h"
#include "quenta/module_state.h"
#include "runtime/component_registry.h"
#include "services/database.h"
#include "widgets/model/form.h"
#include "widgets/model/toolkit.h"
#include "widgets/model/user.h"

namespace e2e {

namespace w = quenta::contracts::widgets;
namespace progid = quenta::contracts::progid;

class RecordingTips : public quenta::contracts::ITips {
public:
    void Show(bool flag, int32_t subsystem) override { shown.emplace_back(flag, subsystem); }
    std::vector<std::pair<bool, int32_t>> shown;
};

inline void EnsureApplication() {
    static int argc = 1;
    static char name[] = "e2e_test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

// Visits every node depth first in display order, by key (a visit may rebuild parts of the
// tree), then expands the node when it has children. Returns how many nodes had children.
template <class Visit>
int WalkTree(w::ITreeView& tree, Visit visit) {
    std::vector<std::string> pending;
    for (auto n = tree.FirstRoot(); n; n = n.Next()) pending.insert(pending.begin(), n.Key());
    std::set<std::string> seen;
    int folders = 0;
    while (!pending.empty()) {
        const std::string key = pending.back();
        pending.pop_back();
        if (!seen.insert(key).second) continue;
        w::TreeNode node = tree.Node(key);
        if (!node) continue;
        visit(node);
        node = tree.Node(key);
        if (!node || !node.HasChildren()) continue;
        if (!node.Expanded()) widgets::model::user::ExpandNode(tree, node);
        ++folders;
        std::vector<std::string> children;
        for (auto ch = tree.Node(key).FirstChild(); ch; ch = ch.Next()) children.push_back(ch.Key());
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return folders;
}

class ConsoleWorld {
public:
    explicit ConsoleWorld(const std::string& user = "admin") {
        EnsureApplication();
        db = services::Database::Open(services::DatabaseConfig::Sqlite(dir.filePath("quenta.sqlite").toStdString()));
        auto owned = std::make_unique<platform::console::Platform>(db);
        owned->Language().Set("CHS");
        // The real tips window and boxes are Qt's; here they only record.
        runtime::ComponentRegistry::Instance().Register(progid::kTips, [t = tips] { return runtime::ObjectRef(t); });
        platform::framework::RegisterScriptedFramework(framework);
        DllRegisterServer();
        quenta::ResetStateForTests();
        const std::shared_ptr<w::IToolkit> widgets = toolkit;
        const std::shared_ptr<w::IScreen> screen(toolkit, toolkit.get());
        QuentaAttachHost(&widgets, &screen);
        console = std::make_shared<platform::console::Console>(toolkit, workspace, std::move(owned));
        platform::console::RegisterConsole(console);
        platform::controls::RegisterControls(controls);
        Login(user);
        console->SetApplication(runtime::CreateObject<quenta::contracts::IBizConsole>(progid::kApplication));
    }

    ~ConsoleWorld() {
        console->CloseAll();
        quenta::ResetStateForTests();
        platform::controls::UnregisterControls();
        platform::console::UnregisterConsole();
    }

    void Login(const std::string& user) {
        platform::console::Login login;
        login.database = db->Name();
        login.user = user;
        login.language = "CHS";
        props = console->Platform().PublishLogin(login);
    }

    // The period dialog will take the demo's first scheme type at a date where its schemes are
    // valid, and be confirmed.
    void WhenPeriodDialogTakesTheFirstSchemeType() {
        toolkit->WhenModal("frmPeriod", [](w::IForm& f) {
            widgets::model::user::Choose(*dynamic_cast<w::IComboBox*>(f.Control("cboFramework")), 0);
            widgets::model::user::PickDate(*dynamic_cast<w::IDatePicker*>(f.Control("datRptDate")),
                                           runtime::Date(2024, 9, 30));
            widgets::model::user::Click(*dynamic_cast<w::IButton*>(f.Control("cmdOK")));
        });
    }

    // The user presses a button of the period dialog when it shows.
    void WhenPeriodDialog(const char* button) {
        toolkit->WhenModal("frmPeriod", [button](w::IForm& f) {
            widgets::model::user::Click(*dynamic_cast<w::IButton*>(f.Control(button)));
        });
    }

    runtime::Variant Setting(const char* key) {
        auto utilities = runtime::CreateObject<quenta::contracts::ICommonUtilities>(progid::kCommonUtilities);
        return utilities->SettingsStore()->ReadSetting("CR", "ControlPanel", key, runtime::Variant());
    }

    platform::console::HeadlessChildView& View(std::size_t i = 0) {
        return dynamic_cast<platform::console::HeadlessChildView&>(*console->Windows().at(i)->View());
    }

    // The window the i-th child window carries, or null.
    w::IForm* CarriedForm(std::size_t i = 0) {
        return toolkit->FormByHandle(console->Windows().at(i)->CarriedHandle());
    }

    QTemporaryDir dir;
    std::shared_ptr<services::Database> db;
    std::shared_ptr<widgets::model::HeadlessToolkit> toolkit = widgets::model::CreateHeadlessToolkit();
    std::shared_ptr<platform::console::HeadlessWorkspace> workspace =
        std::make_shared<platform::console::HeadlessWorkspace>(toolkit);
    std::shared_ptr<platform::framework::ScriptedFrameworkServices> framework =
        std::make_shared<platform::framework::ScriptedFrameworkServices>();
    std::shared_ptr<platform::controls::ControlLog> controls = std::make_shared<platform::controls::ControlLog>();
    std::shared_ptr<RecordingTips> tips = std::make_shared<RecordingTips>();
    std::shared_ptr<platform::console::Console> console;
    std::string props;
};

}  // namespace e2e
