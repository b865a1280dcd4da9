// The contract suite over the platform's real components: the console with its child windows
// and status bar, the Qt framework services and settings store, and the services on a fresh
// SQLite demo database. The same cases run over the library's recording fakes.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>

#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/child_window.h"
#include "console/console.h"
#include "console/headless.h"
#include "console/login.h"
#include "console/platform.h"
#include "console/register.h"
#include "contracts/component_contract_suite.h"
#include "framework/qt_services.h"
#include "language/language_service.h"
#include "quenta/contracts/prog_ids.h"
#include "services/database.h"
#include "widgets/model/toolkit.h"

namespace {

namespace c = quenta::contracts;
namespace progid = quenta::contracts::progid;

// The type the ComponentContract typed suite is instantiated with. It builds a real console on a
// fresh SQLite file in a temporary directory, logs in a demo user, and stands in for the user at
// modal boxes through the framework services' hook.
class PlatformComponents {
public:
    PlatformComponents() {
        db_ = services::Database::Open(services::DatabaseConfig::Sqlite(dir_.filePath("quenta.sqlite").toStdString()));
        auto platform = std::make_unique<platform::console::Platform>(db_);
        // The language is set before the platform is moved into the console, so the console starts
        // in it.
        platform->Language().Set("CHS");
        console_ = std::make_shared<platform::console::Console>(toolkit_, workspace_, std::move(platform));
        platform::console::RegisterConsole(console_);
        platform::console::Login login;
        login.database = db_->Name();
        login.user = "liuyang";  // the demo's user with four rights to open
        login.language = "CHS";
        // The login properties returned here are what LimitedProps hands back.
        props_ = console_->Platform().PublishLogin(login);
        // The user at the boxes: a question takes the next answer, any other box is closed.
        auto services = std::dynamic_pointer_cast<platform::framework::QtFrameworkServices>(
            runtime::CreateObject<c::IFrameworkServices>(progid::kFrameworkServices));
        if (!services) throw std::runtime_error("the console registered no Qt framework services");
        // Widgets that are not message boxes are closed at once. A box with a Yes button counts as
        // a question: its text is recorded and it is answered from the front of the queue, with No
        // when the queue is empty, so one Answer(true) followed by two questions gives Yes then
        // No. Any other box is recorded as a message and its Ok button clicked.
        services->SetModalHook([this](QWidget& shown) {
            auto* box = qobject_cast<QMessageBox*>(&shown);
            if (!box) {
                shown.close();
                return;
            }
            if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
                questions_.push_back(box->text().toStdString());
                const bool answer = !answers_.empty() && answers_.front();
                if (!answers_.empty()) answers_.pop_front();
                (answer ? yes : box->button(QMessageBox::No))->click();
                return;
            }
            messages_.push_back(box->text().toStdString());
            box->button(QMessageBox::Ok)->click();
        });
    }
    ~PlatformComponents() {
        // Windows are closed while the console is still registered, before it is unregistered.
        console_->CloseAll();
        platform::console::UnregisterConsole();
    }

    std::shared_ptr<c::IConsoleMain> ConsoleMain() { return console_; }
    std::intptr_t CarriedHandle() {
        // Returns the newest window's handle, or 0 when no window is open.
        return console_->Windows().empty() ? 0 : console_->Windows().back()->CarriedHandle();
    }
    std::string StatusPanelText(int32_t index) { return console_->Status()->Text(index); }
    void Answer(bool yes) { answers_.push_back(yes); }
    std::vector<std::string> Questions() { return questions_; }
    std::vector<std::string> Messages() { return messages_; }
    std::shared_ptr<c::widgets::IToolkit> Toolkit() { return toolkit_; }
    std::string LimitedProps() { return props_; }
    int32_t MonthlyCycle() { return 1; }  // the demo's cycles
    int32_t DailyCycle() { return 2; }

private:
    // Declared first, so it is destroyed last, after the console and db_ have released the
    // database file inside it.
    QTemporaryDir dir_;
    services::DatabaseRef db_;
    // Declared before workspace_, whose initializer uses it.
    std::shared_ptr<widgets::model::HeadlessToolkit> toolkit_ = widgets::model::CreateHeadlessToolkit();
    std::shared_ptr<platform::console::HeadlessWorkspace> workspace_ =
        std::make_shared<platform::console::HeadlessWorkspace>(toolkit_);
    std::shared_ptr<platform::console::Console> console_;
    std::string props_;
    std::deque<bool> answers_;
    std::vector<std::string> questions_, messages_;
};

}  // namespace

namespace component_contract {
// Runs every case of the ComponentContract suite over these components, under the prefix Platform.
INSTANTIATE_TYPED_TEST_SUITE_P(Platform, ComponentContract, ::testing::Types<PlatformComponents>);
}  // namespace component_contract
