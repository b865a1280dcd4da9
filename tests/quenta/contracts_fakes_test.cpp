// The recording fakes the library's tests stand on, held to the same contract suite as the
// platform's real components, so a test that passes on a fake says something about the real
// console. Below, the shapes of the remaining interfaces: by-reference and optional arguments,
// and one component family not mistaken for another.
#include <gtest/gtest.h>

#include <map>

#include "contracts/component_contract_suite.h"
#include "fake_world.h"
#include "quenta/contracts/consolidation.h"
#include "quenta/contracts/console.h"
#include "quenta/contracts/console_controls.h"
#include "quenta/contracts/data_services.h"
#include "quenta/contracts/database_identity.h"
#include "quenta/contracts/framework.h"
#include "quenta/contracts/function_control.h"
#include "quenta/contracts/language.h"
#include "quenta/contracts/prog_ids.h"
#include "quenta/contracts/property_store.h"
#include "quenta/contracts/report_view.h"
#include "quenta/contracts/security.h"
#include "quenta/contracts/tips.h"
#include "quenta/contracts/tree_services.h"
#include "quenta/contracts/viewers.h"
#include "quenta/contracts/wizards.h"
#include "runtime/component_registry.h"
#include "runtime/text.h"

namespace {

namespace fakes = quenta::fakes;

// The fakes of one FakeWorld, seen the way the contract suite asks.
class FakeComponents {
public:
    // Seeds the pair {3, 1} into the fake security component's granted set when the object is
    // built, so every FakeComponents the suite creates starts with that entry already present.
    FakeComponents() { world.security->granted.insert({3, 1}); }

    std::shared_ptr<quenta::contracts::IConsoleMain> ConsoleMain() { return world.console; }
    // Returns the handle most recently added to the console's child control, or 0 while nothing
    // has been carried. For example, children {10, 20} gives 20, and an empty list gives 0.
    std::intptr_t CarriedHandle() {
        const auto& carried = world.console->childControl->children;
        return carried.empty() ? 0 : carried.back();
    }
    // Reads the panel text straight from the fake console service's bar, so the suite sees
    // whatever the code under test last wrote to that panel.
    std::string StatusPanelText(int32_t index) { return world.consoleService->bar->Panel(index)->text; }
    // Queues an answer for a later question on the fake framework. Questions and Messages return
    // by value, so the suite gets a snapshot of what was recorded up to that call.
    void Answer(bool yes) { world.framework->answers.push_back(yes); }
    std::vector<std::string> Questions() { return world.framework->questions; }
    std::vector<std::string> Messages() { return world.framework->messages; }
    std::shared_ptr<quenta::contracts::widgets::IToolkit> Toolkit() { return world.toolkit; }
    // A fixed login properties string, which the suite uses wherever a limited property set is
    // needed.
    std::string LimitedProps() { return "Server=demo;User=liuyang;Language=CHS;"; }
    // These come from the same fakes constants that StandardCycleList builds its rows from, so an
    // id the suite picks matches a row in that list.
    int32_t MonthlyCycle() { return fakes::kMonthlyCycle; }
    int32_t DailyCycle() { return fakes::kDailyCycle; }

    // Owns all the fakes. Every accessor above reads from this one world, so state written through
    // one accessor is seen by the others.
    fakes::FakeWorld world;
};

}  // namespace

namespace component_contract {
// Runs every typed test of the shared ComponentContract suite with FakeComponents as the source of
// components.
INSTANTIATE_TYPED_TEST_SUITE_P(Fakes, ComponentContract, ::testing::Types<FakeComponents>);
}  // namespace component_contract

namespace c = quenta::contracts;
namespace progid = quenta::contracts::progid;
using runtime::CreateObject;

namespace {

// Keeps id registered for as long as the returned ScopedRegistration lives. The factory captures
// the shared_ptr, so every creation by that id hands back this same object. That is what lets a
// test call through the created interface and then inspect the fake it holds.
template <class Fake>
runtime::ScopedRegistration Register(std::string_view id, std::shared_ptr<Fake> instance) {
    return runtime::ScopedRegistration(std::string(id), [instance] { return instance; });
}

// --- console ---------------------------------------------------------------------------------

class FakeChildFrame : public c::IChildFrame {
public:
    // ExecuteTool only counts its calls and SetWindowCaption keeps the last text. The bar and icon
    // methods do nothing, and ConsoleBar returns null.
    void ExecuteTool(const std::shared_ptr<c::widgets::ITool>&) override { ++executed; }
    void SetWindowCaption(const std::string& text) override { caption = text; }
    std::shared_ptr<c::widgets::IToolbar> ConsoleBar() override { return nullptr; }
    void AttachBar(const std::shared_ptr<c::widgets::IToolbar>&) override {}
    void SetWindowIcon(const runtime::ObjectRef&) override {}
    // Keeps the sink as a weak_ptr, so the frame never keeps its event sink alive. The test below
    // checks this by dropping the only owner.
    void SetEventSink(std::weak_ptr<c::IChildFrameEvents> s) override { sink = std::move(s); }
    std::string caption;
    int executed = 0;
    std::weak_ptr<c::IChildFrameEvents> sink;
};

// Counts tool bar clicks and band openings. The flag passed by reference to ToolBarClick is left
// as the caller set it.
class RecordingSink : public c::IChildFrameEvents {
public:
    void ToolBarClick(const std::shared_ptr<c::widgets::ITool>&, bool&) override { ++clicks; }
    void MenuBandOpen(const std::shared_ptr<c::widgets::IBand>&) override { ++opens; }
    int clicks = 0, opens = 0;
};

TEST(ConsoleContractTest, ChildFrameHoldsItsEventSinkWeakly) {
    FakeChildFrame frame;
    auto sink = std::make_shared<RecordingSink>();
    frame.SetEventSink(sink);
    bool use = false;
    // lock() yields a live sink here because the test still owns it. After the reset below the
    // same weak pointer reports expired.
    frame.sink.lock()->ToolBarClick(nullptr, use);
    EXPECT_EQ(sink->clicks, 1);
    sink.reset();
    EXPECT_TRUE(frame.sink.expired());
}

// The library's own entry is creatable by its id like any component.
class FakeBizConsole : public c::IBizConsole {
public:
    // Reads FUNCID with a default of 0, so a dictionary without that key and a null dictionary
    // both give 0. funcId starts at -1, which differs from both, so a call that never arrived
    // still shows.
    void CallFunc(runtime::ParamDictionaryRef dctPara, std::shared_ptr<c::IConsoleMain>) override {
        funcId = dctPara ? dctPara->GetValue("FUNCID", int32_t{0}).ToLong() : 0;
    }
    std::string GetPeriodString() override { return {}; }
    void OneTimeAlert() override {}
    std::string SubID() override { return "cr"; }
    int32_t funcId = -1;
};

TEST(ConsoleContractTest, TheLibraryEntryIsCreatableByItsId) {
    auto fake = std::make_shared<FakeBizConsole>();
    auto reg = Register(progid::kApplication, fake);
    // Looked up by a literal string rather than progid::kApplication, so the literal has to reach
    // the same registration that was made under the constant.
    auto app = CreateObject<c::IBizConsole>("QUENTA.APPLICATION");
    auto dct = runtime::ParamDictionary::Create();
    // 64500101 is stored under FUNCID, read back by CallFunc through GetValue, and compared with
    // funcId below.
    dct->Item("FUNCID", int32_t{64500101});
    app->CallFunc(dct, nullptr);
    EXPECT_EQ(fake->funcId, 64500101);
    EXPECT_EQ(app->SubID(), "cr");
}

// --- framework -------------------------------------------------------------------------------

class FakeFrameworkServices : public c::IFrameworkServices {
public:
    // ReportError keeps the whole Error object, so the test can compare it for equality with the
    // one it passed. AskQuestion answers yes only for style 0.
    void ReportError(const runtime::Error& e, const runtime::VariantArray&) override { reported.push_back(e); }
    void ShowMessage(const std::string&) override {}
    bool AskQuestion(const std::string&, int32_t style) override { return style == 0; }
    void PopupBand(const std::shared_ptr<c::widgets::IBand>&) override {}
    void SelectComboItem(c::widgets::IComboBox&, const runtime::Variant&, bool, bool) override {}
    std::vector<runtime::Error> reported;
};

TEST(FrameworkContractTest, ErrorReportReceivesTheWholeError) {
    auto fake = std::make_shared<FakeFrameworkServices>();
    auto reg = Register(progid::kFrameworkServices, fake);
    auto services = CreateObject<c::IFrameworkServices>(progid::kFrameworkServices);
    const runtime::Error denied(runtime::err::kNoRight, "no right", "TRSBase");
    services->ReportError(denied, {});
    ASSERT_EQ(fake->reported.size(), 1u);
    EXPECT_EQ(fake->reported[0], denied);
    EXPECT_TRUE(services->AskQuestion("?", 0));
}

// --- language --------------------------------------------------------------------------------

class FakeTextLoader : public c::ITextLoader {
public:
    // Getters and setters share a name and differ by const and argument. LoadString returns
    // "base/lang:key", so a test sees which settings were in force: base "TRO", language "EN" and
    // key k give "TRO/EN:k".
    std::string ResFileBaseName() const override { return base_; }
    void ResFileBaseName(const std::string& n) override { base_ = n; }
    std::string LanguageID() const override { return lang_; }
    void LanguageID(const std::string& l) override { lang_ = l; }
    std::string LoadString(const std::string& key) override { return base_ + "/" + lang_ + ":" + key; }

private:
    std::string base_, lang_;
};

TEST(LanguageContractTest, LoaderLoadsInTheLanguageItWasGiven) {
    auto reg = Register(progid::kTextLoader, std::make_shared<FakeTextLoader>());
    auto loader = CreateObject<c::ITextLoader>(progid::kTextLoader);
    loader->ResFileBaseName("TRO");
    loader->LanguageID("EN");
    // The key passes through unchanged, non-ASCII text included.
    EXPECT_EQ(loader->LoadString("刷新"), "TRO/EN:刷新");
}

// --- console utilities: property store, tips ------------------------------------------------

class FakePropertyStore : public c::ISharedPropertyStore {
public:
    // Only the name "PropsString" has a value, built from pid: pid 42 gives
    // "Language=CHS;Pid=42;". Any other name gives an empty Variant.
    runtime::Variant GetProperty(int32_t pid, const std::string& name) override {
        return name == "PropsString" ? runtime::Variant("Language=CHS;Pid=" + std::to_string(pid) + ";")
                                     : runtime::Variant();
    }
};

class FakeTips : public c::ITips {
public:
    // Records both arguments. shown starts at {true, 0}, so the {false, 6450} the test expects can
    // only come from a call.
    void Show(bool flag, int32_t subsystem) override { shown = {flag, subsystem}; }
    std::pair<bool, int32_t> shown{true, 0};
};

TEST(ConsoleUtilitiesContractTest, PropertyStoreAndTipsAreCreatableByTheirIds) {
    auto store = Register(progid::kSharedPropertyStore, std::make_shared<FakePropertyStore>());
    auto tipsFake = std::make_shared<FakeTips>();
    auto tips = Register(progid::kTips, tipsFake);
    EXPECT_EQ(CreateObject<c::ISharedPropertyStore>(progid::kSharedPropertyStore)->GetProperty(42, "PropsString")
                  .ToString(),
              "Language=CHS;Pid=42;");
    // A fresh CreateObject, but Register hands back tipsFake itself, so the call lands on the
    // object the test checks.
    CreateObject<c::ITips>(progid::kTips)->Show(false, 6450);
    EXPECT_EQ(tipsFake->shown, std::make_pair(false, int32_t{6450}));
}

// --- consolidation class library ------------------------------------------------------------

class FakeLoginInfo : public c::ILoginInfo {
public:
    // A plain stored string, so a value set through PropsString is what the getter returns.
    std::string PropsString() const override { return props_; }
    void PropsString(const std::string& p) override { props_ = p; }

private:
    std::string props_;
};

class FakeScheme : public c::IScheme {
public:
    // Fixed answers: SchemeTypeID is 3, which the context test reads back through the catalogue.
    std::string Name() const override { return "集团合并"; }
    int32_t SchemeTypeID() const override { return 3; }
};

class FakeSchemes : public c::ISchemeCatalogue {
public:
    // Only id 7 exists. Any other id throws kItemNotFound instead of returning null, which the
    // context test checks with id 8.
    std::shared_ptr<c::IScheme> Item(int32_t id) override {
        if (id != 7) throw runtime::Error(runtime::err::kItemNotFound, "no scheme");
        return std::make_shared<FakeScheme>();
    }
};

class FakeSystemContext : public c::ISystemContext {
public:
    // LoginInfo returns the same FakeLoginInfo on every call, so a value set through one call is
    // read through the next. The cycle and scheme type catalogues are null, and each Schemes call
    // builds a new catalogue.
    std::shared_ptr<c::ILoginInfo> LoginInfo() override { return login_; }
    std::shared_ptr<c::IReportPeriod> CycleCatalog() override { return nullptr; }
    std::shared_ptr<c::ISchemeTypeCatalogue> SchemeTypes() override { return nullptr; }
    std::shared_ptr<c::ISchemeCatalogue> Schemes(bool) override { return std::make_shared<FakeSchemes>(); }

private:
    std::shared_ptr<FakeLoginInfo> login_ = std::make_shared<FakeLoginInfo>();
};

TEST(ConsolidationContractTest, ContextKeepsItsLoginAndFindsSchemes) {
    // Unlike Register, this factory makes a new FakeSystemContext on each creation, which the
    // inequality check at the end depends on.
    auto reg = runtime::ScopedRegistration(std::string(progid::kSystemContext),
                                           [] { return std::make_shared<FakeSystemContext>(); });
    auto context = CreateObject<c::ISystemContext>(progid::kSystemContext);
    context->LoginInfo()->PropsString("Language=EN;");
    EXPECT_EQ(context->LoginInfo()->PropsString(), "Language=EN;");
    EXPECT_EQ(context->Schemes(true)->Item(7)->SchemeTypeID(), 3);
    EXPECT_THROW(context->Schemes(true)->Item(8), runtime::Error);
    // A second creation is a new context: nothing is shared by the registry.
    EXPECT_NE(CreateObject<c::ISystemContext>(progid::kSystemContext), context);
}

// --- tree services ---------------------------------------------------------------------------

class FakeTreeViewInfo : public c::ITreeViewInfo {
public:
    runtime::RecordsetRef GetClassList(const std::string&, runtime::Date) override { return nullptr; }
    // Takes the scheme id by reference and grants only id 7. It reads the value and does not write
    // back.
    bool GetClassRight(const std::string&, int32_t& schemeId) override { return schemeId == 7; }
    // Dereferences params without a check, so callers must pass a dictionary. It records the
    // ShowType entry for the test and returns no recordset.
    runtime::RecordsetRef GetTreeList(const std::string&, runtime::ParamDictionaryRef& params) override {
        lastShowType = params->Item("ShowType").ToString();
        return nullptr;
    }
    runtime::RecordsetRef GetTypeList(const std::string&) override { return nullptr; }
    // Answers only the criterion "FPathID=45", with a dictionary holding one FFullPath entry. Any
    // other criterion, such as "FPathID=46", gives null.
    runtime::ParamDictionaryRef GetDetail(const std::string&, const std::string& criterion) override {
        if (criterion != "FPathID=45") return nullptr;
        auto d = runtime::ParamDictionary::Create();
        d->Item("FFullPath", "Z/5合并报表\\合并方案\\45");
        return d;
    }
    std::string lastShowType;
};

TEST(TreeServicesContractTest, InfoServiceAnswersByItsMembers) {
    auto fake = std::make_shared<FakeTreeViewInfo>();
    auto reg = Register(progid::kTreeViewInfo, fake);
    auto info = CreateObject<c::ITreeViewInfo>(progid::kTreeViewInfo);
    // Passed by reference, since GetClassRight takes a non-const int32_t&.
    int32_t scheme = 7;
    EXPECT_TRUE(info->GetClassRight("", scheme));
    auto params = runtime::ParamDictionary::Create();
    params->Item("ShowType", "SYSADMIN");
    EXPECT_EQ(info->GetTreeList("", params), nullptr);
    EXPECT_EQ(fake->lastShowType, "SYSADMIN");
    EXPECT_EQ(info->GetDetail("", "FPathID=45")->Item("FFullPath").ToString(), "Z/5合并报表\\合并方案\\45");
    EXPECT_EQ(info->GetDetail("", "FPathID=46"), nullptr);
    // The update service is another interface: the info service does not offer it.
    EXPECT_THROW(runtime::ComponentRegistry::Instance().CreateAs<c::ITreeViewUpdate>(progid::kTreeViewInfo),
                 runtime::Error);
}

// --- data services ---------------------------------------------------------------------------

class FakeCompanyInfo : public c::IOrgCompanyInfo {
public:
    // Returns the scheme id times 100, so scheme 7 gives the 700 the test expects.
    int32_t GetHoldCompany(const std::string&, int32_t& schemeId) override { return schemeId * 100; }
};

class FakeSchemaUpdate : public c::ISchemaUpdate {
public:
    // Succeeds only for kind 1 together with id 12.0. Any other pair returns false.
    bool Delete(const std::string&, int16_t kind, double id) override { return kind == 1 && id == 12.0; }
};

TEST(DataServicesContractTest, ServicesAreCreatableByTheirIds) {
    auto company = Register(progid::kOrgCompanyInfo, std::make_shared<FakeCompanyInfo>());
    auto schema = Register(progid::kSchemaUpdate, std::make_shared<FakeSchemaUpdate>());
    int32_t scheme = 7;
    EXPECT_EQ(CreateObject<c::IOrgCompanyInfo>(progid::kOrgCompanyInfo)->GetHoldCompany("", scheme), 700);
    EXPECT_TRUE(CreateObject<c::ISchemaUpdate>(progid::kSchemaUpdate)->Delete("", 1, 12.0));
}

// --- viewers ---------------------------------------------------------------------------------

class FakeViewOrg : public c::IViewOrg {
public:
    // CrWin is a stored getter/setter pair. Most update and delete members are fixed false
    // answers. Only CreateClass, AddCompanyToClass and MoveClass depend on their arguments.
    c::SystemContextRef CrWin() const override { return crWin_; }
    void CrWin(c::SystemContextRef w) override { crWin_ = std::move(w); }
    void VersionList(int32_t&) override {}
    bool CheckIn(double) override { return true; }
    bool CreateFrame() override { return true; }
    // Records the call with the optional part shown only when present. CreateClass(3) gives
    // "CreateClass(3)" and CreateClass(3, 7) gives "CreateClass(3,7)".
    bool CreateClass(int32_t frameworkId, std::optional<int32_t> parentId) override {
        calls.push_back("CreateClass(" + std::to_string(frameworkId) +
                        (parentId ? "," + std::to_string(*parentId) : "") + ")");
        return true;
    }
    // The double schemeId goes through FormatNumber, so 7.0 appears as "7" in the record. An
    // absent kind adds nothing after frameworkId.
    bool AddCompanyToClass(double schemeId, int32_t& frameworkId, std::optional<int16_t> kind) override {
        calls.push_back("AddCompanyToClass(" + runtime::text::FormatNumber(schemeId) + "," +
                        std::to_string(frameworkId) + (kind ? "," + std::to_string(*kind) : "") + ")");
        return true;
    }
    bool UpdateFrame(double) override { return false; }
    bool UpdateClass(double) override { return false; }
    bool UpdateCompany(const std::string&, int32_t&, int16_t) override { return false; }
    bool DeleteFrame(double) override { return false; }
    bool DeleteClass(double) override { return false; }
    bool RemoveCompanyFromClass(double, double) override { return false; }
    // True only when the dictionary has an FClassID entry. params is dereferenced, so it must not
    // be null.
    bool MoveClass(runtime::ParamDictionaryRef& params) override { return params->Exists("FClassID"); }
    std::vector<std::string> calls;

private:
    c::SystemContextRef crWin_;
};

TEST(ViewersContractTest, OptionalArgumentsAreTellableFromGivenOnes) {
    auto fake = std::make_shared<FakeViewOrg>();
    auto reg = Register(progid::kViewOrg, fake);
    auto viewer = CreateObject<c::IViewOrg>(progid::kViewOrg);
    viewer->CrWin(std::make_shared<FakeSystemContext>());
    ASSERT_NE(viewer->CrWin(), nullptr);
    int32_t type = 3;
    // The override declares no default, so this one-argument call compiles through the interface's
    // declaration. The record shows parentId arrives unset.
    viewer->CreateClass(3);
    viewer->CreateClass(3, 7);
    // type is bound to the frameworkId reference parameter and recorded as 3.
    viewer->AddCompanyToClass(7, type);
    viewer->AddCompanyToClass(7, type, int16_t{2});
    EXPECT_EQ(fake->calls, (std::vector<std::string>{"CreateClass(3)", "CreateClass(3,7)",
                                                     "AddCompanyToClass(7,3)", "AddCompanyToClass(7,3,2)"}));
    auto params = runtime::ParamDictionary::Create();
    // A freshly created dictionary has no FClassID, so MoveClass returns false.
    EXPECT_FALSE(viewer->MoveClass(params));
    // The organisation viewer is not the main viewer.
    EXPECT_THROW(runtime::ComponentRegistry::Instance().CreateAs<c::IViewMain>(progid::kViewOrg), runtime::Error);
}

// --- database identity, wizards -------------------------------------------------------------

class FakeBaseInfo : public c::IBaseInfo {
public:
    // False for a null dictionary. GetValue's "" default makes a missing DBName compare unequal to
    // "demo" rather than fail.
    bool IsSameDatabase(const runtime::ParamDictionaryRef& d) override {
        return d && d->GetValue("DBName", "").ToString() == "demo";
    }
};

class FakeFileApply : public c::IFileApply {
public:
    // Each call appends one letter, so the log shows both which calls arrived and their order.
    void ViewGroupExport() override { log += "E"; }
    void ViewGroupImport() override { log += "I"; }
    std::string log;
};

TEST(StartedComponentsContractTest, DatabaseIdentityAndWizardsAreCreatableByTheirIds) {
    auto base = Register(progid::kBaseInfo, std::make_shared<FakeBaseInfo>());
    auto wizard = std::make_shared<FakeFileApply>();
    auto apply = Register(progid::kFileApply, wizard);
    auto dct = runtime::ParamDictionary::Create();
    EXPECT_FALSE(CreateObject<c::IBaseInfo>(progid::kBaseInfo)->IsSameDatabase(dct));
    dct->Item("DBName", "demo");
    // Created through a lowercase literal id, not the constant, with the same dictionary that now
    // holds DBName "demo".
    EXPECT_TRUE(CreateObject<c::IBaseInfo>("ravbase.baseinfo")->IsSameDatabase(dct));
    // Each CreateObject returns the one registered wizard, so the two calls append "E" then "I" to
    // the same log.
    CreateObject<c::IFileApply>(progid::kFileApply)->ViewGroupExport();
    CreateObject<c::IFileApply>(progid::kFileApply)->ViewGroupImport();
    EXPECT_EQ(wizard->log, "EI");
    // The import tool shares the class name but not the library: a different component.
    EXPECT_THROW(CreateObject<c::IImportTool>(progid::kImportTool), runtime::Error);
}

// --- hosted function controls and the report view -------------------------------------------

class FakeFunctionControl : public c::IFunctionControl {
public:
    using IFunctionControl::Show;
    // Writes CurPathKey from the context into the frame's caption, so 180 becomes "K=180". frame
    // and context are dereferenced without checks. The using declaration above keeps the base's
    // other Show overloads visible, since this one would otherwise hide them.
    bool Show(const c::ChildFrameRef& frame, const c::SystemContextRef&, runtime::ParamDictionaryRef& context) override {
        frame->SetWindowCaption("K=" + context->Item("CurPathKey").ToString());
        return true;
    }
    void NotifyMessage(const std::string& message) override { messages.push_back(message); }
    // The three-argument form records the message and sets Cancel to -1 whatever the message is.
    // The one-argument form only records.
    void NotifyMessage(const std::string& message, int16_t& Cancel, int16_t&) override {
        messages.push_back(message);
        Cancel = -1;
    }
    std::shared_ptr<c::widgets::IToolbar> MenuBar() override { return nullptr; }
    std::vector<std::string> messages;
};

TEST(FunctionControlContractTest, ControlTakesTheContextAndMayVetoClosing) {
    auto fake = std::make_shared<FakeFunctionControl>();
    auto reg = Register(progid::kLdgItem, fake);
    auto control = CreateObject<c::IFunctionControl>("DIVERIDAZU.LDGITEM");
    auto frame = std::make_shared<FakeChildFrame>();
    auto context = runtime::ParamDictionary::Create();
    context->Item("CurPathKey", int32_t{180});
    control->Show(frame, nullptr, context);
    EXPECT_EQ(frame->caption, "K=180");
    // mode is passed by reference but this fake leaves it untouched. Only cancel is checked.
    int16_t cancel = 0, mode = 0;
    control->NotifyMessage("QueryUnload", cancel, mode);
    control->NotifyMessage("FirstShow");
    EXPECT_EQ(cancel, -1);
    EXPECT_EQ(fake->messages, (std::vector<std::string>{"QueryUnload", "FirstShow"}));
}

TEST(FunctionControlContractTest, ShortShowFormsRaiseNotSupportedUnlessOffered) {
    FakeFunctionControl control;
    try {
        // Resolves to the inherited two-argument Show, which this fake does not override. The test
        // expects that base form to throw with kNotSupported.
        control.Show(nullptr, true);
        FAIL() << "no error raised";
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.Number(), c::kNotSupported);
    }
}

class FakeReportView : public c::IReportView {
public:
    // Overrides the three-argument and two-argument Show forms. The two-argument one returns the
    // negation of bRefresh, so Show(nullptr, false) is true.
    bool Show(const c::ChildFrameRef&, const c::SystemContextRef&, runtime::ParamDictionaryRef&) override {
        return true;
    }
    bool Show(const c::ChildFrameRef&, bool bRefresh) override { return !bRefresh; }
    using IReportView::Show;
    void NotifyMessage(const std::string&) override {}
    void NotifyMessage(const std::string&, int16_t&, int16_t&) override {}
    std::shared_ptr<c::widgets::IToolbar> MenuBar() override { return nullptr; }
    // Each property setter appends "key=value;". props therefore shows both values and call order,
    // for example "id=64500;name=cr;mode=3;rpt=BS;".
    void m_SubSysID(int32_t id) override { props += "id=" + std::to_string(id) + ";"; }
    void m_SubSysName(const std::string& n) override { props += "name=" + n + ";"; }
    void ShowMode(int16_t m) override { props += "mode=" + std::to_string(m) + ";"; }
    void m_RptName(const std::string& n) override { props += "rpt=" + n + ";"; }
    std::string props;
};

TEST(FunctionControlContractTest, ReportViewTakesItsPropertiesAndTheRefreshFlag) {
    auto fake = std::make_shared<FakeReportView>();
    auto reg = Register(progid::kReportView, fake);
    auto view = CreateObject<c::IReportView>(progid::kReportView);
    view->m_SubSysID(64500);
    view->m_SubSysName("cr");
    view->ShowMode(3);
    view->m_RptName("BS");
    EXPECT_EQ(fake->props, "id=64500;name=cr;mode=3;rpt=BS;");
    EXPECT_TRUE(view->Show(nullptr, false));
    // Hosted like any function control, and without the one-argument form it does not offer.
    auto hosted = CreateObject<c::IFunctionControl>(progid::kReportView);
    EXPECT_THROW(hosted->Show(nullptr), runtime::Error);
}

// --- controls loaded by the console ---------------------------------------------------------

class FakeReportMaintain : public c::IReportMaintainControl {
public:
    // True only with both a parent frame and a system context set through m_crWin. Before m_crWin
    // is called, crWin is null and Show is false.
    bool Show(const c::ChildFrameRef& parent) override { return parent != nullptr && crWin != nullptr; }
    void m_crWin(c::SystemContextRef w) override { crWin = std::move(w); }
    c::SystemContextRef crWin;
};

TEST(ConsoleControlsContractTest, ReportMaintenanceShowsOnlyWithTheSystemContext) {
    auto reg = Register(progid::kReportMaintain, std::make_shared<FakeReportMaintain>());
    // A lowercase literal id reaching the registration made under progid::kReportMaintain.
    auto control = CreateObject<c::IReportMaintainControl>("diveridazu.ldgrptbatchmaintain");
    auto frame = std::make_shared<FakeChildFrame>();
    EXPECT_FALSE(control->Show(frame));
    control->m_crWin(std::make_shared<FakeSystemContext>());
    // Now true, since m_crWin has supplied the context the first Show lacked.
    EXPECT_TRUE(control->Show(frame));
    // Reached as a plain console control, as the combined query is.
    EXPECT_TRUE(CreateObject<c::IConsoleControl>(progid::kReportMaintain)->Show(frame));
}

}  // namespace
