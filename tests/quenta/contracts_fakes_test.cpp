// One small fake per component family, registered under its programmatic identifier and
// created back through the registry: the interfaces can be implemented, created by id in
// any letter case, and called with their by-reference arguments.
#include <gtest/gtest.h>

#include <map>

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

namespace c = quenta::contracts;
namespace progid = quenta::contracts::progid;
using runtime::CreateObject;

namespace {

template <class Fake>
runtime::ScopedRegistration Register(std::string_view id, std::shared_ptr<Fake> instance) {
    return runtime::ScopedRegistration(std::string(id), [instance] { return instance; });
}

// --- console ---------------------------------------------------------------------------------

class FakeChildFrame : public c::IChildFrame {
public:
    void ExecuteTool(const std::shared_ptr<c::widgets::ITool>&) override { ++executed; }
    void SetWindowCaption(const std::string& text) override { caption = text; }
    std::shared_ptr<c::widgets::IToolbar> ConsoleBar() override { return nullptr; }
    void AttachBar(const std::shared_ptr<c::widgets::IToolbar>&) override {}
    void SetWindowIcon(const runtime::ObjectRef&) override {}
    void SetEventSink(std::weak_ptr<c::IChildFrameEvents> s) override { sink = std::move(s); }
    std::string caption;
    int executed = 0;
    std::weak_ptr<c::IChildFrameEvents> sink;
};

class FakeChildControl : public c::IChildControl {
public:
    std::intptr_t hwnd() const override { return 0x5100; }
    void ChildHWND(std::intptr_t h) override { child = h; }
    std::intptr_t child = 0;
};

class FakePanel : public c::IStatusPanel {
public:
    std::string Text() const override { return text_; }
    void Text(const std::string& t) override { text_ = t; }

private:
    std::string text_;
};

class FakeStatusBar : public c::IStatusBar {
public:
    std::shared_ptr<c::IStatusPanel> Panels(int32_t index) override {
        auto& p = panels[index];
        if (!p) p = std::make_shared<FakePanel>();
        return p;
    }
    std::map<int32_t, std::shared_ptr<FakePanel>> panels;
};

class FakeConsoleService : public c::IConsoleService {
public:
    std::shared_ptr<c::IStatusBar> StatusBar() override { return bar; }
    std::shared_ptr<FakeStatusBar> bar = std::make_shared<FakeStatusBar>();
};

class RecordingSink : public c::IChildFrameEvents {
public:
    void ToolBarClick(const std::shared_ptr<c::widgets::ITool>&, bool&) override { ++clicks; }
    void MenuBandOpen(const std::shared_ptr<c::widgets::IBand>&) override { ++opens; }
    int clicks = 0, opens = 0;
};

TEST(ConsoleContractTest, ChildControlCarriesTheNavigatorWindow) {
    auto fake = std::make_shared<FakeChildControl>();
    auto reg = Register(progid::kChildControl, fake);
    auto control = CreateObject<c::IChildControl>("z5uriruraziv.childcontrol");
    control->ChildHWND(control->hwnd() + 1);
    EXPECT_EQ(fake->child, 0x5101);
}

TEST(ConsoleContractTest, StatusBarPanelFourTakesThePeriodText) {
    auto fake = std::make_shared<FakeConsoleService>();
    auto reg = Register(progid::kConsoleService, fake);
    CreateObject<c::IConsoleService>(progid::kConsoleService)->StatusBar()->Panels(4)->Text("2004年5期[月报表]");
    EXPECT_EQ(fake->bar->panels.at(4)->Text(), "2004年5期[月报表]");
}

TEST(ConsoleContractTest, ChildFrameHoldsItsEventSinkWeakly) {
    FakeChildFrame frame;
    auto sink = std::make_shared<RecordingSink>();
    frame.SetEventSink(sink);
    bool use = false;
    frame.sink.lock()->ToolBarClick(nullptr, use);
    EXPECT_EQ(sink->clicks, 1);
    sink.reset();
    EXPECT_TRUE(frame.sink.expired());
}

// The console's main object takes every argument by reference and reports to the listener.
class FakeConsoleMain : public c::IConsoleMain {
public:
    runtime::ObjectRef ShowForm(std::string& title, std::string& sCtrlProgID, std::string&, bool&,
                                std::string& sTitle, bool&, std::shared_ptr<c::ILoadCtrlListener>& oEvnt) override {
        seen = title + "|" + sCtrlProgID + "|" + sTitle;
        auto frame = std::make_shared<FakeChildFrame>();
        attached = oEvnt->AttachObject(nullptr, frame) && oEvnt->AfterShow();
        return frame;
    }
    void RefreshSystem() override {}
    std::string seen;
    bool attached = false;
};

class FakeListener : public c::ILoadCtrlListener {
public:
    bool AttachObject(const std::shared_ptr<c::IControlContainer>&, const c::ChildFrameRef& frame) override {
        frame->SetWindowCaption("attached");
        return true;
    }
    bool AfterShow() override { return true; }
};

TEST(ConsoleContractTest, ShowFormReportsTheLoadedControlToTheListener) {
    FakeConsoleMain console;
    std::string title = "合并报表", cls(progid::kChildControl), form = title, caption = title;
    bool global = false, refresh = true;
    std::shared_ptr<c::ILoadCtrlListener> listener = std::make_shared<FakeListener>();
    auto result = console.ShowForm(title, cls, form, global, caption, refresh, listener);
    EXPECT_EQ(console.seen, "合并报表|Z5URIRuraziv.ChildControl|合并报表");
    EXPECT_TRUE(console.attached);
    ASSERT_TRUE(std::dynamic_pointer_cast<FakeChildFrame>(result));
    EXPECT_EQ(std::dynamic_pointer_cast<FakeChildFrame>(result)->caption, "attached");
}

// The library's own entry is creatable by its id like any component.
class FakeBizConsole : public c::IBizConsole {
public:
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
    auto app = CreateObject<c::IBizConsole>("QUENTA.APPLICATION");
    auto dct = runtime::ParamDictionary::Create();
    dct->Item("FUNCID", int32_t{64500101});
    app->CallFunc(dct, nullptr);
    EXPECT_EQ(fake->funcId, 64500101);
    EXPECT_EQ(app->SubID(), "cr");
}

// --- framework -------------------------------------------------------------------------------

class FakeSettings : public c::ISettingsStore {
public:
    runtime::Variant ReadSetting(const std::string& a, const std::string& s, const std::string& k,
                                 const runtime::Variant& d) override {
        auto it = values.find(a + "/" + s + "/" + runtime::text::ToLowerAscii(k));
        return it == values.end() ? d : it->second;
    }
    void WriteSetting(const std::string& a, const std::string& s, const std::string& k,
                      const runtime::Variant& v) override {
        values[a + "/" + s + "/" + runtime::text::ToLowerAscii(k)] = v;
    }
    std::map<std::string, runtime::Variant> values;
};

class FakeUtilities : public c::ICommonUtilities {
public:
    std::string FormatPlaceholders(const std::string& text, const runtime::VariantArray& args) override {
        return runtime::text::ReplaceNoCase(text, "%1", args.empty() ? "" : args[0].ToString());
    }
    std::shared_ptr<c::ISettingsStore> SettingsStore() override { return settings; }
    std::shared_ptr<FakeSettings> settings = std::make_shared<FakeSettings>();
};

class FakeFrameworkServices : public c::IFrameworkServices {
public:
    void ReportError(const runtime::Error& e, const runtime::VariantArray&) override { reported.push_back(e); }
    void ShowMessage(const std::string&) override {}
    bool AskQuestion(const std::string&, int32_t style) override { return style == 0; }
    void PopupBand(const std::shared_ptr<c::widgets::IBand>&) override {}
    void SelectComboItem(c::widgets::IComboBox&, const runtime::Variant&, bool, bool) override {}
    std::vector<runtime::Error> reported;
};

TEST(FrameworkContractTest, SettingsReadBackWhatWasWrittenAndDefaultOtherwise) {
    auto reg = Register(progid::kCommonUtilities, std::make_shared<FakeUtilities>());
    auto store = CreateObject<c::ICommonUtilities>(progid::kCommonUtilities)->SettingsStore();
    EXPECT_EQ(store->ReadSetting("CR", "ControlPanel", "LastDate", "2004-05-31"), runtime::Variant("2004-05-31"));
    store->WriteSetting("CR", "ControlPanel", "CycleID", int32_t{3});
    EXPECT_EQ(store->ReadSetting("CR", "ControlPanel", "CycleID", int32_t{1}), runtime::Variant(int32_t{3}));
}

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
    EXPECT_EQ(loader->LoadString("刷新"), "TRO/EN:刷新");
}

// --- console utilities: property store, tips ------------------------------------------------

class FakePropertyStore : public c::ISharedPropertyStore {
public:
    runtime::Variant GetProperty(int32_t pid, const std::string& name) override {
        return name == "PropsString" ? runtime::Variant("Language=CHS;Pid=" + std::to_string(pid) + ";")
                                     : runtime::Variant();
    }
};

class FakeTips : public c::ITips {
public:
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
    CreateObject<c::ITips>(progid::kTips)->Show(false, 6450);
    EXPECT_EQ(tipsFake->shown, std::make_pair(false, int32_t{6450}));
}

// --- consolidation class library ------------------------------------------------------------

class FakeLoginInfo : public c::ILoginInfo {
public:
    std::string PropsString() const override { return props_; }
    void PropsString(const std::string& p) override { props_ = p; }

private:
    std::string props_;
};

class FakeScheme : public c::IScheme {
public:
    std::string Name() const override { return "集团合并"; }
    int32_t SchemeTypeID() const override { return 3; }
};

class FakeSchemes : public c::ISchemeCatalogue {
public:
    std::shared_ptr<c::IScheme> Item(int32_t id) override {
        if (id != 7) throw runtime::Error(runtime::err::kItemNotFound, "no scheme");
        return std::make_shared<FakeScheme>();
    }
};

class FakeSystemContext : public c::ISystemContext {
public:
    std::shared_ptr<c::ILoginInfo> LoginInfo() override { return login_; }
    std::shared_ptr<c::IReportPeriod> CycleCatalog() override { return nullptr; }
    std::shared_ptr<c::ISchemeTypeCatalogue> SchemeTypes() override { return nullptr; }
    std::shared_ptr<c::ISchemeCatalogue> Schemes(bool) override { return std::make_shared<FakeSchemes>(); }

private:
    std::shared_ptr<FakeLoginInfo> login_ = std::make_shared<FakeLoginInfo>();
};

class EmptySchemeType : public c::ISchemeType {
public:
    int32_t ID() const override { return 0; }
    std::string Name() const override { return {}; }
};

TEST(ConsolidationContractTest, ContextKeepsItsLoginAndFindsSchemes) {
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

TEST(ConsolidationContractTest, ANewSchemeTypeIsEmpty) {
    auto reg = runtime::ScopedRegistration(std::string(progid::kSchemeType),
                                           [] { return std::make_shared<EmptySchemeType>(); });
    EXPECT_LE(CreateObject<c::ISchemeType>(progid::kSchemeType)->ID(), 0);
}

// --- security --------------------------------------------------------------------------------

class FakeSecurity : public c::ISecurityInfo {
public:
    bool AccessCheck(const std::string&, int32_t subsystem, int32_t right, int32_t, bool raise) override {
        const bool allowed = subsystem == 64500 && right != 44;
        if (!allowed && raise) throw runtime::Error(runtime::err::kNoRight, "没有权限", "TRSBase.SecurityInfo");
        return allowed;
    }
};

TEST(SecurityContractTest, ADenialRaisesTheNoRightErrorWhenAskedTo) {
    auto reg = Register(progid::kSecurity, std::make_shared<FakeSecurity>());
    auto security = CreateObject<c::ISecurityInfo>(progid::kSecurity);
    EXPECT_TRUE(security->AccessCheck("", 64500, 43, 1, true));
    EXPECT_FALSE(security->AccessCheck("", 64500, 44, 2, false));
    try {
        security->AccessCheck("", 64500, 44, 2, true);
        FAIL() << "no error raised";
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.Number(), static_cast<int32_t>(0x80044010u));
    }
}

// --- tree services ---------------------------------------------------------------------------

class FakeTreeViewInfo : public c::ITreeViewInfo {
public:
    runtime::RecordsetRef GetClassList(const std::string&, runtime::Date) override { return nullptr; }
    bool GetClassRight(const std::string&, int32_t& schemeId) override { return schemeId == 7; }
    runtime::RecordsetRef GetTreeList(const std::string&, runtime::ParamDictionaryRef& params) override {
        lastShowType = params->Item("ShowType").ToString();
        return nullptr;
    }
    runtime::RecordsetRef GetTypeList(const std::string&) override { return nullptr; }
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
    int32_t GetHoldCompany(const std::string&, int32_t& schemeId) override { return schemeId * 100; }
};

class FakeSchemaUpdate : public c::ISchemaUpdate {
public:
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
    c::SystemContextRef CrWin() const override { return crWin_; }
    void CrWin(c::SystemContextRef w) override { crWin_ = std::move(w); }
    void VersionList(int32_t&) override {}
    bool CheckIn(double) override { return true; }
    bool CreateFrame() override { return true; }
    bool CreateClass(int32_t frameworkId, std::optional<int32_t> parentId) override {
        calls.push_back("CreateClass(" + std::to_string(frameworkId) +
                        (parentId ? "," + std::to_string(*parentId) : "") + ")");
        return true;
    }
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
    viewer->CreateClass(3);
    viewer->CreateClass(3, 7);
    viewer->AddCompanyToClass(7, type);
    viewer->AddCompanyToClass(7, type, int16_t{2});
    EXPECT_EQ(fake->calls, (std::vector<std::string>{"CreateClass(3)", "CreateClass(3,7)",
                                                     "AddCompanyToClass(7,3)", "AddCompanyToClass(7,3,2)"}));
    auto params = runtime::ParamDictionary::Create();
    EXPECT_FALSE(viewer->MoveClass(params));
    // The organisation viewer is not the main viewer.
    EXPECT_THROW(runtime::ComponentRegistry::Instance().CreateAs<c::IViewMain>(progid::kViewOrg), runtime::Error);
}

// --- database identity, wizards -------------------------------------------------------------

class FakeBaseInfo : public c::IBaseInfo {
public:
    bool IsSameDatabase(const runtime::ParamDictionaryRef& d) override {
        return d && d->GetValue("DBName", "").ToString() == "demo";
    }
};

class FakeFileApply : public c::IFileApply {
public:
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
    EXPECT_TRUE(CreateObject<c::IBaseInfo>("ravbase.baseinfo")->IsSameDatabase(dct));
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
    bool Show(const c::ChildFrameRef& frame, const c::SystemContextRef&, runtime::ParamDictionaryRef& context) override {
        frame->SetWindowCaption("K=" + context->Item("CurPathKey").ToString());
        return true;
    }
    void NotifyMessage(const std::string& message) override { messages.push_back(message); }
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
    int16_t cancel = 0, mode = 0;
    control->NotifyMessage("QueryUnload", cancel, mode);
    control->NotifyMessage("FirstShow");
    EXPECT_EQ(cancel, -1);
    EXPECT_EQ(fake->messages, (std::vector<std::string>{"QueryUnload", "FirstShow"}));
}

TEST(FunctionControlContractTest, ShortShowFormsRaiseNotSupportedUnlessOffered) {
    FakeFunctionControl control;
    try {
        control.Show(nullptr, true);
        FAIL() << "no error raised";
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.Number(), c::kNotSupported);
    }
}

class FakeReportView : public c::IReportView {
public:
    bool Show(const c::ChildFrameRef&, const c::SystemContextRef&, runtime::ParamDictionaryRef&) override {
        return true;
    }
    bool Show(const c::ChildFrameRef&, bool bRefresh) override { return !bRefresh; }
    using IReportView::Show;
    void NotifyMessage(const std::string&) override {}
    void NotifyMessage(const std::string&, int16_t&, int16_t&) override {}
    std::shared_ptr<c::widgets::IToolbar> MenuBar() override { return nullptr; }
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
    bool Show(const c::ChildFrameRef& parent) override { return parent != nullptr && crWin != nullptr; }
    void m_crWin(c::SystemContextRef w) override { crWin = std::move(w); }
    c::SystemContextRef crWin;
};

TEST(ConsoleControlsContractTest, ReportMaintenanceShowsOnlyWithTheSystemContext) {
    auto reg = Register(progid::kReportMaintain, std::make_shared<FakeReportMaintain>());
    auto control = CreateObject<c::IReportMaintainControl>("diveridazu.ldgrptbatchmaintain");
    auto frame = std::make_shared<FakeChildFrame>();
    EXPECT_FALSE(control->Show(frame));
    control->m_crWin(std::make_shared<FakeSystemContext>());
    EXPECT_TRUE(control->Show(frame));
    // Reached as a plain console control, as the combined query is.
    EXPECT_TRUE(CreateObject<c::IConsoleControl>(progid::kReportMaintain)->Show(frame));
}

}  // namespace
