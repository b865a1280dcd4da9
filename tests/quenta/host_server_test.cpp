// The plug-in entry points: registration of the published classes, their factories, and
// when the library may be unloaded.
#include <gtest/gtest.h>

#include "quenta/contracts/console.h"
#include "quenta/contracts/prog_ids.h"
#include "quenta/host/application.h"
#include "quenta/host/server.h"
#include "quenta/module_state.h"
#include "runtime/component_registry.h"
#include "widgets/model/toolkit.h"

namespace c = quenta::contracts;
namespace progid = quenta::contracts::progid;
using runtime::ComponentRegistry;

namespace {

// Each test starts with the classes registered (registration must return 0) and unregisters them
// afterwards, so no test sees another's registrations.
class ServerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(DllRegisterServer(), 0); }
    void TearDown() override { DllUnregisterServer(); }
};

// The application is created through an identifier in mixed case and reports sub ID "cr". The
// control listener must expose both ILoadCtrlListener and ISpecialControl, and Enums is
// registered.
TEST_F(ServerTest, RegistersThePublishedClasses) {
    auto app = runtime::CreateObject<c::IBizConsole>("quenta.APPLICATION");
    EXPECT_EQ(app->SubID(), "cr");
    EXPECT_NE(runtime::CreateObject<c::ILoadCtrlListener>(progid::kSubAppEvent), nullptr);
    auto control = ComponentRegistry::Instance().Create(progid::kControlAppEvent);
    EXPECT_NE(std::dynamic_pointer_cast<c::ILoadCtrlListener>(control), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<c::ISpecialControl>(control), nullptr);
    EXPECT_TRUE(ComponentRegistry::Instance().IsRegistered(progid::kEnums));
}

// Enums is registered, but its creation throws runtime::Error with the cannot-create number and a
// description saying so.
TEST_F(ServerTest, EnumsCannotBeCreated) {
    try {
        ComponentRegistry::Instance().Create(progid::kEnums);
        FAIL() << "Enums was created";
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.Number(), runtime::err::kCannotCreateObject);
        EXPECT_NE(e.Description().find("cannot be created"), std::string::npos);
    }
}

// A known identifier given in upper case yields 0 and a callable factory. An unknown identifier
// yields one failure code, and a null identifier or a null output pointer yields another.
TEST_F(ServerTest, HandsOutFactoriesByIdentifier) {
    ComponentRegistry::Factory factory;
    ASSERT_EQ(DllGetClassObject("QUENTA.SUBAPPEVENT", &factory), 0);
    ASSERT_TRUE(factory);
    EXPECT_NE(std::dynamic_pointer_cast<c::ILoadCtrlListener>(factory()), nullptr);
    EXPECT_EQ(DllGetClassObject("Quenta.Nothing", &factory), static_cast<int32_t>(0x80040111u));
    EXPECT_EQ(DllGetClassObject(nullptr, &factory), static_cast<int32_t>(0x80004003u));
    EXPECT_EQ(DllGetClassObject("Quenta.Application", nullptr), static_cast<int32_t>(0x80004003u));
}

// DllCanUnloadNow stays false while any published object is alive. Releasing the application is
// not enough while the listener from the same scope is held. It turns true only when the scope
// ends.
TEST_F(ServerTest, CanUnloadOnlyWhenNoObjectIsAlive) {
    EXPECT_TRUE(DllCanUnloadNow());
    {
        auto app = runtime::CreateObject<c::IBizConsole>(progid::kApplication);
        auto listener = ComponentRegistry::Instance().Create(progid::kControlAppEvent);
        EXPECT_FALSE(DllCanUnloadNow());
        app.reset();
        EXPECT_FALSE(DllCanUnloadNow());
    }
    EXPECT_TRUE(DllCanUnloadNow());
}

// After the explicit call none of the four identifiers stays registered. TearDown then unregisters
// a second time.
TEST_F(ServerTest, UnregisterRemovesTheClasses) {
    DllUnregisterServer();
    for (auto id : {progid::kApplication, progid::kSubAppEvent, progid::kControlAppEvent, progid::kEnums})
        EXPECT_FALSE(ComponentRegistry::Instance().IsRegistered(id)) << id;
}

// QuentaAttachHost refuses a null toolkit pointer or an empty toolkit with the same code and
// leaves the state unchanged. A valid hand-over stores the toolkit and screen and installs a
// working navigator factory. QuentaDetachHost clears both and gives up the library's references,
// which shows as a lower use count.
TEST_F(ServerTest, HostEntryHandsOverTheToolkitAndTakesItBack) {
    // The module state is reset before and after, so what this test installs does not carry into
    // other tests.
    quenta::ResetStateForTests();
    std::shared_ptr<quenta::contracts::widgets::IToolkit> toolkit = widgets::model::CreateHeadlessToolkit();
    // The aliasing constructor makes the screen share ownership with the toolkit while pointing at
    // its Screen(), so the screen keeps the toolkit alive.
    std::shared_ptr<quenta::contracts::widgets::IScreen> screen(toolkit, &toolkit->Screen());
    const std::shared_ptr<quenta::contracts::widgets::IToolkit> none;
    EXPECT_EQ(QuentaAttachHost(nullptr, &screen), static_cast<int32_t>(0x80004003u));
    EXPECT_EQ(QuentaAttachHost(&none, &screen), static_cast<int32_t>(0x80004003u));
    EXPECT_FALSE(quenta::State().navigatorFactory) << "a refused hand-over must change nothing";

    ASSERT_EQ(QuentaAttachHost(&toolkit, &screen), 0);
    EXPECT_EQ(quenta::State().toolkit, toolkit);
    EXPECT_EQ(quenta::State().screen, screen);
    ASSERT_TRUE(quenta::State().navigatorFactory);
    EXPECT_NE(quenta::State().navigatorFactory(), nullptr) << "the navigator is made with the handed toolkit";

    const long before = toolkit.use_count();
    EXPECT_EQ(QuentaDetachHost(), 0);
    EXPECT_EQ(quenta::State().toolkit, nullptr);
    EXPECT_EQ(quenta::State().screen, nullptr);
    EXPECT_LT(toolkit.use_count(), before) << "the library still holds the console's toolkit";
    quenta::ResetStateForTests();
}

}  // namespace
