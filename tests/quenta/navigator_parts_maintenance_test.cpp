// The maintenance commands and the scheme move on their own, over headless controls, recording
// fakes of the parts they call and recording fakes of the viewers and services: which component
// is made, in which order it is called, with which arguments, and what is refreshed after.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "navigator_fixture.h"
#include "quenta/contracts/data_services.h"
#include "quenta/contracts/security.h"
#include "quenta/contracts/tree_services.h"
#include "quenta/contracts/viewers.h"
#include "quenta/navigator/model/tree_filters.h"
#include "quenta/navigator/parts/list_pane.h"
#include "quenta/navigator/parts/object_editor.h"
#include "quenta/navigator/parts/property_dialog.h"
#include "quenta/navigator/parts/reopen_place.h"
#include "quenta/navigator/parts/scheme_mover.h"
#include "quenta/navigator/parts/stale_objects.h"
#include "runtime/text.h"
#include "widgets/model/tree_view.h"
#include "widgets/model/user.h"

namespace quenta::navigator {
namespace {

namespace c = contracts;
namespace user = widgets::model::user;
using testing::NavigatorWorld;
using testing::TreeListBuilder;
using Log = std::vector<std::string>;

// Formats a double with the runtime's number formatter; the expected entries such as
// UpdateFrame(7) or AddCompanyToClass(71,7) rely on it printing whole ids without decimals.
std::string Num(double v) { return runtime::text::FormatNumber(v); }

// The paths of the small tree below.
const std::string kRoot = "Z/5合并报表";
// Each path joins its parent with a backslash, while the root itself holds a forward slash;
// RefreshNode entries are compared against exactly this text, so a test expecting
// RefreshNode(kSchemesPath + " + " + kTemplatesPath) means a single refresh call that named both
// paths.
const std::string kRates = kRoot + "\\系统管理\\汇率体系";
const std::string kRateNode = kRates + "\\人民币体系";
const std::string kCurrency = kRoot + "\\系统管理\\外币折算方案";
const std::string kSchemesPath = kRoot + "\\系统管理\\合并方案";
const std::string kTypeNode = kSchemesPath + "\\工业类";
const std::string kSchemeNode = kTypeNode + "\\集团";
const std::string kTemplatesPath = kRoot + "\\系统管理\\报表模板";
const std::string kConsolidated = kTemplatesPath + "\\合并报表模板";
const std::string kSingle = kTemplatesPath + "\\个别报表模板";

// These are tree record ids (FPathID), which the list pane reloads, as in ReloadSubtree(10200);
// the numbers in the trailing comments are the tags the records carry, which the viewers receive,
// as in UpdateClass(72) for kSubScheme.
constexpr int32_t kType = 10100;         // scheme type 7
constexpr int32_t kScheme = 10200;       // scheme 71, of type 7
constexpr int32_t kSubScheme = 10210;    // scheme 72, below 71
constexpr int32_t kOtherType = 10110;    // scheme type 8
constexpr int32_t kOtherScheme = 10220;  // scheme 81, of type 8
constexpr int32_t kCompany = 10300;      // company 9 of scheme 71
constexpr int32_t kHolding = 10310;      // company 4, the holding company of scheme 71

// The standard tree with a scheme folder holding two scheme types, schemes and companies.
TreeListBuilder MaintenanceTree() {
    // Starts from the shared standard tree, renames record 240 to the last segment of kSchemesPath
    // so that it is the scheme folder, and adds 116 under 115 as the rate system node at
    // kRateNode.
    TreeListBuilder b = testing::StandardTree();
    b.Get(240).FName = "合并方案";
    b.Add(116, 115, "人民币体系");
    // Adds one object record: the type name follows the type (10001, 10002, and anything else as a
    // company), and FDetail is set only for 10003 and 10004, so only companies are detail rows.
    auto object = [&b](int32_t id, int32_t parent, const char* name, int32_t type, const char* tag) {
        testing::TreeRecord& r = b.Add(id, parent, name);
        r.FType = type;
        r.FTag = tag;
        r.FTypeName = type == 10001 ? "方案类型" : type == 10002 ? "合并方案" : "公司";
        r.FDetail = type == 10003 || type == 10004;
        return &r;
    };
    object(kType, 240, "工业类", 10001, "7");
    object(kOtherType, 240, "商业类", 10001, "8");
    object(kScheme, kType, "集团", 10002, "71");
    object(kSubScheme, kScheme, "分部", 10002, "72");
    object(kOtherScheme, kOtherType, "商业集团", 10002, "81");
    // Company tags hold three '|' fields: the scheme id after the first ':', the company id after
    // the second, then a code; the holding check and the delete of a company read the first two.
    object(kCompany, kScheme, "子公司甲", 10003, "FClassID:71|FCompanyID:9|C09");
    object(kHolding, kScheme, "母公司", 10003, "FClassID:71|FCompanyID:4|C04");
    return b;
}

// --- Recording viewers and services --------------------------------------------------------

// Results by member name; a member not listed answers true. A member listed in `raise` raises.
struct Script {
    // Answers keyed by member name; anything absent answers true, so a case lists only the members
    // it wants to cancel.
    std::map<std::string, bool> results;
    std::set<std::string> raise;
    bool Answer(const std::string& member) const {
        // A member in raise throws error 5 even if it is also listed in results, and it throws
        // before results are looked at.
        if (raise.count(member)) throw runtime::Error(5, member + " failed", "fake");
        auto it = results.find(member);
        return it == results.end() || it->second;
    }
};

// Renders a dictionary as {key=value;...} in the order Keys() gives, or "null" for an empty
// reference; expected strings such as MoveClass({FClassID=72;FNewParentID=71}) therefore depend on
// the order in which the command filled the keys.
std::string DictText(const runtime::ParamDictionaryRef& d) {
    if (!d) return "null";
    std::string out;
    for (const auto& key : d->Keys()) out += (out.empty() ? "" : ";") + key + "=" + d->Item(key).ToString();
    return "{" + out + "}";
}

// Stands in for the organization viewer: each maintenance call is logged by name and arguments, in
// call order, and answered from the shared Script; VersionList and CheckIn are not logged.
class RecordingViewOrg : public c::IViewOrg {
public:
    RecordingViewOrg(Log& log, const Script& script) : log_(log), script_(script) {}
    c::SystemContextRef CrWin() const override { return crWin_; }
    // Logs "ViewOrg.CrWin" only when the context handed over is State().systemContext and
    // "ViewOrg.CrWin(?)" otherwise, so an expected log also shows which context the command
    // passed.
    void CrWin(c::SystemContextRef crWin) override {
        crWin_ = std::move(crWin);
        log_.push_back(crWin_ == State().systemContext ? "ViewOrg.CrWin" : "ViewOrg.CrWin(?)");
    }
    void VersionList(int32_t&) override {}
    bool CheckIn(double) override { return false; }
    bool CreateFrame() override { return Call("CreateFrame", "CreateFrame()"); }
    // The parent is printed only when given: CreateClass(7) for a first-level scheme under type 7,
    // CreateClass(7,71) for a sub-scheme of scheme 71.
    bool CreateClass(int32_t type, std::optional<int32_t> parent) override {
        return Call("CreateClass", "CreateClass(" + std::to_string(type) +
                                       (parent ? "," + std::to_string(*parent) : std::string()) + ")");
    }
    // The kind is printed only when given, which tells the two company kinds apart in the log:
    // AddCompanyToClass(71,7) for 10003 and AddCompanyToClass(71,7,2) for 10004.
    bool AddCompanyToClass(double scheme, int32_t& type, std::optional<int16_t> kind) override {
        return Call("AddCompanyToClass", "AddCompanyToClass(" + Num(scheme) + "," + std::to_string(type) +
                                             (kind ? "," + std::to_string(*kind) : std::string()) + ")");
    }
    bool UpdateFrame(double id) override { return Call("UpdateFrame", "UpdateFrame(" + Num(id) + ")"); }
    bool UpdateClass(double id) override { return Call("UpdateClass", "UpdateClass(" + Num(id) + ")"); }
    bool UpdateCompany(const std::string& tag, int32_t& key, int16_t kind) override {
        return Call("UpdateCompany",
                    "UpdateCompany(" + tag + "," + std::to_string(key) + "," + std::to_string(kind) + ")");
    }
    bool DeleteFrame(double id) override { return Call("DeleteFrame", "DeleteFrame(" + Num(id) + ")"); }
    bool DeleteClass(double id) override { return Call("DeleteClass", "DeleteClass(" + Num(id) + ")"); }
    bool RemoveCompanyFromClass(double scheme, double company) override {
        return Call("RemoveCompanyFromClass", "RemoveCompanyFromClass(" + Num(scheme) + "," + Num(company) + ")");
    }
    bool MoveClass(runtime::ParamDictionaryRef& params) override {
        return Call("MoveClass", "MoveClass(" + DictText(params) + ")");
    }

private:
    // Logs before it answers, so a call that raises still leaves its entry in the log.
    bool Call(const std::string& member, const std::string& entry) {
        log_.push_back(entry);
        return script_.Answer(member);
    }
    Log& log_;
    const Script& script_;
    c::SystemContextRef crWin_;
};

// Stands in for the main viewer used for rate systems and currency schemes; EditRate receives its
// context as an argument and logs it as "CrWin" or "?" instead of logging a separate CrWin entry.
class RecordingViewMain : public c::IViewMain {
public:
    RecordingViewMain(Log& log, const Script& script) : log_(log), script_(script) {}
    c::SystemContextRef CrWin() const override { return crWin_; }
    void CrWin(c::SystemContextRef crWin) override {
        crWin_ = std::move(crWin);
        log_.push_back(crWin_ == State().systemContext ? "ViewMain.CrWin" : "ViewMain.CrWin(?)");
    }
    void ViewUniteFrame(c::SystemContextRef, double) override {}
    bool EditRate(c::SystemContextRef crWin, int16_t mode) override {
        log_.push_back("EditRate(" + Context(crWin) + "," + std::to_string(mode) + ")");
        return script_.Answer("EditRate");
    }
    // The overload with a detail is the edit form: the detail read by GetDetailByID is printed
    // unchanged, as in EditRate(CrWin,1,detail 3).
    bool EditRate(c::SystemContextRef crWin, int16_t mode, runtime::Variant& detail) override {
        log_.push_back("EditRate(" + Context(crWin) + "," + std::to_string(mode) + "," + detail.ToString() + ")");
        return script_.Answer("EditRate");
    }
    // A new currency scheme hands over a dictionary object, printed with DictText (an empty one as
    // {}), while an edit hands over the detail text; both shapes appear in the expected logs.
    bool EditCurrencySchema(int16_t mode, runtime::Variant& detail) override {
        std::string shown;
        if (detail.IsObject()) shown = DictText(std::dynamic_pointer_cast<runtime::ParamDictionary>(detail.ToObject()));
        else shown = detail.ToString();
        log_.push_back("EditCurrencySchema(" + std::to_string(mode) + "," + shown + ")");
        return script_.Answer("EditCurrencySchema");
    }

private:
    // Compares against the same system context that the CrWin setters check.
    static std::string Context(const c::SystemContextRef& crWin) {
        return crWin == State().systemContext ? "CrWin" : "?";
    }
    Log& log_;
    const Script& script_;
    c::SystemContextRef crWin_;
};

// Every data service the commands use, logging the props it was given as "ctx" (the system
// context's string) or "console" (the console's).
class RecordingServices : public c::IRateInfo,
                          public c::IRateUpdate,
                          public c::ISchemaInfo,
                          public c::ISchemaUpdate,
                          public c::IOrgFrameWorkInfo,
                          public c::IOrgCompanyInfo,
                          public c::ITreeViewUpdate {
public:
    // One object stands in for all seven data service contracts; the fixture returns this same
    // instance for each progid, so only the "new X" entries show which service a command asked
    // for.
    RecordingServices(Log& log, const Script& script) : log_(log), script_(script) {}
    // Turns the props string into "ctx" or "console", which shows whose connection each call used:
    // rates and tree updates go through the system context, while GetFrameWorkID and
    // GetHoldCompany use the console's.
    static std::string Who(const std::string& props) {
        return props == fakes::kContextProps ? "ctx" : props == fakes::kDefaultProps ? "console" : "?";
    }
    // IRateInfo
    runtime::RecordsetRef GetListAll(const std::string&) override { return nullptr; }
    // Answers with the text "detail " plus the id, so the editing cases can see that the viewer
    // got this exact value, as in GetDetailByID(ctx,3) followed by EditRate(CrWin,1,detail 3).
    runtime::Variant GetDetailByID(const std::string& props, double id) override {
        log_.push_back("GetDetailByID(" + Who(props) + "," + Num(id) + ")");
        return std::string("detail ") + Num(id);
    }
    // IRateUpdate and ISchemaUpdate
    bool Delete(const std::string& props, double id) override {
        // The two-argument Delete is the rate contract's and the three-argument one with a kind is
        // the schema contract's; both answer from the same "Delete" entry, so one script result
        // makes either fail.
        log_.push_back("RateUpdate.Delete(" + Who(props) + "," + Num(id) + ")");
        return script_.Answer("Delete");
    }
    bool Delete(const std::string& props, int16_t kind, double id) override {
        log_.push_back("SchemaUpdate.Delete(" + Who(props) + "," + std::to_string(kind) + "," + Num(id) + ")");
        return script_.Answer("Delete");
    }
    // IOrgFrameWorkInfo
    int32_t GetFrameWorkID(const std::string& props, double scheme) override {
        log_.push_back("GetFrameWorkID(" + Who(props) + "," + Num(scheme) + ")");
        // Always 7, the type of scheme 71 in the catalogue, which is why a company added under 71
        // logs AddCompanyToClass(71,7).
        return 7;
    }
    // IOrgCompanyInfo
    int32_t GetHoldCompany(const std::string& props, int32_t& scheme) override {
        log_.push_back("GetHoldCompany(" + Who(props) + "," + std::to_string(scheme) + ")");
        // Only raise is consulted here; results has no effect, and the answer is always the
        // holding field.
        if (script_.raise.count("GetHoldCompany")) throw runtime::Error(5, "no such scheme", "fake");
        return holding;
    }
    // ITreeViewUpdate
    runtime::Variant Update(const std::string& props, int32_t pathId, runtime::ParamDictionaryRef& values) override {
        // The values are logged before the conflict check, so a refused write still shows as an
        // Update entry; the conflict test counts on that to see two writes.
        log_.push_back("Update(" + Who(props) + "," + std::to_string(pathId) + "," + DictText(values) + ")");
        // Each call while conflicts is above zero throws kConcurrentChange and counts down; with
        // conflicts = 1 the first OK in the property dialog is refused and the second is stored.
        if (conflicts > 0) {
            --conflicts;
            throw runtime::Error(c::kConcurrentChange, "“对象”已被其他用户修改（备注）", "fake");
        }
        return true;
    }

    // The company id reported as the holding company; 4 matches the FCompanyID in kHolding's tag,
    // so selecting kHolding is refused, while kCompany (9) is not.
    int32_t holding = 4;
    int conflicts = 0;  // writes still to refuse as changed by another user

private:
    Log& log_;
    const Script& script_;
};

// The rights check, logged with how many questions had been asked by then.
class RecordingSecurity : public c::ISecurityInfo {
public:
    // Wraps the world's fake security and logs each check with the number of questions asked so
    // far; the delete cases use "after 1 questions" to show that the confirmation came before the
    // rights check.
    RecordingSecurity(Log& log, fakes::FakeSecurity& real, fakes::FakeFrameworkServices& framework)
        : log_(log), real_(real), framework_(framework) {}
    bool AccessCheck(const std::string& props, int32_t subsystem, int32_t right, int32_t kind, bool raise) override {
        // The subsystem argument is not logged, only the props owner, the right and the kind, as
        // in CheckRight(ctx,44,8).
        log_.push_back("CheckRight(" + RecordingServices::Who(props) + "," + std::to_string(right) + "," +
                       std::to_string(kind) + ") after " + std::to_string(framework_.questions.size()) + " questions");
        // Forwards unchanged, so the pairs in nav.world.security->granted decide the answer and
        // the raise flag keeps its meaning.
        return real_.AccessCheck(props, subsystem, right, kind, raise);
    }

private:
    Log& log_;
    fakes::FakeSecurity& real_;
    fakes::FakeFrameworkServices& framework_;
};

// The parts the commands call, logging.
struct Parts : ITreeBuilder, IListPane, INodeSelection {
    // One object plays the tree builder, the list pane and the node selection; only refreshes,
    // reloads, list fills and node clicks are logged, and the toolbar members do nothing.
    explicit Parts(Log& log) : log(log) {}
    runtime::RecordsetRef TreeRecords() override { return nullptr; }
    void BuildTree(bool) override { log.push_back("BuildTree"); }
    void ReloadSubtree(int32_t id) override { log.push_back("ReloadSubtree(" + std::to_string(id) + ")"); }
    void ReloadChildNodes(int32_t id) override { log.push_back("ReloadChildNodes(" + std::to_string(id) + ")"); }
    // All nodes of one call go into one entry joined by " + ", so RefreshNode(a + b) is a single
    // call with two paths; onRefresh then runs once per call.
    void RefreshNode(const runtime::VariantArray& nodes) override {
        std::string entries;
        for (const auto& n : nodes) entries += (entries.empty() ? "" : " + ") + n.ToString();
        log.push_back("RefreshNode(" + entries + ")");
        // Lets a test change the tree list or the list view at the moment the command refreshes,
        // as a real reload would.
        if (onRefresh) onRefresh();
    }
    void InitLVHeader(int32_t) override {}
    void FillList(int32_t id) override { log.push_back("FillList(" + std::to_string(id) + ")"); }
    void SelectNode(w::TreeNode, bool) override {}
    // An empty node is logged as "none".
    void NodeClick(w::TreeNode node) override { log.push_back("NodeClick(" + (node ? node.Key() : "none") + ")"); }
    void HandOverToolbar() override {}
    void ShowSchemeTool(int32_t) override {}
    void SetToolBar(const std::shared_ptr<w::IToolbar>&) override {}
    void ClearToolBar(const runtime::ObjectRef&) override {}

    Log& log;
    std::function<void()> onRefresh;
};

class MaintenanceOnItsOwn : public ::testing::Test {
protected:
    // Builds a headless form with the tree and list view, gives the model and the database fake
    // the same maintenance tree, and replaces each component progid with a factory that logs "new
    // X" before making it; the editor is made last, once the model and parts exist.
    MaintenanceOnItsOwn() : parts(log) {
        form = nav.world.toolkit->CreateForm("maintenance");
        tv = &form->AddTreeView("TV");
        tv->Move(0, 0, 4000, 8000);
        lv = &form->AddListView("LV");
        form->Show();
        tree = MaintenanceTree();
        model.TreeList = tree.Build();
        nav.treeInfo->tree = tree;  // the database holds what the list shows
        services = std::make_shared<RecordingServices>(log, script);
        // Wraps a factory so that "new ViewOrg" is logged when the command asks for the component,
        // ahead of the component's own entries.
        auto made = [this](const char* what, auto make) {
            return [this, what, make] {
                log.push_back(std::string("new ") + what);
                return make();
            };
        };
        nav.world.Replace(c::progid::kViewOrg, made("ViewOrg", [this] {
            return runtime::ObjectRef(std::make_shared<RecordingViewOrg>(log, script));
        }));
        nav.world.Replace(c::progid::kViewMain, made("ViewMain", [this] {
            return runtime::ObjectRef(std::make_shared<RecordingViewMain>(log, script));
        }));
        // All seven progids return the one services object; each logs the progid text after its
        // first dot, which is where entries such as "new RateInfo" and "new CTreeViewUpdate" come
        // from.
        for (auto id : {c::progid::kRateInfo, c::progid::kRateUpdate, c::progid::kSchemaInfo, c::progid::kSchemaUpdate,
                        c::progid::kOrgFrameWorkInfo, c::progid::kOrgCompanyInfo, c::progid::kTreeViewUpdate})
            nav.world.Replace(id, [this, id] {
                log.push_back("new " + std::string(id.substr(id.find('.') + 1)));
                // The cast gives the multiply-inherited object a single reference type; the same
                // instance is returned for each of the seven progids.
                return runtime::ObjectRef(std::static_pointer_cast<c::IRateInfo>(services));
            });
        nav.world.Replace(c::progid::kSecurity, [this] {
            return runtime::ObjectRef(
                std::make_shared<RecordingSecurity>(log, *nav.world.security, *nav.world.framework));
        });
        // The catalogue matches the tree tags: schemes 71 and 72 of type 7, scheme 81 of type 8; a
        // case that erases 71 makes work under kSchemeNode fail.
        nav.world.context->schemes->schemes[71] = std::make_shared<fakes::FakeScheme>("集团", 7);
        nav.world.context->schemes->schemes[72] = std::make_shared<fakes::FakeScheme>("分部", 7);
        nav.world.context->schemes->schemes[81] = std::make_shared<fakes::FakeScheme>("商业集团", 8);
        nav.world.context->schemeTypes->types = {{7, "工业类"}, {8, "商业类"}};
        // Each pair is the right and kind a check asks for, as logged: 44 for rate systems and 10
        // for currency schemes, with 2 for create, 4 for edit and 8 for delete in the cases below.
        nav.world.security->granted = {{44, 2}, {44, 4}, {44, 8}, {10, 2}, {10, 4}, {10, 8}};
        // The same Parts object is passed for both part roles the editor takes.
        editor.emplace(model, *nav.world.toolkit, *lv, parts, parts);
    }

    // Makes a node current as a click does: the CurPath fields from its record.
    void At(int32_t pathId) {
        // Filters the shared tree list to the one record, copies it into the current-path fields,
        // clears the list selection, then removes the filter so that the command sees the whole
        // list again.
        runtime::Recordset& list = *model.TreeList;
        list.SetFilter(PathIdFilter(pathId));
        // An ASSERT in a void helper only leaves the helper; the test itself goes on with the old
        // current path.
        ASSERT_FALSE(list.Eof()) << pathId;
        model.SetCurrentPath(list);
        model.ClearListSelection(false);
        list.SetFilter("");
    }
    // Sets the current-path fields directly, without the tree list, for places given as a path;
    // the key is always 999, so reloads after a delete at such a place name 999.
    void At(const std::string& path, int32_t typeId = 0, const std::string& tag = {}) {
        model.CurPathName = path;
        model.CurPathKey = 999;
        model.CurPathTypeID = typeId;
        model.CurPathTag = tag;
    }
    // Selects an item as a list click does: the list item (with the record's tag) and the
    // Selected fields.
    void Select(int32_t pathId, const std::string& text = "对象") {
        // Copies the record into the Selected fields and gives the list item the record's tag, so
        // the editor finds the same tag through the model and through the selected list item.
        runtime::Recordset& list = *model.TreeList;
        list.SetFilter(PathIdFilter(pathId));
        ASSERT_FALSE(list.Eof()) << pathId;
        model.SetSelectedItem(list);
        model.SelectedKey = pathId;
        w::ListItem item = lv->Item(NodeKey(pathId));
        // Reuses an item already in the list, for example one added by onRefresh, instead of
        // adding a second item with the same key.
        if (!item) item = lv->Add(NodeKey(pathId), text);
        item.SetTag(list.Field("FTag").ToString());
        lv->SetSelectedItem(item);
        list.SetFilter("");
    }
    // A rate item as the rate list shows it: its tag is the rate system's id.
    void SelectRate(int32_t pathId, const std::string& id, const std::string& text) {
        // Rate items have no tree record, so the Selected fields are set by hand: type 115,
        // writable, and the tag holding the rate system's id that GetDetailByID and Delete
        // receive, such as "3".
        model.SelectedKey = pathId;
        model.SelectedTag = id;
        model.SelectedTypeID = 115;
        model.SelectedTypeName = "汇率体系";
        model.SelectedReadOnly = false;
        w::ListItem item = lv->Add(NodeKey(pathId), text);
        item.SetTag(id);
        lv->SetSelectedItem(item);
    }
    // Read-only views of what the framework fake recorded: reported errors, shown messages and
    // asked questions.
    const std::vector<runtime::Error>& Errors() const { return nav.world.framework->errors; }
    const std::vector<std::string>& Messages() const { return nav.world.framework->messages; }
    const std::vector<std::string>& Questions() const { return nav.world.framework->questions; }

    NavigatorWorld nav;
    Log log;
    Script script;
    NavigatorModel model;
    Parts parts;
    TreeListBuilder tree;
    std::shared_ptr<RecordingServices> services;
    std::shared_ptr<w::IForm> form;
    w::ITreeView* tv = nullptr;
    w::IListView* lv = nullptr;
    std::optional<ObjectEditor> editor;
};

// --- Creating ----------------------------------------------------------------------------------

TEST_F(MaintenanceOnItsOwn, CreationCallsTheOwnerOfEachPlaceAndRefreshesItsPaths) {
    // The rights check for a new rate system comes first, before any question, hence "after 0
    // questions".
    const std::string rateRight = "CheckRight(ctx,44,2) after 0 questions";
    // The place is path plus the current node's type and tag; typeId is what CreateItem is given,
    // and expected is the whole log of the call.
    struct Case {
        const char* what;
        std::string path;
        int32_t curType;
        std::string curTag;
        int32_t typeId;
        Log expected;
        bool created;
    };
    // The place decides the owner: the rate folder creates whatever type id it is given, a scheme
    // type node passes its tag 7 to CreateClass, and a scheme node makes a sub-scheme for 10002 or
    // a company for 10003 and 10004 after asking its type. An unoffered type still makes the
    // viewer, and other places make nothing.
    const std::vector<Case> cases = {
        {"rate folder, any type", kRates, 0, "", 10002,
         {rateRight, "new ViewMain", "EditRate(CrWin,0)", "RefreshNode(" + kRates + ")"}, true},
        {"a rate system node", kRateNode, 115, "3", 115, {}, false},
        {"currency folder", kCurrency, 0, "", 170,
         {"CheckRight(ctx,10,2) after 0 questions", "new ViewMain", "ViewMain.CrWin", "EditCurrencySchema(0,{})",
          "RefreshNode(" + kCurrency + ")"},
         true},
        {"scheme folder", kSchemesPath, 0, "", 10001,
         {"new ViewOrg", "ViewOrg.CrWin", "CreateFrame()", "RefreshNode(" + kSchemesPath + " + " + kTemplatesPath + ")"},
         true},
        {"scheme type node ignores the type id", kTypeNode, 10001, "7", 10003,
         {"new ViewOrg", "ViewOrg.CrWin", "CreateClass(7)", "RefreshNode(" + kTypeNode + " + " + kConsolidated + ")"},
         true},
        {"a sub-scheme gets the scheme's type first", kSchemeNode, 10002, "71", 10002,
         {"new ViewOrg", "ViewOrg.CrWin", "CreateClass(7,71)", "RefreshNode(" + kSchemeNode + " + " + kConsolidated + ")"},
         true},
        {"a company", kSchemeNode, 10002, "71", 10003,
         {"new ViewOrg", "ViewOrg.CrWin", "new OrgFrameWorkInfo", "GetFrameWorkID(console,71)", "new ViewOrg",
          "ViewOrg.CrWin", "AddCompanyToClass(71,7)",
          "RefreshNode(" + kSchemeNode + " + " + kConsolidated + " + " + kSingle + ")"},
         true},
        {"a company of the second kind", kSchemeNode, 10002, "71", 10004,
         {"new ViewOrg", "ViewOrg.CrWin", "new OrgFrameWorkInfo", "GetFrameWorkID(console,71)", "new ViewOrg",
          "ViewOrg.CrWin", "AddCompanyToClass(71,7,2)",
          "RefreshNode(" + kSchemeNode + " + " + kConsolidated + " + " + kSingle + ")"},
         true},
        {"a type no row offers", kSchemeNode, 10002, "71", 115, {"new ViewOrg", "ViewOrg.CrWin"}, false},
        {"outside system management", kTemplatesPath + "\\合并报表模板", 0, "", 10, {}, false},
        {"another folder of system management", kTemplatesPath, 0, "", 10, {}, false},
    };
    for (const Case& c : cases) {
        log.clear();
        At(c.path, c.curType, c.curTag);
        // CreateItem both creates and refreshes: its expected log ends with the RefreshNode entry
        // for the place.
        EXPECT_EQ(editor->CreateItem(c.typeId), c.created) << c.what;
        EXPECT_EQ(log, c.expected) << c.what;
    }
    EXPECT_TRUE(Errors().empty());
}

// Every failure path (cancel, raise, no viewer, no right, unknown scheme) must leave no refresh or
// reload in the log; errors is how many reports the case expects.
TEST_F(MaintenanceOnItsOwn, ACreationThatFailsOrIsCancelledRefreshesNothing) {
    struct Case {
        const char* what;
        std::string path;
        std::function<void()> arrange;
        size_t errors;
    };
    const std::vector<Case> cases = {
        {"the user cancels the viewer", kSchemesPath, [&] { script.results["CreateFrame"] = false; }, 0},
        {"the viewer raises", kSchemesPath, [&] { script.raise = {"CreateFrame"}; }, 1},
        {"the viewer cannot be made", kSchemesPath, [&] { nav.world.Remove(c::progid::kViewOrg); }, 1},
        {"no right 44", kRates, [&] { nav.world.security->granted.erase({44, 2}); }, 1},
        {"the scheme is not in the catalogue", kSchemeNode, [&] { nav.world.context->schemes->schemes.erase(71); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        nav.world.framework->errors.clear();
        // Only the scheme node case gets a current type and tag (10002, "71"); the other places
        // are set through the path overload with neither.
        At(c.path, c.path == kSchemeNode ? 10002 : 0, c.path == kSchemeNode ? "71" : "");
        c.arrange();
        editor->NewItem(10002);
        for (const auto& entry : log) {
            EXPECT_EQ(entry.find("RefreshNode"), std::string::npos) << entry;
            EXPECT_EQ(entry.find("Reload"), std::string::npos) << entry;
            // Guards the rights case: after right 44 is refused, no main viewer is made.
            EXPECT_NE(entry, "new ViewMain") << "no viewer after a denied right";
        }
        EXPECT_EQ(Errors().size(), c.errors);
        if (!Errors().empty()) {
            // Reports in these cases are made with no extra arguments, as the framework fake
            // counted them for the last report.
            EXPECT_EQ(nav.world.framework->reportArgCounts.back(), 0u);
        }
        // Only the script is reset here; a removed progid, an erased grant or an erased catalogue
        // scheme stays in place for the later cases.
        script = {};
    }
}

TEST_F(MaintenanceOnItsOwn, NewItemSelectsTheNewestChildWithoutClickingIt) {
    At(kScheme);
    // The viewer stores a company: the tree list holds it once the refresh reads it.
    parts.onRefresh = [&] {
        // The new company appears in the tree list only when the command refreshes, as if the
        // viewer had stored it; onRefresh then clears itself so later refreshes add nothing.
        testing::TreeRecord& r = tree.Add(10400, kScheme, "新公司");
        r.FType = 10003;
        r.FTag = "FClassID:71|FCompanyID:12|C12";
        model.TreeList = tree.Build();
        // The list holds the new item and an older sibling, and the expected selection is K.10400,
        // the new record's key.
        lv->Add(NodeKey(10400), "新公司");
        lv->Add(NodeKey(kCompany), "子公司甲");
        parts.onRefresh = nullptr;
    };
    editor->NewItem(10003);
    ASSERT_TRUE(Errors().empty());
    // After a creation the reloads run as ReloadSubtree, FillList, ReloadChildNodes, unlike the
    // order after an edit.
    const Log after(log.end() - 3, log.end());
    EXPECT_EQ(after, (Log{"ReloadSubtree(10200)", "FillList(10200)", "ReloadChildNodes(10200)"}));
    ASSERT_TRUE(lv->SelectedItem());
    EXPECT_EQ(lv->SelectedItem().Key(), "K.10400");
    // SelectedKey stays 0, the value At left after clearing the selection: the new item is
    // selected in the list view without a click updating the model.
    EXPECT_EQ(model.SelectedKey, 0) << "the selection fields stay as the refresh left them";
    // The filter and sort used to find the newest child must be removed from the shared tree list
    // afterwards.
    EXPECT_EQ(model.TreeList->Filter(), "");
    EXPECT_EQ(model.TreeList->Sort(), "");
}

// No onRefresh here, so no child item appears in the list; finding the newest child then throws,
// and the filter and sort must still be reset.
TEST_F(MaintenanceOnItsOwn, ANewestChildTheListDoesNotShowIsAnErrorThatLeavesTheTreeListUnsorted) {
    At(kScheme);
    // The list shows none of the scheme's children.
    EXPECT_THROW(editor->NewItem(10003), runtime::Error);
    EXPECT_EQ(model.TreeList->Filter(), "");
    EXPECT_EQ(model.TreeList->Sort(), "") << "a sort left on the shared tree list would reorder the next build";
}

// --- Editing -----------------------------------------------------------------------------------

TEST_F(MaintenanceOnItsOwn, EditingCallsTheOwnerOfEachKindWithItsIds) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        Log expected;
        bool changed;
    };
    const std::vector<Case> cases = {
        {"a rate system: item tag, detail handed on, refreshed here",
         [&] {
             // A rate item selected at the rate folder: the right is checked with kind 4, the
             // detail is read by the item's tag and handed to the viewer, and EditItem answers
             // false even though it refreshed.
             At(kRates, 0, "");
             SelectRate(20001, "3", "人民币体系");
         },
         {"CheckRight(ctx,44,4) after 0 questions", "new RateInfo", "GetDetailByID(ctx,3)", "new ViewMain",
          "EditRate(CrWin,1,detail 3)", "RefreshNode(" + kRates + ")"},
         false},
        {"a currency scheme: SelectedTag",
         [&] {
             At(kCurrency, 0, "");
             SelectRate(20002, "5", "折算方案");
         },
         {"CheckRight(ctx,10,4) after 0 questions", "new SchemaInfo", "GetDetailByID(ctx,5)", "new ViewMain",
          "ViewMain.CrWin", "EditCurrencySchema(1,detail 5)", "RefreshNode(" + kCurrency + ")"},
         false},
        {"a scheme type at the scheme folder",
         [&] {
             // At the scheme folder, a scheme type goes to UpdateFrame with its tag 7 and
             // refreshes the folder and the templates path.
             At(240);
             Select(kType);
         },
         {"new ViewOrg", "ViewOrg.CrWin", "UpdateFrame(7)", "RefreshNode(" + kSchemesPath + " + " + kTemplatesPath + ")"},
         true},
        {"a scheme",
         [&] {
             At(kScheme);
             Select(kSubScheme);
         },
         {"new ViewOrg", "ViewOrg.CrWin", "UpdateClass(72)", "RefreshNode(" + kSchemeNode + " + " + kConsolidated + ")"},
         true},
        {"a company: the holding check first, then kind 1",
         [&] {
             At(kScheme);
             // For a company the holding check runs before any viewer is made, and the viewer gets
             // the whole tag, the path id 10300 and kind 1.
             Select(kCompany);
         },
         {"new OrgCompanyInfo", "GetHoldCompany(console,71)", "new ViewOrg", "ViewOrg.CrWin",
          "UpdateCompany(FClassID:71|FCompanyID:9|C09,10300,1)", "RefreshNode(" + kSchemeNode + " + " + kSchemesPath + ")"},
         true},
        {"a company of the second kind: kind 2",
         [&] {
             At(kScheme);
             Select(kCompany);
             // Overriding the type after Select turns the same record into a company of the second
             // kind: UpdateCompany gets kind 2, and the refresh names kConsolidated instead of
             // kSchemesPath.
             model.SelectedTypeID = 10004;
         },
         {"new OrgCompanyInfo", "GetHoldCompany(console,71)", "new ViewOrg", "ViewOrg.CrWin",
          "UpdateCompany(FClassID:71|FCompanyID:9|C09,10300,2)", "RefreshNode(" + kSchemeNode + " + " + kConsolidated + ")"},
         true},
        {"the holding company is refused",
         [&] {
             At(kScheme);
             // A holding company stops after the check with a message and no viewer.
             Select(kHolding);
         },
         {"new OrgCompanyInfo", "GetHoldCompany(console,71)"},
         false},
        {"nothing clicked since the refresh",
         [&] {
             At(kScheme);
             // Without a list selection there is nothing to edit: no calls and false.
             model.ClearListSelection(false);
         },
         {},
         false},
        {"a rate system node is no place to edit",
         [&] {
             // At a rate system node, type 115, no edit is made even though a rate item is
             // selected.
             At(kRateNode, 115, "3");
             SelectRate(20001, "3", "人民币体系");
         },
         {},
         false},
    };
    for (const Case& c : cases) {
        log.clear();
        // The list is emptied for each case, so Select and SelectRate add fresh items.
        lv->Clear();
        c.arrange();
        EXPECT_EQ(editor->EditItem(), c.changed) << c.what;
        EXPECT_EQ(log, c.expected) << c.what;
    }
    // Across all cases only the holding company produced a message.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"不能修改控股公司！"}));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(MaintenanceOnItsOwn, EditSelectedItemRefreshesAgainAndReselectsOnlyAfterAChange) {
    At(kScheme);
    Select(kSubScheme, "分部");
    // The refill empties the list and lists the children again.
    parts.onRefresh = [&] { lv->Clear(); };
    editor->EditSelectedItem();
    // After a change the reloads run as ReloadSubtree, ReloadChildNodes, FillList for the current
    // path 10200.
    const Log after(log.end() - 3, log.end());
    EXPECT_EQ(after, (Log{"ReloadSubtree(10200)", "ReloadChildNodes(10200)", "FillList(10200)"}));

    // A rate system refreshes itself and answers false: no second refresh, no re-selection.
    log.clear();
    lv->Clear();
    At(kRates, 0, "");
    SelectRate(20001, "3", "人民币体系");
    editor->EditSelectedItem();
    // The rate edit answers false, so its own RefreshNode is the last entry and no reloads follow.
    EXPECT_EQ(log.back(), "RefreshNode(" + kRates + ")");
}

TEST_F(MaintenanceOnItsOwn, TheHoldingCheckReadsBothTagFieldsAndReportsBadTags) {
    struct Case {
        std::string tag;
        bool holding;
        size_t errors;
    };
    // Each tag is read as scheme then company, and the company is compared with the holding id 4:
    // "X: 71 |Y: 4" gives scheme 71 and company 4, so it is the holding company. Malformed tags
    // report one error and answer false, while an empty tag answers false with no report.
    const std::vector<Case> cases = {
        {"FClassID:71|FCompanyID:4|C04", true, 0},
        {"FClassID:71|FCompanyID:9|C09", false, 0},
        {"X: 71 |Y: 4", true, 0},     // labels are ignored, blanks around the number allowed
        {"FClassID:71", false, 1},     // no second field
        {"FClassID:71|FCompanyID:", false, 1},
        {"FClassID:abc|FCompanyID:4", false, 1},
        {"FClassID71|FCompanyID:4", false, 1},  // no ":" in the first field
        {"", false, 0},
    };
    for (const Case& c : cases) {
        nav.world.framework->errors.clear();
        // Called statically with only the tag; the holding id still comes from the services the
        // fixture installed.
        EXPECT_EQ(ObjectEditor::IsHoldingCompany(c.tag), c.holding) << c.tag;
        EXPECT_EQ(Errors().size(), c.errors) << c.tag;
    }
}

// When the holding check raises, the error is reported once and the company is still edited with
// kind 1.
TEST_F(MaintenanceOnItsOwn, AFailingHoldingCheckIsReportedAndTheEditGoesAhead) {
    At(kScheme);
    Select(kCompany);
    script.raise = {"GetHoldCompany"};
    EXPECT_TRUE(editor->EditItem());
    EXPECT_EQ(Errors().size(), 1u);
    EXPECT_NE(std::find(log.begin(), log.end(), "UpdateCompany(FClassID:71|FCompanyID:9|C09,10300,1)"), log.end());
}

// --- Deleting ----------------------------------------------------------------------------------

TEST_F(MaintenanceOnItsOwn, DeleteRefusesSystemPathsAndReadOnlyObjectsWithoutAsking) {
    struct Case {
        int32_t key;
        bool readOnly;
        std::vector<std::string> messages;
    };
    // Key 0 means nothing is selected and ends silently; 9999 is refused as a system path; 10000
    // and kType are refused as read-only, so 10000 is not treated as a system path here.
    const std::vector<Case> cases = {
        {0, false, {}},
        {9999, false, {"不能删除系统路径！"}},
        {10000, true, {"当前数据项为只读属性，不允许删除！"}},
        {kType, true, {"当前数据项为只读属性，不允许删除！"}},
    };
    At(240);
    for (const Case& c : cases) {
        nav.world.framework->messages.clear();
        model.SelectedKey = c.key;
        model.SelectedReadOnly = c.readOnly;
        model.SelectedTag = "7";
        editor->DeleteSelectedItem();
        EXPECT_EQ(Messages(), c.messages) << c.key;
    }
    // Refusals come before any question, and no component is made.
    EXPECT_TRUE(Questions().empty());
    EXPECT_TRUE(log.empty());
}

TEST_F(MaintenanceOnItsOwn, DeleteAsksFirstThenChecksTheRightThenCallsTheOwner) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        Log expected;
        std::string question;
    };
    const std::vector<Case> cases = {
        {"a rate system",
         [&] {
             At(kRates, 0, "");
             SelectRate(20001, "3", "人民币体系");
         },
         {"CheckRight(ctx,44,8) after 1 questions", "new RateUpdate", "RateUpdate.Delete(ctx,3)",
          "RefreshNode(" + kRates + ")"},
         "您确信要删除名称为： 人民币体系 的 汇率体系 吗？"},
        {"a currency scheme",
         [&] {
             At(kCurrency, 0, "");
             SelectRate(20002, "5", "折算方案");
             model.SelectedTypeName = "外币折算方案";
         },
         {"CheckRight(ctx,10,8) after 1 questions", "new SchemaUpdate", "SchemaUpdate.Delete(ctx,1,5)",
          "RefreshNode(" + kCurrency + ")"},
         "您确信要删除名称为： 折算方案 的 外币折算方案 吗？"},
        {"anything at the scheme folder is a scheme type",
         [&] {
             At(240);
             Select(kType, "工业类");
             // At the scheme folder the place wins over the selected type: even with type 10002
             // the item is deleted as a scheme type through DeleteFrame(7).
             model.SelectedTypeID = 10002;
         },
         {"new ViewOrg", "ViewOrg.CrWin", "DeleteFrame(7)", "RefreshNode(" + kSchemesPath + " + " + kTemplatesPath + ")"},
         "您确信要删除名称为： 工业类 的 方案类型 吗？"},
        {"a scheme",
         [&] {
             At(kScheme);
             Select(kSubScheme, "分部");
         },
         {"new ViewOrg", "ViewOrg.CrWin", "DeleteClass(72)", "RefreshNode(" + kSchemeNode + " + " + kConsolidated + ")"},
         "您确信要删除名称为： 分部 的 合并方案 吗？"},
        {"a company leaves the current scheme, not the one its tag names",
         [&] {
             At(kScheme);
             Select(kCompany, "子公司甲");
             // The scheme comes from the current path (71) and the company from the tag (9), so
             // the 99 in the tag is ignored.
             model.SelectedTag = "FClassID:99|FCompanyID:9|C09";
         },
         {"new ViewOrg", "ViewOrg.CrWin", "RemoveCompanyFromClass(71,9)",
          "RefreshNode(" + kSchemeNode + " + " + kConsolidated + ")"},
         "您确信要删除名称为： 子公司甲 的 公司 吗？"},
    };
    for (const Case& c : cases) {
        log.clear();
        lv->Clear();
        nav.world.framework->questions.clear();
        // One queued answer, yes, for the confirmation each case asks.
        nav.world.framework->answers = {true};
        c.arrange();
        editor->DeleteSelectedItem();
        // After the owner's entries come the reloads of the current path; for the places set by
        // path the key is 999, so ReloadSubtree(999) is expected.
        const Log reloads = {"ReloadSubtree(" + std::to_string(model.CurPathKey) + ")",
                             "ReloadChildNodes(" + std::to_string(model.CurPathKey) + ")",
                             "FillList(" + std::to_string(model.CurPathKey) + ")"};
        Log expected = c.expected;
        expected.insert(expected.end(), reloads.begin(), reloads.end());
        EXPECT_EQ(log, expected) << c.what;
        EXPECT_EQ(Questions(), (std::vector<std::string>{c.question})) << c.what;
        // Every confirmation is asked with style 0.
        EXPECT_EQ(nav.world.framework->questionStyles.back(), 0);
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(MaintenanceOnItsOwn, ADeclinedOrFailedDeleteChangesNothingAndRefreshesNothing) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        size_t errors;
        bool ownerCalled;
    };
    const std::vector<Case> cases = {
        {"declined", [&] { nav.world.framework->answers = {false}; }, 0, false},
        {"confirmed without right 44",
         [&] {
             nav.world.framework->answers = {true};
             nav.world.security->granted.erase({44, 8});
         },
         1, false},
        {"the service answers false",
         [&] {
             nav.world.framework->answers = {true};
             script.results["Delete"] = false;
         },
         0, true},
    };
    for (const Case& c : cases) {
        log.clear();
        lv->Clear();
        nav.world.framework->errors.clear();
        // The grant is put back each time because the second case erases it.
        nav.world.security->granted.insert({44, 8});
        At(kRates, 0, "");
        SelectRate(20001, "3", "人民币体系");
        c.arrange();
        editor->DeleteSelectedItem();
        // A declined question or a refused right stops before the owner; a false answer from the
        // service calls the owner but still refreshes nothing.
        const bool called = std::find(log.begin(), log.end(), "RateUpdate.Delete(ctx,3)") != log.end();
        EXPECT_EQ(called, c.ownerCalled) << c.what;
        for (const auto& entry : log) EXPECT_EQ(entry.find("Refresh"), std::string::npos) << c.what;
        EXPECT_EQ(Errors().size(), c.errors) << c.what;
    }
}

// Another console deleted the objects below the scheme folder; this one still lists them.
TEST_F(MaintenanceOnItsOwn, AnObjectDeletedByAnotherUserIsNamedAndItsPlaceRefreshedWithoutAskingOrWriting) {
    struct Case {
        const char* what;
        int32_t at, item;
        const char* text;
        bool remove;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"delete a scheme", kScheme, kSubScheme, "分部", true, "合并方案“分部”已被其他用户删除。"},
        {"edit a scheme", kScheme, kSubScheme, "分部", false, "合并方案“分部”已被其他用户删除。"},
        {"delete a company", kScheme, kCompany, "子公司甲", true, "公司“子公司甲”已被其他用户删除。"},
        {"edit a company", kScheme, kCompany, "子公司甲", false, "公司“子公司甲”已被其他用户删除。"},
        {"delete a scheme type", 240, kType, "工业类", true, "方案类型“工业类”已被其他用户删除。"},
    };
    // The database fake now holds only the standard tree, so the objects added by MaintenanceTree
    // are gone from it while the model's tree list still shows them.
    nav.treeInfo->tree = testing::StandardTree();
    for (const Case& c : cases) {
        log.clear();
        lv->Clear();
        nav.world.framework->messages.clear();
        nav.world.framework->questions.clear();
        nav.world.framework->answers = {true};
        At(c.at);
        Select(c.item, c.text);
        if (c.remove) editor->DeleteSelectedItem();
        else editor->EditSelectedItem();
        // The only refresh is of the place, by its path id, as in RefreshNode(10200); no question
        // is asked and no viewer is made.
        EXPECT_EQ(log, (Log{"RefreshNode(" + std::to_string(c.at) + ")"})) << c.what;
        EXPECT_EQ(Messages(), (std::vector<std::string>{c.message})) << c.what;
        EXPECT_TRUE(Questions().empty()) << c.what;
    }
    EXPECT_TRUE(Errors().empty());
}

// What a click on a node or item checks first: only an object the database no longer holds
// is reported, by the name shown, and only its parent is refreshed.
TEST_F(MaintenanceOnItsOwn, OnlyObjectsGoneFromTheDatabaseAreReportedAndTheirParentRefreshed) {
    struct Case {
        const char* what;
        int32_t id;
        bool inDatabase;
        std::optional<int32_t> parent;
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases = {
        {"a deleted scheme", kSubScheme, false, kScheme, {"合并方案“分部”已被其他用户删除。"}},
        {"a deleted scheme type", kType, false, 240, {"方案类型“分部”已被其他用户删除。"}},
        {"a scheme still there", kSubScheme, true, std::nullopt, {}},
        {"a system path is never checked", 240, false, std::nullopt, {}},
        {"an id the list does not hold", 55555, false, std::nullopt, {}},
    };
    // GoneFrom answers the parent id of an object missing from the database, or nullopt when there
    // is nothing to report.
    StaleObjects stale(model, parts);
    for (const Case& c : cases) {
        log.clear();
        nav.world.framework->messages.clear();
        nav.treeInfo->detailCalls.clear();
        nav.treeInfo->tree = c.inDatabase ? tree : testing::StandardTree();
        // The message uses the name passed in, "分部", even for the scheme type case, not the
        // record's own name.
        EXPECT_EQ(stale.GoneFrom(c.id, "分部"), c.parent) << c.what;
        EXPECT_EQ(Messages(), c.messages) << c.what;
        const Log refreshed = c.parent ? Log{"RefreshNode(" + std::to_string(*c.parent) + ")"} : Log{};
        EXPECT_EQ(log, refreshed) << c.what;
        // For ids below 10000, here only 240, the database is never asked for details.
        if (c.id < 10000) {
            EXPECT_TRUE(nav.treeInfo->detailCalls.empty()) << c.what;
        }
    }
}

TEST_F(MaintenanceOnItsOwn, ACompanyTagWithoutItsSecondFieldIsReportedOnDelete) {
    At(kScheme);
    Select(kCompany, "子公司甲");
    // A tag without its company field is reported once, and the delete stops before any reload.
    model.SelectedTag = "FClassID:71";
    nav.world.framework->answers = {true};
    editor->DeleteSelectedItem();
    EXPECT_EQ(Errors().size(), 1u);
    EXPECT_EQ(std::find(log.begin(), log.end(), "ReloadSubtree(10200)"), log.end());
}

// --- Properties --------------------------------------------------------------------------------

TEST_F(MaintenanceOnItsOwn, TheNodeDialogShowsTheRecordAndWritesTrimmedValuesOnOK) {
    // The remark has blanks on both sides, so the expected write shows the trimmed value next to
    // the untrimmed old value.
    tree.Get(kType).FRemark = "  工业  ";
    tree.Get(kType).FReadOnly = true;
    tree.Get(kType).FVisible = false;
    model.TreeList = tree.Build();
    At(kType);
    std::map<std::string, std::string> shown;
    std::map<std::string, bool> enabled;
    // Registers what the user does when frmProperty is shown modally: it records labels, texts,
    // box states and enabled flags, then ticks the deleted box and presses OK.
    nav.world.toolkit->WhenModal("frmProperty", [&](w::IForm& f) {
        for (const char* name : {"lbType", "lbPath", "ldCreateDate"})
            shown[name] = dynamic_cast<w::ILabel&>(*f.Control(name)).Caption();
        auto& remark = dynamic_cast<w::ITextBox&>(*f.Control("txtRemark"));
        shown["txtRemark"] = remark.Text();
        enabled["txtRemark"] = !remark.Locked();
        for (const char* name : {"chkReadOnly", "chkVisible", "chkDeleted"}) {
            auto& box = dynamic_cast<w::ICheckBox&>(*f.Control(name));
            shown[name] = box.Checked() ? "1" : "0";
            enabled[name] = box.Enabled();
        }
        shown["caption"] = f.Caption();
        user::Click(dynamic_cast<w::ICheckBox&>(*f.Control("chkDeleted")));
        user::Click(dynamic_cast<w::IButton&>(*f.Control("cmdOK")));
    });
    editor->ShowNodeProperties();
    EXPECT_EQ(shown["lbType"], "方案类型");
    EXPECT_EQ(shown["lbPath"], kTypeNode);
    EXPECT_EQ(shown["ldCreateDate"], "2024-01-02");
    EXPECT_EQ(shown["txtRemark"], "  工业  ");
    EXPECT_EQ(shown["chkReadOnly"], "1");
    EXPECT_EQ(shown["chkVisible"], "1");  // "隐藏": the object is hidden
    EXPECT_EQ(shown["chkDeleted"], "0");
    EXPECT_EQ(shown["caption"], "属性");
    for (const auto& [name, on] : enabled) EXPECT_TRUE(on) << name;
    // The update carries the new values (remark trimmed, FDeleted now True) followed by the Old
    // values read from the record; the refresh goes to 240, the scheme type's parent.
    EXPECT_EQ(log, (Log{"new CTreeViewUpdate",
                        // then what the dialog showed, for the service to store only the changes
                        "Update(ctx,10100,{FRemark=工业;FReadOnly=True;FDeleted=True;FVisible=False;Old.FName=工业类;"
                        "Old.FRemark=  工业  ;Old.FReadOnly=True;Old.FDeleted=False;Old.FVisible=False})",
                        "RefreshNode(240)"}));
}

// The box "隐藏" (hidden) reads as its caption and as the list's H flag: ticked for an object
// that is not visible; ticking it stores FVisible false.
TEST_F(MaintenanceOnItsOwn, TheHiddenBoxIsTickedForHiddenObjectsAndTickingItHides) {
    struct Case {
        bool visible, userClicks;
        bool shownTicked;  // as the dialog opens
        const char* stored;
    };
    // visible stored True when the box is left unticked; a click flips the box, and the stored
    // value follows the box, not the record.
    const std::vector<Case> cases = {
        {true, false, false, "True"},
        {false, false, true, "False"},
        {true, true, false, "False"},
        {false, true, true, "True"},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.visible ? "visible" : "hidden") + (c.userClicks ? ", clicked" : "");
        log.clear();
        tree.Get(kType).FVisible = c.visible;
        model.TreeList = tree.Build();
        At(kType);
        std::optional<bool> ticked;
        nav.world.toolkit->WhenModal("frmProperty", [&](w::IForm& f) {
            auto& box = dynamic_cast<w::ICheckBox&>(*f.Control("chkVisible"));
            ticked = box.Checked();
            if (c.userClicks) user::Click(box);
            user::Click(dynamic_cast<w::IButton&>(*f.Control("cmdOK")));
        });
        editor->ShowNodeProperties();
        ASSERT_TRUE(ticked.has_value()) << what;
        EXPECT_EQ(*ticked, c.shownTicked) << what;
        // The box as it opens agrees with the list's flag: PropertyFlags(visible, false) is "H"
        // exactly when it is ticked.
        EXPECT_EQ(*ticked, PropertyFlags(c.visible, false) == "H") << what;
        ASSERT_EQ(log.size(), 3u) << what;
        // log[1] is the Update entry; the ';' on both sides matches the new FVisible value only,
        // not Old.FVisible, which follows "Old." and ends the dictionary with '}'.
        EXPECT_NE(log[1].find(std::string(";FVisible=") + c.stored + ";"), std::string::npos) << what << ": " << log[1];
    }
}

TEST_F(MaintenanceOnItsOwn, PropertiesWriteNothingOnCancelForItemsAndForSystemPathsRemarks) {
    struct Case {
        const char* what;
        std::function<void()> show;
        const char* button;
        Log expected;
        bool editable;
    };
    // Cancel writes nothing, a list item's dialog only shows, a system folder is locked and its
    // write leaves FRemark out (refreshing 5 as kType refreshes 240), and key 10000 is locked as
    // well.
    const std::vector<Case> cases = {
        {"cancel", [&] { At(kType); editor->ShowNodeProperties(); }, "cmdCancel", {}, true},
        {"a list item shows only", [&] { At(240); Select(kType); editor->ShowItemProperties(); }, "cmdOK", {}, true},
        {"a system folder: locked, its remark not written back",
         [&] { At(240); editor->ShowNodeProperties(); }, "cmdOK",
         {"new CTreeViewUpdate",
          "Update(ctx,240,{FReadOnly=False;FDeleted=False;FVisible=True;Old.FName=合并方案;Old.FReadOnly=False;"
          "Old.FDeleted=False;Old.FVisible=True})",
          "RefreshNode(5)"},
         false},
        {"10000 is locked too", [&] { At(240); model.CurPathKey = 10000; model.TreeList = [&] {
             // Adds a record with id 10000 under 240, so the current path has a record to show.
             TreeListBuilder b = tree;
             b.Add(10000, 240, "边界");
             return b.Build();
         }(); editor->ShowNodeProperties(); }, "cmdCancel", {}, false},
    };
    for (const Case& c : cases) {
        log.clear();
        // The tree list is rebuilt for each case; the 10000 case replaces it again inside its show
        // step.
        model.TreeList = tree.Build();
        bool editable = false, shown = false;
        nav.world.toolkit->WhenModal("frmProperty", [&](w::IForm& f) {
            shown = true;
            // Editable means both that the remark is unlocked and that the deleted box is enabled.
            editable = !dynamic_cast<w::ITextBox&>(*f.Control("txtRemark")).Locked() &&
                       f.Control("chkDeleted")->Enabled();
            user::Click(dynamic_cast<w::IButton&>(*f.Control(c.button)));
        });
        c.show();
        EXPECT_TRUE(shown) << c.what;
        EXPECT_EQ(editable, c.editable) << c.what;
        EXPECT_EQ(log, c.expected) << c.what;
    }
}

// Another user changed the same property since the dialog opened: the service stored nothing,
// the error is shown once and the dialog comes back with what the user typed, to cancel or
// to press OK again. Fault pinned: the dialog was gone and the user's input with it.
TEST_F(MaintenanceOnItsOwn, AChangeByAnotherUserBringsThePropertiesDialogBackWithTheUsersInput) {
    struct Case {
        const char* second;  // the button the user presses when the dialog is back
        bool refreshed;
    };
    for (const Case& c : {Case{"cmdCancel", false}, Case{"cmdOK", true}}) {
        log.clear();
        nav.world.framework->errors.clear();
        // One refused write: the first OK meets a concurrent change.
        services->conflicts = 1;
        model.TreeList = tree.Build();
        At(kType);
        std::string shownAgain;
        // Two handlers are queued for two showings of the dialog: the first types a remark and
        // presses OK, the second reads the remark back and presses the case's button.
        nav.world.toolkit->WhenModal("frmProperty", [&](w::IForm& f) {
            auto& remark = dynamic_cast<w::ITextBox&>(*f.Control("txtRemark"));
            remark.SetText("我的备注");
            user::Click(dynamic_cast<w::IButton&>(*f.Control("cmdOK")));
        });
        nav.world.toolkit->WhenModal("frmProperty", [&](w::IForm& f) {
            shownAgain = dynamic_cast<w::ITextBox&>(*f.Control("txtRemark")).Text();
            user::Click(dynamic_cast<w::IButton&>(*f.Control(c.second)));
        });
        editor->ShowNodeProperties();
        EXPECT_EQ(shownAgain, "我的备注") << c.second;
        ASSERT_EQ(Errors().size(), 1u) << c.second;
        EXPECT_EQ(Errors()[0].Number(), c::kConcurrentChange);
        // Counts writes that carry the typed remark: 1 after a cancel, 2 after a second OK.
        const auto updates = std::count_if(log.begin(), log.end(), [](const std::string& e) {
            return e.rfind("Update(ctx,10100,{FRemark=我的备注;", 0) == 0;
        });
        EXPECT_EQ(updates, c.refreshed ? 2 : 1) << c.second;
        // The parent is refreshed only after a write was stored.
        EXPECT_EQ(log.back() == "RefreshNode(240)", c.refreshed) << c.second << ": " << log.back();
    }
}

TEST_F(MaintenanceOnItsOwn, NoSelectedItemShowsNoDialog) {
    At(240);
    model.ClearListSelection(false);
    // The handler is never used, because no dialog opens, so one action is still pending.
    nav.world.toolkit->WhenModal("frmProperty", [](w::IForm& f) { f.Hide(); });
    editor->ShowItemProperties();
    EXPECT_EQ(nav.world.toolkit->PendingModalActions("frmProperty"), 1u);
    EXPECT_TRUE(log.empty());
}

TEST(TranslateWords, EachBlankSeparatedWordIsLookedUpInTurn) {
    testing::NavigatorWorld nav;
    // Translations for EN, including a whole path containing no blank.
    nav.world.texts->translations["EN"] = {{"合并方案", "Schemes"}, {"报表", "Reports"}, {"Z/5合并报表\\系统管理", "Root"}};
    nav.world.language->language = "EN";
    struct Case {
        std::string in, out;
    };
    const std::vector<Case> cases = {
        {"合并方案", "Schemes"},
        {"Z/5合并报表\\系统管理", "Root"},  // no blank: looked up whole
        {"合并方案 报表", "Schemes Reports"},
        {"合并方案  报表", "Schemes  Reports"},  // an empty piece replaces nothing
        {"未知 合并方案", "未知 Schemes"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(TranslateWords(c.in), c.out) << c.in;
}

// --- Moving schemes ------------------------------------------------------------------------------

class SchemeMoves : public MaintenanceOnItsOwn {
protected:
    SchemeMoves() {
        // The scheme folder as the tree shows it, everything expanded.
        auto add = [&](int32_t parent, int32_t id, const char* text) {
            // A node with parent 0 is added at the root, under an empty parent key.
            tv->Add(parent ? NodeKey(parent) : "", NodeKey(id), text);
        };
        add(0, 240, "合并方案");
        add(240, kType, "工业类");
        add(kType, kScheme, "集团");
        add(kScheme, kSubScheme, "分部");
        add(kScheme, kCompany, "子公司甲");
        add(240, kOtherType, "商业类");
        add(kOtherType, kOtherScheme, "商业集团");
        // Expands the folder, both types and scheme 71, so that every node added above is shown.
        for (auto id : {240, kType, kScheme, kOtherType}) tv->Node(NodeKey(id)).Expand();
        mover.emplace(model, *tv, parts, parts, parts);
        // Records the payload of each started drag, or "(refused)" when the mover disallows it.
        tv->Events().StartDrag = [this](w::DragStart& s) {
            mover->TV_OLEStartDrag(s);
            payloads.push_back(s.allowed ? s.data : "(refused)");
        };
        tv->Events().DragDrop = [this](const std::string& data, const w::DropInfo& d) { mover->TV_OLEDragDrop(data, d); };
        // Stores the pointer position in the model's TreeMouse fields as the mouse goes down.
        tv->Events().MouseDown = [this](int, int, double x, double y) {
            model.TreeMouseX = static_cast<int32_t>(x);
            model.TreeMouseY = static_cast<int32_t>(y);
        };
    }
    // The user clicks the node (it becomes current) and drags it onto another.
    void Drag(int32_t from, int32_t onto, bool clickFirst = true) {
        // Without clickFirst the selected node and current path stay as they were, which the
        // refusal for another current node relies on.
        if (clickFirst) {
            tv->SetSelectedNode(tv->Node(NodeKey(from)));
            At(from);
        }
        // UserDrag exists on the headless tree view, so the test needs that concrete type.
        auto* headless = dynamic_cast<widgets::model::TreeView*>(tv);
        ASSERT_TRUE(headless);
        headless->UserDrag(tv->Node(NodeKey(from)), tv->Node(NodeKey(onto)));
    }

    std::optional<SchemeMover> mover;
    std::vector<std::string> payloads;
};

TEST_F(SchemeMoves, OnlyTheCurrentSchemeNodeStartsADrag) {
    struct Case {
        const char* what;
        int32_t from;
        bool clickFirst;
        std::string payload;
    };
    // Only a scheme starts a drag; its payload holds three fields: text, the scheme tag 72 and its
    // catalogue type 7.
    const std::vector<Case> cases = {
        {"a scheme", kSubScheme, true, "合并方案|72|7"},
        {"a scheme type", kType, true, "(refused)"},
        {"a folder", 240, true, "(refused)"},
        {"a company", kCompany, true, "(refused)"},
    };
    for (const Case& c : cases) {
        payloads.clear();
        Drag(c.from, kOtherType, c.clickFirst);
        ASSERT_EQ(payloads.size(), 1u) << c.what;
        EXPECT_EQ(payloads[0], c.payload) << c.what;
    }
    // Pressing on one scheme while another is current: no drag.
    payloads.clear();
    tv->SetSelectedNode(tv->Node(NodeKey(kScheme)));
    At(kScheme);
    // Scheme 71 is current while the press is on 72, so the drag is refused.
    Drag(kSubScheme, kType, false);
    EXPECT_EQ(payloads, (std::vector<std::string>{"(refused)"}));
    // A scheme the catalogue does not know cannot be dragged.
    payloads.clear();
    // Once 72 is gone from the catalogue, even the current scheme is refused.
    nav.world.context->schemes->schemes.erase(72);
    Drag(kSubScheme, kType);
    EXPECT_EQ(payloads, (std::vector<std::string>{"(refused)"}));
}

TEST_F(SchemeMoves, DropsAskTheExactQuestionAndPassTheIdsTheTargetImplies) {
    // Each question starts with this text; the rest names the target as a scheme type or as a
    // parent scheme.
    const std::string first = "注意：移动方案的操作会影响合并范围，您确信要移动方案吗?\r\n源方案:分部\r\n目的方案:";
    struct Case {
        const char* what;
        int32_t onto;
        std::string question;
        std::string move;
    };
    const std::vector<Case> cases = {
        {"onto its own scheme type: a first-level scheme", kType, first + "'工业类'方案类型下成为其一级方案吗？",
         "MoveClass({FClassID=72})"},
        {"onto another scheme of its type: a sub-scheme", kScheme, first + "'集团'方案下成为其子方案吗？",
         "MoveClass({FClassID=72;FNewParentID=71})"},
    };
    for (const Case& c : cases) {
        log.clear();
        nav.world.framework->questions.clear();
        nav.world.framework->answers = {true};
        Drag(kSubScheme, c.onto);
        EXPECT_EQ(Questions(), (std::vector<std::string>{c.question})) << c.what;
        // After the move the target is clicked, the scheme folder and consolidated templates are
        // refreshed together, and the target's list is filled.
        const Log expected = {"new ViewOrg", "ViewOrg.CrWin", c.move, "NodeClick(" + NodeKey(c.onto) + ")",
                              "RefreshNode(" + kSchemesPath + " + " + kConsolidated + ")",
                              "FillList(" + std::to_string(c.onto) + ")"};
        EXPECT_EQ(log, expected) << c.what;
        EXPECT_EQ(tv->SelectedNode().Key(), NodeKey(c.onto)) << c.what;
    }
    EXPECT_TRUE(Errors().empty());
}

// A scheme type's tag holds a type id, which can equal the dragged scheme's id: only a scheme
// node with that id is the dragged scheme itself.
TEST_F(SchemeMoves, ASchemeTypeWithTheDraggedSchemesIdIsNoDropOntoItself) {
    // Extra schemes under type 8 whose tags, 7 and 8, equal scheme type tags.
    constexpr int32_t kSchemeSeven = 10230;  // scheme 7, of type 8
    constexpr int32_t kSchemeEight = 10240;  // scheme 8, of type 8
    for (auto [id, tag, name] : {std::tuple{kSchemeSeven, "7", "七号方案"}, std::tuple{kSchemeEight, "8", "八号方案"}}) {
        testing::TreeRecord& r = tree.Add(id, kOtherType, name);
        r.FType = 10002;
        r.FTag = tag;
        r.FTypeName = "合并方案";
        tv->Add(NodeKey(kOtherType), NodeKey(id), name);
    }
    nav.world.context->schemes->schemes[7] = std::make_shared<fakes::FakeScheme>("七号方案", 8);
    nav.world.context->schemes->schemes[8] = std::make_shared<fakes::FakeScheme>("八号方案", 8);
    struct Case {
        const char* what;
        int32_t from, onto;
        std::vector<std::string> messages, questions;
        std::string move;
    };
    // Scheme 7 onto type node 7 is a move across types, since scheme 7 is of type 8, not a drop
    // onto itself; scheme 8 onto type 8 is a first-level move.
    const std::vector<Case> cases = {
        {"scheme 7 onto scheme type 7, not its own", kSchemeSeven, kType, {"方案不允许跨方案类型移动。"}, {}, ""},
        {"scheme 8 onto scheme type 8, its own", kSchemeEight, kOtherType, {},
         {"注意：移动方案的操作会影响合并范围，您确信要移动方案吗?\r\n源方案:八号方案\r\n目的方案:"
          "'商业类'方案类型下成为其一级方案吗？"},
         "MoveClass({FClassID=8})"},
    };
    for (const Case& c : cases) {
        log.clear();
        model.TreeList = tree.Build();
        nav.world.framework->messages.clear();
        nav.world.framework->questions.clear();
        nav.world.framework->answers = {true};
        Drag(c.from, c.onto);
        // Both payloads end in 8, the type from the catalogue.
        EXPECT_EQ(payloads.back(), "合并方案|" + tree.Get(c.from).FTag + "|8") << c.what;
        EXPECT_EQ(Messages(), c.messages) << c.what;
        EXPECT_EQ(Questions(), c.questions) << c.what;
        Log moves;
        for (const auto& entry : log)
            if (entry.rfind("MoveClass", 0) == 0) moves.push_back(entry);
        EXPECT_EQ(moves, c.move.empty() ? Log{} : Log{c.move}) << c.what;
        EXPECT_TRUE(Errors().empty()) << c.what;
    }
}

TEST_F(SchemeMoves, DropsThatCannotMoveEndQuietlyOrWithTheirMessage) {
    struct Case {
        const char* what;
        std::function<void()> drop;
        std::vector<std::string> messages;
        size_t errors;
    };
    // Calls MoveScheme directly at the centre of the target node, so that any payload text can be
    // dropped.
    auto dropText = [&](const std::string& data, int32_t onto) {
        tv->SetSelectedNode(tv->Node(NodeKey(kSubScheme)));
        At(kSubScheme);
        w::Rect b = tv->NodeBounds(tv->Node(NodeKey(onto)));
        mover->MoveScheme(data, b.left + b.width / 2, b.top + b.height / 2);
    };
    const std::vector<Case> cases = {
        {"onto itself", [&] { Drag(kSubScheme, kSubScheme); }, {}, 0},
        {"onto a company", [&] { Drag(kSubScheme, kCompany); }, {}, 0},
        {"onto a folder", [&] { Drag(kSubScheme, 240); }, {}, 0},
        {"onto another type", [&] { Drag(kSubScheme, kOtherType); }, {"方案不允许跨方案类型移动。"}, 0},
        {"onto a scheme of another type", [&] { Drag(kSubScheme, kOtherScheme); }, {"方案不允许跨方案类型移动。"}, 0},
        {"onto empty space",
         [&] {
             tv->SetSelectedNode(tv->Node(NodeKey(kSubScheme)));
             At(kSubScheme);
             // A point with no node under it.
             mover->MoveScheme("合并方案|72|7", 100, 7900);
         },
         {}, 0},
        {"a payload of two fields", [&] { dropText("合并方案|72", kType); }, {}, 0},
        {"a payload of four fields", [&] { dropText("a|72|7|x", kType); }, {}, 0},
        {"plain text from elsewhere", [&] { dropText("hello", kType); }, {}, 0},
        {"the user declines", [&] { nav.world.framework->answers = {false}; Drag(kSubScheme, kType); }, {}, 0},
        {"the viewer answers false",
         [&] {
             nav.world.framework->answers = {true};
             script.results["MoveClass"] = false;
             Drag(kSubScheme, kType);
         },
         {}, 0},
        {"the viewer refuses (a scheme below itself)",
         [&] {
             nav.world.framework->answers = {true};
             script.raise = {"MoveClass"};
             Drag(kScheme, kSubScheme);
         },
         {}, 1},
        {"a target whose record vanished",
         [&] {
             model.TreeList = [&] {
                 TreeListBuilder b = MaintenanceTree();
                 // Builds the list without kType's record while the tree view still shows its
                 // node; this drop reports one error.
                 return b.Build([](const testing::TreeRecord& r) { return r.FPathID != kType; });
             }();
             dropText("合并方案|72|7", kType);
         },
         {}, 1},
    };
    for (const Case& c : cases) {
        log.clear();
        // Each case starts from an empty script, a fresh tree list and no queued answers.
        script = {};
        model.TreeList = tree.Build();
        nav.world.framework->messages.clear();
        nav.world.framework->errors.clear();
        nav.world.framework->answers.clear();
        c.drop();
        EXPECT_EQ(Messages(), c.messages) << c.what;
        EXPECT_EQ(Errors().size(), c.errors) << c.what;
        // No drop that cannot move may refresh or click a node.
        for (const auto& entry : log) {
            EXPECT_EQ(entry.find("Refresh"), std::string::npos) << c.what;
            EXPECT_EQ(entry.find("NodeClick"), std::string::npos) << c.what;
        }
    }
}

}  // namespace
}  // namespace quenta::navigator

namespace quenta::navigator {
namespace {

// --- Reopening where the user left ---------------------------------------------------------------

TEST(LeftPlace, OnlyWellFormedPlacesAreRead) {
    struct Case {
        std::string text;
        std::optional<LeftPlace> place;
    };
    // A place has four fields: path id, scheme id, splitter left, view. A zero path, view 7, a bad
    // number or an oversized one all make it unreadable.
    const std::vector<Case> cases = {
        {"115|0|4000|2", LeftPlace{115, 0, 4000, 2}},
        {"45|71|0|-1", LeftPlace{45, 71, 0, -1}},
        {"", std::nullopt},
        {"115|0|4000", std::nullopt},
        {"115|0|4000|2|9", std::nullopt},
        {"0|0|4000|2", std::nullopt},    // no node
        {"115|0|4000|7", std::nullopt},  // no such view
        {"abc|0|4000|2", std::nullopt},
        {"115|0|99999999999|2", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = ParseLeftPlace(c.text);
        ASSERT_EQ(got.has_value(), c.place.has_value()) << c.text;
        if (got) {
            // Places are compared by formatting both.
            EXPECT_EQ(FormatLeftPlace(*got), FormatLeftPlace(*c.place)) << c.text;
        }
    }
}

TEST(LeftPlace, KeysSeparateUsersAndDatabasesAndKeepToPlainCharacters) {
    // Keys come from connection strings: key names and the user ignore case, a different user or
    // database gives another key, and the result holds only letters, digits and '_'; yet a/b\c and
    // a_b_c still give different keys.
    const std::string admin = LeftPlaceKey("Server=demo;Database=quenta-demo;User=admin;");
    EXPECT_EQ(admin, LeftPlaceKey("user = ADMIN ; database=quenta-demo"));  // keys and the user without case
    EXPECT_NE(admin, LeftPlaceKey("Database=quenta-demo;User=zhangwei;"));
    EXPECT_NE(admin, LeftPlaceKey("Database=other;User=admin;"));
    const std::string odd = LeftPlaceKey("Database=a/b\\c;User=张 伟;");
    for (char c : odd) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '_') << odd;
    EXPECT_NE(odd, LeftPlaceKey("Database=a_b_c;User=张 伟;"));
}

// The window's place through the part, over the fake tree service and settings store.
class Reopening : public ::testing::Test {
protected:
    // The form is 12000 wide with the splitter at 3000, and record 10500 is added to the database
    // fake so that a saved place can be found.
    Reopening() {
        form = nav.world.toolkit->CreateForm("reopen");
        form->Move(0, 0, 12000, 8000);
        lv = &form->AddListView("LV");
        splitter = &form->AddPictureBox("sbPic");
        splitter->Move(3000, 0, 45, 100);
        nav.treeInfo->tree.Add(10500, 240, "方案甲");
        part.emplace(model, *lv, *splitter, frame, gone);
    }
    // Counts ArrangeControls calls so that a restore can be seen to arrange the form once.
    struct Frame : IFrame {
        void ArrangeControls() override { ++arranged; }
        void DoEvents() override {}
        int arranged = 0;
    } frame;
    // Records each GotoPath call as its path id and scheme id.
    struct Navigation : IGoToPath {
        void GotoPath(int32_t pathId, int32_t schemeId) override { calls.push_back({pathId, schemeId}); }
        std::vector<std::pair<int32_t, int32_t>> calls;
    } gone;
    const std::string key = LeftPlaceKey(fakes::kDefaultProps);

    NavigatorWorld nav;
    NavigatorModel model;
    std::shared_ptr<w::IForm> form;
    w::IListView* lv = nullptr;
    w::IPictureBox* splitter = nullptr;
    std::optional<ReopenPlace> part;
};

TEST_F(Reopening, OffNeitherKeepsNorReadsAPlace) {
    // The setting is not set here, so saving writes nothing and restoring never reads the key.
    nav.world.settings->Set(key, "115|0|4000|2");
    model.CurPathKey = 10500;
    part->Save();
    part->Restore();
    EXPECT_TRUE(nav.world.settings->writes.empty());
    EXPECT_EQ(std::count(nav.world.settings->reads.begin(), nav.world.settings->reads.end(), key), 0);
    EXPECT_TRUE(gone.calls.empty());
    EXPECT_EQ(splitter->Left(), 3000);
}

TEST_F(Reopening, OnKeepsThePlaceAndGoesBackWithinTheSplittersMargins) {
    nav.world.settings->Set(std::string(kSettingReopenWhereLeft), true);
    model.CurPathKey = 10500;
    // The chosen scheme from tag "CLASS|7|71|1" gives the 71 saved in the second field.
    model.SetChosenScheme(ParseSelectorTag("CLASS|7|71|1"));
    splitter->SetLeft(11000);  // kept as it was; put back no nearer the edge than the margin
    lv->SetView(w::ListViewMode::SmallIcons);
    part->Save();
    // SmallIcons is saved as 1, and the splitter is saved at 11000 as it was.
    EXPECT_EQ(nav.world.settings->Get(key).ToString(), "10500|71|11000|1");

    splitter->SetLeft(3000);
    lv->SetView(w::ListViewMode::Report);
    part->Restore();
    EXPECT_EQ(gone.calls, (std::vector<std::pair<int32_t, int32_t>>{{10500, 71}}));
    // 12000 - 1680 = 10320: the saved 11000 comes back no nearer the right edge than 1680.
    EXPECT_EQ(splitter->Left(), 12000 - 1680);
    EXPECT_EQ(frame.arranged, 1);
    EXPECT_EQ(lv->View(), w::ListViewMode::SmallIcons);
}

TEST_F(Reopening, APlaceThatNoLongerExistsIsPassedOverSilently) {
    nav.world.settings->Set(std::string(kSettingReopenWhereLeft), true);
    nav.world.settings->Set(key, "10999|0|4000|2");
    // Path 10999 is not in the database: no navigation, message or error.
    part->Restore();
    EXPECT_TRUE(gone.calls.empty());
    EXPECT_TRUE(nav.world.framework->messages.empty());
    EXPECT_TRUE(nav.world.framework->errors.empty());
    // A value that is no place at all is passed over too.
    nav.world.settings->Set(key, "garbage");
    part->Restore();
    EXPECT_TRUE(gone.calls.empty());
}

}  // namespace
}  // namespace quenta::navigator
