// The console's functions that start the group export, the group import and the import wizard
// reach the registered components instead of ending in "cannot create object".
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QWizard>

#include <memory>
#include <string>

#include "e2e_fixture.h"
#include "services/catalog.h"
#include "wizards/group_exchange.h"
#include "wizards/register.h"
#include "wizards_qt_support.h"

namespace {

using wizards_test::EnsureWidgetApplication;

// Builds a fresh ConsoleWorld for each test, after the widget application exists.
class WizardFunctions : public ::testing::Test {
protected:
    // The world would make a core application of its own when none exists yet.
    void SetUp() override {
        EnsureWidgetApplication();
        owned_ = std::make_unique<e2e::ConsoleWorld>();
    }
    void TearDown() override {
        // Unregistering before the reset drops the chooser and the database handed over in
        // Register before the world that owns them is destroyed.
        platform::wizards::UnregisterWizards();
        owned_.reset();
    }

    // The chooser ignores the mode and always returns the same path, so every save or open dialog
    // gets it.
    void Register(const std::string& path) {
        platform::wizards::RegisterWizards(world().db,
                                           [path](platform::wizards::FileMode, const std::string&) { return path; });
    }

    e2e::ConsoleWorld& world() { return *owned_; }

private:
    std::unique_ptr<e2e::ConsoleWorld> owned_;
};

TEST_F(WizardFunctions, ExportThenImportRunWithoutErrors) {
    const std::string path = world().dir.filePath(QStringLiteral("group.json")).toStdString();
    // Before Register the function fails with kCannotCreateObject. Clear() then empties the
    // recorded errors, so the later counts start from zero.
    world().console->OpenFunction(64500301);
    ASSERT_EQ(world().framework->Errors().size(), 1u) << "nothing registered yet";
    EXPECT_EQ(world().framework->Errors()[0].Number(), runtime::err::kCannotCreateObject);
    world().framework->Clear();

    Register(path);
    world().console->OpenFunction(64500301);
    world().console->OpenFunction(64500302);
    EXPECT_TRUE(world().framework->Errors().empty());
    ASSERT_EQ(world().framework->Messages().size(), 2u);
    EXPECT_NE(world().framework->Messages()[0].find(path), std::string::npos);
    // The second function reads the file the first just wrote from an unchanged database, so all
    // 33 objects are skipped and none are added.
    EXPECT_NE(world().framework->Messages()[1].find("新增 0 项，跳过 33 项"), std::string::npos)
        << world().framework->Messages()[1];
}

TEST_F(WizardFunctions, TheImportWizardImportsTheChosenFile) {
    const std::string path = world().dir.filePath(QStringLiteral("group.json")).toStdString();
    platform::wizards::GroupExchange(world().db).Export(path);
    // Removing currency scheme 3 gives the import exactly one thing to add, which brings the count
    // back to 3.
    services::Catalog(world().db).DeleteCurrencyScheme(3);
    Register(path);

    QTimer::singleShot(0, [path] {
        auto* wizard = qobject_cast<QWizard*>(QApplication::activeModalWidget());
        if (!wizard) return;
        // The path is typed into the line edit directly instead of going through the browse
        // button. Two next() calls reach the last page, and then Finish imports.
        wizard->currentPage()->findChild<QLineEdit*>(QStringLiteral("fileEdit"))->setText(QString::fromStdString(path));
        wizard->next();
        wizard->next();
        wizard->button(QWizard::FinishButton)->click();
    });
    QTimer guard;  // closes the wizard should a step above miss
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (auto* w = QApplication::activeModalWidget()) w->close();
    });
    guard.start(10000);
    // OpenFunction blocks in the wizard's modal loop while the queued lambda drives it.
    world().console->OpenFunction(64500104);

    EXPECT_TRUE(world().framework->Errors().empty());
    EXPECT_EQ(services::Catalog(world().db).ListCurrencySchemes().size(), 3u);
}

}  // namespace
