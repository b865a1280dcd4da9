#pragma once
// Navigator test material: tree lists built from a few records (FFullPath follows from the
// parents), and recording fakes of the tree-info service, the rate service and a function
// control.
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <functional>
#include <set>
#include <vector>

#include "quenta/contracts/data_services.h"
#include "quenta/contracts/function_control.h"
#include "quenta/contracts/prog_ids.h"
#include "quenta/contracts/tree_services.h"
#include "quenta/module_state.h"
#include "quenta/navigator/parts/common.h"
#include "quenta/navigator/window/frm_crsub.h"
#include "quenta/period/current_period.h"
#include "runtime/component_registry.h"
#include "runtime/date.h"
#include "runtime/error.h"
#include "runtime/param_dictionary.h"
#include "runtime/recordset.h"
#include "runtime/variant.h"
#include "fake_world.h"

namespace quenta::testing {

struct TreeRecord {
    int32_t FPathID = 0;
    int32_t FParentID = 0;
    std::string FName;
    int32_t FNumber = 0;  // the id when left 0
    int32_t FType = 0;
    runtime::Date FDate{2024, 1, 2, 3, 4, 5};
    bool FReadOnly = false;
    bool FVisible = true;
    bool FDetail = false;
    std::string FRemark;
    std::string FIconName = "BBWJJ";  // "KBBWJJ" and "SBBWJJ" are both images
    std::string FTypeName;
    std::string FTag;
    int32_t FLookView = 1;
    bool FDeleted = false;
    int32_t FShowType = 1;
    int32_t FIndex = 0;
};

inline const std::vector<std::string>& TreeListColumns() {
    static const std::vector<std::string> columns = {
        "FPathID", "FParentID", "FName",     "FNumber",   "FType",    "FDate",
        "FReadOnly", "FVisible", "FDetail",  "FRemark",   "FIconName", "FTypeName",
        "FTag",     "FLookView", "FFullPath", "FDeleted", "FShowType", "FIndex"};
    return columns;
}

class TreeListBuilder {
public:
    // Adds a record and returns it for changes; records keep the order they were added in.
    TreeRecord& Add(int32_t id, int32_t parent, std::string name) {
        TreeRecord r;
        r.FPathID = id;
        r.FParentID = parent;
        r.FName = std::move(name);
        records_.push_back(std::move(r));
        return records_.back();
    }
    TreeRecord& Get(int32_t id) {
        for (auto& r : records_)
            if (r.FPathID == id) return r;
        throw std::out_of_range("no record " + std::to_string(id));
    }
    const std::vector<TreeRecord>& Records() const { return records_; }
    // Removes a record and every record below it.
    void Remove(int32_t id) {
        std::set<int32_t> gone{id};
        for (bool more = true; more;) {
            more = false;
            for (const auto& r : records_)
                if (gone.count(r.FParentID) && gone.insert(r.FPathID).second) more = true;
        }
        records_.erase(std::remove_if(records_.begin(), records_.end(),
                                      [&](const TreeRecord& r) { return gone.count(r.FPathID) > 0; }),
                       records_.end());
    }

    // FFullPath of a record: the names of its ancestors and its own, joined by "\".
    std::string FullPath(int32_t id) const {
        std::map<int32_t, const TreeRecord*> byId;
        for (const auto& r : records_) byId[r.FPathID] = &r;
        std::string path;
        for (auto it = byId.find(id); it != byId.end(); it = byId.find(it->second->FParentID)) {
            path = path.empty() ? it->second->FName : it->second->FName + "\\" + path;
            if (it->second->FParentID == 0) break;
        }
        return path;
    }

    // All records as a tree list, or those that keep accepts.
    runtime::RecordsetRef Build() const { return Build([](const TreeRecord&) { return true; }); }
    template <class Pred>
    runtime::RecordsetRef Build(Pred keep) const {
        std::map<int32_t, const TreeRecord*> byId;
        for (const auto& r : records_) byId[r.FPathID] = &r;
        std::map<int32_t, std::string> paths;
        std::vector<std::vector<runtime::Variant>> rows;
        rows.reserve(records_.size());
        for (const auto& r : records_) {
            if (!keep(r)) continue;
            rows.push_back({r.FPathID, r.FParentID, r.FName, r.FNumber ? r.FNumber : r.FPathID, r.FType, r.FDate,
                            r.FReadOnly, r.FVisible, r.FDetail, r.FRemark, r.FIconName, r.FTypeName, r.FTag,
                            r.FLookView, PathOf(r.FPathID, byId, paths), r.FDeleted, r.FShowType, r.FIndex});
        }
        return runtime::Recordset::FromRows(TreeListColumns(), std::move(rows));
    }

private:
    static const std::string& PathOf(int32_t id, const std::map<int32_t, const TreeRecord*>& byId,
                                     std::map<int32_t, std::string>& paths) {
        if (auto it = paths.find(id); it != paths.end()) return it->second;
        const TreeRecord* r = byId.at(id);
        std::string path = r->FName;
        if (r->FParentID != 0 && byId.count(r->FParentID))
            path = PathOf(r->FParentID, byId, paths) + "\\" + path;
        return paths[id] = std::move(path);
    }
    std::vector<TreeRecord> records_;
};

// A small navigator tree: the root, system management with its folders, and the scheme part.
//   1 Z/5合并报表
//     5 系统管理: 115 汇率体系, 170 外币折算方案, 180 报表模板 (120, 121), 240 合并方案
//     10 合并报表: 30, 45, 50 (folders)
inline TreeListBuilder StandardTree() {
    TreeListBuilder b;
    b.Add(1, 0, "Z/5合并报表").FIconName = "Z5HBBB";
    b.Add(5, 1, "系统管理").FIndex = 1;
    b.Add(10, 1, "合并报表").FIndex = 2;
    b.Add(115, 5, "汇率体系").FIndex = 1;
    b.Add(170, 5, "外币折算方案").FIndex = 2;
    b.Add(180, 5, "报表模板").FIndex = 3;
    b.Add(240, 5, "合并方案").FIndex = 4;
    b.Add(120, 180, "合并报表模板").FIndex = 1;
    b.Add(121, 180, "个别报表模板").FIndex = 2;
    b.Add(30, 10, "报表").FIndex = 1;
    b.Add(45, 10, "报表数据").FIndex = 2;
    b.Add(50, 10, "抵销").FIndex = 3;
    return b;
}


// The view of a record set as a record set of its own (the rows a service would send).
inline runtime::RecordsetRef CopyView(runtime::Recordset& rs) {
    std::vector<std::string> columns;
    for (int i = 0; i < rs.FieldCount(); ++i) columns.push_back(rs.FieldName(i));
    std::vector<std::vector<runtime::Variant>> rows;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        std::vector<runtime::Variant> row;
        for (int i = 0; i < rs.FieldCount(); ++i) row.push_back(rs.Field(i));
        rows.push_back(std::move(row));
    }
    return runtime::Recordset::FromRows(std::move(columns), std::move(rows));
}

struct ClassRecord {
    int32_t FClassID = 0;
    std::string FClassName;
    int32_t FRptFrameworkID = 0;
    std::string FFrameworkName;
    int32_t FLevel = 1;
    runtime::Variant FVerNumber = 1;
};

inline runtime::RecordsetRef ClassListOf(const std::vector<ClassRecord>& schemes) {
    std::vector<std::vector<runtime::Variant>> rows;
    for (const auto& c : schemes)
        rows.push_back({c.FClassID, c.FClassName, c.FRptFrameworkID, c.FFrameworkName, c.FLevel, c.FVerNumber});
    return runtime::Recordset::FromRows(
        {"FClassID", "FClassName", "FRptFrameworkID", "FFrameworkName", "FLevel", "FVerNumber"}, std::move(rows));
}

// The tree-info service: schemes, scheme rights, tree lists (per scheme when given) and details.
class FakeTreeViewInfo : public contracts::ITreeViewInfo {
public:
    runtime::RecordsetRef GetClassList(const std::string& props, runtime::Date reportDate) override {
        classListCalls.push_back({props, reportDate});
        if (failClassList) throw runtime::Error(-2147467259, "class list unavailable", "CTreeViewInfo");
        return classes.empty() && !emptyClassList ? nullptr : ClassListOf(classes);
    }
    bool GetClassRight(const std::string& props, int32_t& schemeId) override {
        rightCalls.push_back({props, schemeId});
        if (failRight) throw runtime::Error(-2147467259, "rights unavailable", "CTreeViewInfo");
        return grantedSchemes.count(schemeId) > 0;
    }
    runtime::RecordsetRef GetTreeList(const std::string& props, runtime::ParamDictionaryRef& params) override {
        treeCalls.push_back({props, params->Clone()});
        if (failTreeList) throw runtime::Error(-2147467259, "tree list unavailable", "CTreeViewInfo");
        if (onGetTreeList) onGetTreeList();
        const int32_t scheme = params->Item("FClassID").IsEmpty() ? 0 : params->Item("FClassID").ToLong();
        const TreeListBuilder& source = schemeTrees.count(scheme) ? schemeTrees.at(scheme) : tree;
        runtime::RecordsetRef all = source.Build();
        if (!params->Exists("Filter")) return all;
        all->SetFilter(params->Item("Filter").ToString());
        return CopyView(*all);
    }
    runtime::RecordsetRef GetTypeList(const std::string& props) override {
        typeListProps.push_back(props);
        if (failTypeList) throw runtime::Error(-2147467259, "type list unavailable", "CTreeViewInfo");
        return typeList;
    }
    runtime::ParamDictionaryRef GetDetail(const std::string& props, const std::string& criterion) override {
        detailCalls.push_back({props, criterion});
        runtime::RecordsetRef all = tree.Build();
        all->SetFilter(criterion);
        if (all->Eof()) return nullptr;
        auto detail = runtime::ParamDictionary::Create();
        for (int i = 0; i < all->FieldCount(); ++i) detail->Item(all->FieldName(i), all->Field(i));
        return detail;
    }

    struct ClassListCall {
        std::string props;
        runtime::Date date;
    };
    struct RightCall {
        std::string props;
        int32_t schemeId;
    };
    struct TreeCall {
        std::string props;
        runtime::ParamDictionaryRef params;
    };
    struct DetailCall {
        std::string props, criterion;
    };

    std::vector<ClassRecord> classes;
    bool emptyClassList = false;  // an empty set rather than none when there are no schemes
    bool failClassList = false, failRight = false, failTreeList = false;
    std::set<int32_t> grantedSchemes;
    TreeListBuilder tree = StandardTree();
    std::map<int32_t, TreeListBuilder> schemeTrees;  // by FClassID
    std::function<void()> onGetTreeList;
    runtime::RecordsetRef typeList;  // FTypeID, FTypeName; none unless a case sets it
    bool failTypeList = false;
    std::vector<std::string> typeListProps;
    std::vector<ClassListCall> classListCalls;
    std::vector<RightCall> rightCalls;
    std::vector<TreeCall> treeCalls;
    std::vector<DetailCall> detailCalls;
};

struct RateRecord {
    int32_t FPathID;
    std::string FName;
    int32_t FID;
    std::string FNumber, FBaseCurrencyName, FBaseCurrencyNumber, FOperator;
};

class FakeRateInfo : public contracts::IRateInfo {
public:
    runtime::RecordsetRef GetListAll(const std::string& props) override {
        propsSeen.push_back(props);
        if (fail) throw runtime::Error(-2147467259, "rates unavailable", "RateInfo");
        std::vector<std::vector<runtime::Variant>> rows;
        for (const auto& r : rates)
            rows.push_back({r.FPathID, r.FName, r.FID, r.FNumber, r.FBaseCurrencyName, r.FBaseCurrencyNumber,
                            r.FOperator});
        return runtime::Recordset::FromRows(
            {"FPathID", "FName", "FID", "FNumber", "FBaseCurrencyName", "FBaseCurrencyNumber", "FOperator"},
            std::move(rows));
    }
    runtime::Variant GetDetailByID(const std::string&, double) override { return {}; }

    std::vector<RateRecord> rates;
    bool fail = false;
    std::vector<std::string> propsSeen;
};

// A function control of the content pane that records what the navigator tells it.
class FakeFunctionControl : public contracts::IFunctionControl {
public:
    using contracts::IFunctionControl::Show;
    void AttachNavigator(const std::shared_ptr<contracts::INavigatorHandle>& handle) override {
        navigator = handle;
        showsWhenAttached = shows.size();
    }
    bool Show(const contracts::ChildFrameRef& frame, const contracts::SystemContextRef& crWin,
              runtime::ParamDictionaryRef& context) override {
        shows.push_back({frame, crWin, context ? context->Clone() : nullptr});
        if (onShow) onShow();
        return showResult;
    }
    void NotifyMessage(const std::string& message) override {
        messages.push_back(message);
        if (failMessages) throw runtime::Error(5, "message failed", "FakeFunctionControl");
    }
    void NotifyMessage(const std::string& message, int16_t& Cancel, int16_t& UnloadMode) override {
        messages.push_back(message + "(" + std::to_string(Cancel) + "," + std::to_string(UnloadMode) + ")");
        if (cancelClose) Cancel = 1;
    }
    std::shared_ptr<contracts::widgets::IToolbar> MenuBar() override { return menuBar; }

    struct ShowCall {
        contracts::ChildFrameRef frame;
        contracts::SystemContextRef crWin;
        runtime::ParamDictionaryRef context;
    };
    std::vector<ShowCall> shows;
    std::vector<std::string> messages;
    std::function<void()> onShow;
    bool showResult = true, failMessages = false, cancelClose = false;
    std::shared_ptr<contracts::widgets::IToolbar> menuBar;
    std::shared_ptr<contracts::INavigatorHandle> navigator;
    std::size_t showsWhenAttached = 0;
};

// A world for one navigator window: the fakes of FakeWorld plus the tree-info and rate
// services, a system context, a scheme type, a console container and child frame.
class NavigatorWorld {
public:
    explicit NavigatorWorld(int32_t schemeTypeId = 0) {
        State().systemContext = world.context;
        world.context->login->props = fakes::kContextProps;  // unlike the console's own string
        State().currentSchemeType = std::make_shared<fakes::FakeSchemeType>(schemeTypeId, "方案类型");
        world.Replace(contracts::progid::kTreeViewInfo, [t = treeInfo] { return runtime::ObjectRef(t); });
        world.Replace(contracts::progid::kRateInfo, [r = rateInfo] { return runtime::ObjectRef(r); });
        SetCycle(1);
        container = world.toolkit->CreateForeignWindow(12000, 9000);
    }

    void SetCycle(int32_t cycle) { period::CurrentPeriod().CycleID(cycle); }

    // Makes the window and loads it as the console does: embedded in the container, shown.
    navigator::FrmCRSub& Open(bool standalone = false) {
        State().standaloneMode = standalone;
        frm = navigator::FrmCRSub::Create(world.toolkit);
        if (!standalone) {
            frm->SystemName = "合并报表系统";
            frm->m_lParentHWND = container;
            frm->ThisForm = frame;
        }
        frm->Form().Show();
        return *frm;
    }

    contracts::widgets::ITreeView& Tree() const { return frm->TV(); }
    contracts::widgets::TreeNode Node(int32_t id) const { return frm->TV().Node(navigator::NodeKey(id)); }
    // Keys of a node's children, in tree order; empty when the node is missing.
    std::vector<std::string> ChildKeys(int32_t id) const {
        std::vector<std::string> keys;
        if (auto n = Node(id))
            for (auto c = n.FirstChild(); c; c = c.Next()) keys.push_back(c.Key());
        return keys;
    }
    std::vector<std::string> SortedListKeys() const {
        auto keys = ListKeys();
        std::sort(keys.begin(), keys.end());
        return keys;
    }
    // Keys of the list's items in display order.
    std::vector<std::string> ListKeys() const {
        std::vector<std::string> keys;
        for (std::size_t i = 0; i < frm->LV().Count(); ++i) keys.push_back(frm->LV().ItemAt(i).Key());
        return keys;
    }

    // Every node's key, depth first; a key twice means a node shown twice.
    std::vector<std::string> AllKeys() const {
        std::vector<std::string> keys;
        std::vector<contracts::widgets::TreeNode> stack;
        for (auto n = frm->TV().FirstRoot(); n; n = n.Next()) stack.push_back(n);
        while (!stack.empty()) {
            auto n = stack.back();
            stack.pop_back();
            keys.push_back(n.Key());
            for (auto c = n.FirstChild(); c; c = c.Next()) stack.push_back(c);
        }
        return keys;
    }

    fakes::FakeWorld world;
    std::shared_ptr<FakeTreeViewInfo> treeInfo = std::make_shared<FakeTreeViewInfo>();
    std::shared_ptr<FakeRateInfo> rateInfo = std::make_shared<FakeRateInfo>();
    std::shared_ptr<fakes::FakeChildFrame> frame = std::make_shared<fakes::FakeChildFrame>();
    contracts::widgets::WindowHandle container = 0;
    std::shared_ptr<navigator::FrmCRSub> frm;
};

// A tree-info service that answers only the tree list: what the benchmarks' services share.
class TreeListOnlyInfo : public contracts::ITreeViewInfo {
public:
    runtime::RecordsetRef GetClassList(const std::string&, runtime::Date) override { return nullptr; }
    bool GetClassRight(const std::string&, int32_t&) override { return false; }
    runtime::RecordsetRef GetTypeList(const std::string&) override { return nullptr; }
    runtime::ParamDictionaryRef GetDetail(const std::string&, const std::string&) override { return nullptr; }
};

// One generated tree of each size per process, made on first use: a million records take
// seconds to generate, and every benchmark of that size reads the same tree.
template <class Tree>
const Tree& TreeOfSize(int64_t total) {
    static std::map<int64_t, std::unique_ptr<Tree>> made;
    auto& tree = made[total];
    if (!tree) tree = std::make_unique<Tree>(total);
    return *tree;
}

// A navigator window over the given tree-info service, loaded and built once with the console's
// login: where the benchmarks start before they time anything.
struct BenchWindow {
    explicit BenchWindow(std::shared_ptr<contracts::ITreeViewInfo> info) {
        State().systemContext = world.context;
        world.context->login->props = fakes::kDefaultProps;
        State().currentSchemeType = std::make_shared<fakes::FakeSchemeType>(0, "");
        registration = std::make_unique<runtime::ScopedRegistration>(
            std::string(contracts::progid::kTreeViewInfo), [info] { return runtime::ObjectRef(info); });
        frm = navigator::FrmCRSub::Create(world.toolkit);
        frm->Form().Load();
        frm->Loader().BuildTree(false);
    }
    fakes::FakeWorld world;
    std::unique_ptr<runtime::ScopedRegistration> registration;
    std::shared_ptr<navigator::FrmCRSub> frm;
};

}  // namespace quenta::testing
