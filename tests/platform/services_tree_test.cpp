// The tree-info and tree-update services over the demo database: what the navigator's tree
// list holds for a scheme and for system management, sub-tree reloads by "Filter", details,
// and full paths that follow renames, moves and deletions.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "quenta/contracts/prog_ids.h"
#include "quenta/contracts/tree_services.h"
#include "runtime/recordset.h"
#include "runtime/text.h"
#include "services_fixture.h"

namespace {

namespace c = quenta::contracts;
namespace progid = quenta::contracts::progid;
using runtime::CreateObject;
using runtime::RecordsetRef;
using services::ObjectSpec;
using services_test::ServicesTest;

// The root's full path: the record with FPathID 1 carries exactly this string, and every other
// expected FFullPath below starts with it followed by a backslash.
const std::string kRoot = "Z/5合并报表";

// Asks the tree-info service for a tree list for framework 1, version 1, the given properties,
// show type and class. Without a filter the list is taken as of a fixed day. With a filter only
// Filter is passed and Day is not, so a reload never carries both.
RecordsetRef TreeList(const std::string& props, const std::string& showType, int32_t classId,
                      const std::string& filter = {}) {
    auto dict = runtime::ParamDictionary::Create();
    dict->Item("ShowType", showType);
    dict->Item("FRptFrameworkID", 1);
    dict->Item("FClassID", classId);
    dict->Item("FVerNumber", 1);
    if (filter.empty()) dict->Item("Day", runtime::Date(2024, 6, 30));
    else dict->Item("Filter", filter);
    // A null recordset is what the tests below take for "no records", as in the reload of a
    // missing sub-tree.
    return CreateObject<c::ITreeViewInfo>(progid::kTreeViewInfo)->GetTreeList(props, dict);
}

// The ids in the set's current view (moves its cursor).
std::set<int32_t> Ids(const RecordsetRef& rs) {
    std::set<int32_t> out;
    // A null set gives an empty set, so a test can compare ids without checking the set first.
    if (!rs) return out;
    // Duplicate ids collapse, so the result says which ids appear, not how often.
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) out.insert(rs->Field("FPathID").ToLong());
    return out;
}

std::set<std::string> Paths(const RecordsetRef& rs) {
    std::set<std::string> out;
    if (!rs) return out;
    // Walks a clone, so the caller's cursor stays where it was; the id-order test calls Paths
    // while its own set stands at Eof.
    auto view = rs->Clone();
    for (view->MoveFirst(); !view->Eof(); view->MoveNext()) out.insert(view->Field("FFullPath").ToString());
    return out;
}

// The record of an id, as a clone positioned on it.
RecordsetRef At(const RecordsetRef& rs, int32_t id) {
    // Filtering a clone leaves the caller's view unfiltered. After SetFilter the clone stands on
    // the first match. A clone at Eof means no such id and comes back as null, so
    // EXPECT_FALSE(At(...)) reads as "absent".
    auto view = rs->Clone();
    view->SetFilter("FPathID=" + std::to_string(id));
    return view->Eof() ? nullptr : view;
}

// "FFullPath Like '<escaped path>\%'", the navigator's sub-tree filter.
std::string SubtreeFilter(const std::string& path) {
    // The separator is appended before quoting, so the pattern takes the records below the path
    // but not the path's own record: for kRoot + "\\系统管理" it selects 115 but not 5. With true as
    // the second argument, the quotes-and-wildcards test shows that a % or a quote in the path
    // stays literal.
    std::string lit = runtime::FilterLiteral(path + "\\", true);
    // The literal ends in its closing quote, so inserting at size() - 1 puts the % wildcard inside
    // it, right after the trailing separator.
    lit.insert(lit.size() - 1, "%");
    return "FFullPath Like " + lit;
}

// An empty subclass for the suite macro; GetParam() below yields a services_test::Backend, so each
// test runs once per backend parameter.
class TreeServiceTest : public ServicesTest {};
QUENTA_SERVICES_SUITE(TreeServiceTest);

TEST_P(TreeServiceTest, SchemeTreeHoldsSharedRecordsTheSchemePartAndOnlyItsOwnObjects) {
    // Scheme 1's tree as of the fixed day; Ids collects the ids into a set, so the order of the
    // fixed ids below does not matter.
    auto scheme1 = TreeList(kAdmin, "CLASS", 1);
    ASSERT_TRUE(scheme1);
    const auto ids = Ids(scheme1);
    for (int32_t fixed : {1, 5, 10, 30, 45, 115, 120, 140, 170, 180, 240, 220, 255, 285, 2550, 2600, 1300, 1400, 40,
                          1700, 1800})
        EXPECT_TRUE(ids.count(fixed)) << fixed;
    // Scheme ownership shows in the paths: scheme 1's report package is listed, while the one the
    // trailing comment marks as scheme 4's is not.
    const auto paths = Paths(scheme1);
    EXPECT_TRUE(paths.count(kRoot + "\\方案报表\\报表数据\\集团月度报表包"));
    EXPECT_FALSE(paths.count(kRoot + "\\方案报表\\报表数据\\事业部季度报表包"));  // scheme 4's

    // System management lists with class -1. It keeps shared records such as 1, 5, 10 and 115 but
    // drops scheme parts such as 30 and 45, so it must be strictly smaller than scheme 1's list.
    auto admin = TreeList(kAdmin, "SYSADMIN", -1);
    const auto sysIds = Ids(admin);
    EXPECT_TRUE(sysIds.count(1) && sysIds.count(5) && sysIds.count(10) && sysIds.count(115));
    EXPECT_FALSE(sysIds.count(30) || sysIds.count(45) || sysIds.count(50));
    EXPECT_LT(sysIds.size(), ids.size());
}

TEST_P(TreeServiceTest, RecordsCarryEveryFieldWithTypedValuesInIdOrder) {
    auto rs = TreeList(kAdmin, "CLASS", 1);
    ASSERT_TRUE(rs);
    for (const char* f : {"FPathID", "FParentID", "FName", "FNumber", "FType", "FDate", "FReadOnly", "FVisible",
                          "FDetail", "FRemark", "FIconName", "FTypeName", "FTag", "FLookView", "FFullPath", "FDeleted",
                          "FShowType", "FIndex"})
        EXPECT_TRUE(rs->HasField(f)) << f;
    rs->MoveFirst();
    // The first record must be the root (id 1, parent 0, bare root path), which holds only because
    // the list comes in id order.
    EXPECT_EQ(rs->Field("FPathID").ToLong(), 1);
    EXPECT_EQ(rs->Field("FParentID").ToLong(), 0);
    EXPECT_EQ(rs->Field("FFullPath").ToString(), kRoot);
    // Dates and flags arrive as typed variants, checked by their variant type rather than by their
    // text.
    EXPECT_EQ(rs->Field("FDate").GetType(), runtime::Variant::Type::Date);
    EXPECT_EQ(rs->Field("FReadOnly").GetType(), runtime::Variant::Type::Boolean);
    // The shared, the schemes' and the scheme's own records come merged in (FPathID, FNumber) order.
    std::pair<int32_t, std::string> last{0, ""};
    // Pairs compare lexicographically, so the id decides first and FNumber only breaks ties.
    // EXPECT_LE lets equal keys pass, and the {0, ""} start lies below any real record.
    for (; !rs->Eof(); rs->MoveNext()) {
        const std::pair<int32_t, std::string> key{rs->Field("FPathID").ToLong(), rs->Field("FNumber").ToString()};
        EXPECT_LE(last, key);
        last = key;
    }
    for (const char* path : {"\\系统管理\\合并方案", "\\系统管理\\报表模板", "\\系统管理\\报表模板\\合并报表模板",
                             "\\系统管理\\报表模板\\个别报表模板", "\\系统管理\\汇率体系", "\\系统管理\\外币折算方案",
                             "\\系统管理\\产业"})
        EXPECT_TRUE(Paths(rs).count(kRoot + path)) << path;
    auto company = rs->Clone();
    // FType 10003 is the company type, as the type-list test also shows by its FTypeName.
    // Companies are details, which the next test files as list items rather than tree nodes.
    company->SetFilter("FType=10003");
    ASSERT_FALSE(company->Eof());
    EXPECT_EQ(company->Field("FTypeName").ToString(), "公司");
    EXPECT_TRUE(company->Field("FDetail").ToBool());
}

TEST_P(TreeServiceTest, DemoTreeOffersEveryFunctionImageAndRecordKind) {
    auto rs = TreeList(kAdmin, "CLASS", 1);
    // The demo tree must offer every FLookView value listed below, icons for both tree nodes and
    // list items, and at least one hidden, one read-only and one not-shown record.
    std::set<int32_t> views;
    std::set<std::string> treeIcons, listIcons;
    bool hidden = false, readOnly = false, notShown = false;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        views.insert(rs->Field("FLookView").ToLong());
        // A record that is not a detail is a tree node. Its icon goes to the tree icons, while a
        // detail's icon goes to the list icons.
        const bool node = !rs->Field("FDetail").ToBool();
        (node ? treeIcons : listIcons).insert(rs->Field("FIconName").ToString());
        // Each flag needs to be seen only once, so the ORs latch to true.
        hidden |= !rs->Field("FVisible").ToBool();
        readOnly |= rs->Field("FReadOnly").ToBool();
        notShown |= rs->Field("FShowType").ToLong() == 0;
    }
    for (int32_t v : {1,  3,  4,  5,  6,  8,  9,  10, 12, 13, 14, 15, 16, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
                      30, 31, 32, 34, 35, 36, 37, 38, 39, 40, 44, 45, 46, 47, 48, 49, 50, 55, 56, 60, 61, 62, 63, 7})
        EXPECT_TRUE(views.count(v)) << "FLookView " << v;
    // tree nodes need both images of their name; "HYGS" has no selected image, so only list items use it
    for (const char* icon : {"Z5HBBB", "BBWJJ", "BB", "GQGX", "HBFA", "GS", "HBFALX", "XTWJJ"})
        EXPECT_TRUE(treeIcons.count(icon)) << icon;
    EXPECT_FALSE(treeIcons.count("HYGS"));
    EXPECT_TRUE(listIcons.count("HYGS"));
    EXPECT_TRUE(hidden && readOnly && notShown);

    auto refs = rs->Clone();
    // References carry their target in FTag after the prefix 'ByRef PathID:', which is 13
    // characters. So substr(13) starts at the number, and LeadingNumber reads the digits there.
    refs->SetFilter("FTag Like 'ByRef PathID:%'");
    std::set<int32_t> targets;
    for (; !refs->Eof(); refs->MoveNext())
        targets.insert(static_cast<int32_t>(runtime::text::LeadingNumber(refs->Field("FTag").ToString().substr(13))));
    // Two references point at 240 and 1234, but only 240 is a listed record; a reference may name
    // a target that is not in the list.
    EXPECT_EQ(targets, (std::set<int32_t>{240, 1234}));
    EXPECT_TRUE(At(rs, 240));
    EXPECT_FALSE(At(rs, 1234));  // a reference whose target is missing
}

TEST_P(TreeServiceTest, FilterReloadsExactlyTheSubtreeTheEngineSelects) {
    auto all = TreeList(kAdmin, "CLASS", 1);
    const std::string filter = SubtreeFilter(kRoot + "\\系统管理");
    // The expected set is the recordset engine's own filter applied to a clone of the full list,
    // so the service's reload must agree with that engine rather than with a hand-written list of
    // ids.
    auto expected = all->Clone();
    expected->SetFilter(filter);
    auto sub = TreeList(kAdmin, "CLASS", 1, filter);
    ASSERT_TRUE(sub);
    EXPECT_EQ(Ids(sub), Ids(expected));
    EXPECT_FALSE(Ids(sub).count(5));  // the object itself is not below itself
    EXPECT_TRUE(Ids(sub).count(115));
    // other shapes go through the engine too; letters compare without case
    auto lower = TreeList(kAdmin, "CLASS", 1, "ffullpath like 'z/5合并报表\\系统管理\\%'");
    EXPECT_EQ(Ids(lower), Ids(expected));
    auto types = TreeList(kAdmin, "CLASS", 1, "FType=10002 Or FType=10001");
    ASSERT_TRUE(types);
    EXPECT_EQ(types->RecordCount(), 8);  // two scheme types, six schemes
    // A pattern that matches nothing yields a null recordset rather than an empty one.
    EXPECT_FALSE(TreeList(kAdmin, "CLASS", 1, SubtreeFilter(kRoot + "\\没有这个目录")));
    try {
        // The trailing Or leaves the expression incomplete. The service must raise kBadArgument
        // instead of returning a list, so reaching FAIL means no error came.
        TreeList(kAdmin, "CLASS", 1, "FFullPath Like 'x' Or");
        FAIL() << "a malformed filter must raise";
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.Number(), runtime::err::kBadArgument);
    }
}

// Names with a quote or a wildcard round-trip and select only themselves.
TEST_P(TreeServiceTest, QuotesAndWildcardsInNamesFilterExactly) {
    auto cat = catalog();
    // Adds a folder of type 1; the expected paths below show that 1300 is 报表模板 under the root.
    auto add = [&cat](int32_t parent, const std::string& name) {
        ObjectSpec s;
        s.parentId = parent;
        s.name = name;
        s.type = 1;
        s.icon = "BBWJJ";
        return cat.AddObject(s);
    };
    const int32_t quoted = add(1300, "O'Brien 报表");
    const int32_t percent = add(1300, "50%");
    // Lookalikes whose names begin with 50 or 50%: an unescaped % in the pattern would let their
    // children in, so the 50% reload must leave them out.
    const int32_t lookalike = add(1300, "50%折扣");
    const int32_t digits = add(1300, "500");
    const int32_t quotedChild = add(quoted, "子项'A");
    const int32_t percentChild = add(percent, "100% 控股");
    // These two children exist only to be excluded from the reloads of the quoted and percent
    // folders.
    add(lookalike, "其他");
    add(digits, "另一个");

    const std::string base = kRoot + "\\报表模板\\";
    // Only the quoted folder's child may come back, with its quote intact in FName.
    auto q = TreeList(kAdmin, "SYSADMIN", -1, SubtreeFilter(base + "O'Brien 报表"));
    ASSERT_TRUE(q);
    EXPECT_EQ(Ids(q), std::set<int32_t>{quotedChild});
    EXPECT_EQ(At(q, quotedChild)->Field("FName").ToString(), "子项'A");
    auto p = TreeList(kAdmin, "SYSADMIN", -1, SubtreeFilter(base + "50%"));
    ASSERT_TRUE(p);
    EXPECT_EQ(Ids(p), std::set<int32_t>{percentChild});
    // FFullPath joins the names with backslashes and keeps the % as typed.
    EXPECT_EQ(At(p, percentChild)->Field("FFullPath").ToString(), base + "50%\\100% 控股");

    auto info = CreateObject<c::ITreeViewInfo>(progid::kTreeViewInfo);
    // An equality filter uses FilterLiteral without the second argument; it must find the quoted
    // folder itself.
    auto byName = info->GetDetail(kAdmin, "FName=" + runtime::FilterLiteral("O'Brien 报表"));
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->Item("FPathID").ToLong(), quoted);
}

TEST_P(TreeServiceTest, DetailAndTypeList) {
    auto info = CreateObject<c::ITreeViewInfo>(progid::kTreeViewInfo);
    // GetDetail takes a filter expression and returns the matched record's fields as a dictionary
    // read with Item.
    auto d45 = info->GetDetail(kAdmin, "FPathID=45");
    ASSERT_TRUE(d45);
    EXPECT_EQ(d45->Item("FFullPath").ToString(), kRoot + "\\方案报表\\合并工作");
    // Blanks around the field, operator and value are tolerated.
    auto d240 = info->GetDetail(kAdmin, " FPathID = 240 ");
    ASSERT_TRUE(d240);
    EXPECT_NE(d240->Item("FFullPath").ToString().find("\\系统管理\\"), std::string::npos);
    // An id with no record yields null rather than an error.
    EXPECT_FALSE(info->GetDetail(kAdmin, "FPathID=999999"));
    auto byName = info->GetDetail(kAdmin, "FName='汇率体系'");
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->Item("FPathID").ToLong(), 115);

    auto types = info->GetTypeList(kAdmin);
    ASSERT_TRUE(types);
    // Find moves the type list's cursor onto the match, so the following Field reads that row; the
    // id is compared as quoted text.
    EXPECT_TRUE(types->Find("FTypeID='10003'"));
    EXPECT_EQ(types->Field("FTypeName").ToString(), "公司");
}

TEST_P(TreeServiceTest, UpdateStoresPropertiesThatLaterListsShow) {
    auto update = CreateObject<c::ITreeViewUpdate>(progid::kTreeViewUpdate);
    auto values = runtime::ParamDictionary::Create();
    values->Item("FRemark", "季末检查用");
    values->Item("FReadOnly", true);
    values->Item("FVisible", false);
    values->Item("FDeleted", true);
    // Writes four properties of 1411 in one call. They are then read back from a fresh
    // system-management list, not from the update object.
    update->Update(kAdmin, 1411, values);
    auto rec = At(TreeList(kAdmin, "SYSADMIN", -1), 1411);
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->Field("FRemark").ToString(), "季末检查用");
    EXPECT_TRUE(rec->Field("FReadOnly").ToBool());
    EXPECT_FALSE(rec->Field("FVisible").ToBool());
    EXPECT_TRUE(rec->Field("FDeleted").ToBool());

    // A dictionary holding only FVisible changes only that field; fields it lacks keep their
    // stored values.
    auto partial = runtime::ParamDictionary::Create();
    partial->Item("FVisible", true);
    update->Update(kAdmin, 1411, partial);
    rec = At(TreeList(kAdmin, "SYSADMIN", -1), 1411);
    EXPECT_TRUE(rec->Field("FVisible").ToBool());
    EXPECT_EQ(rec->Field("FRemark").ToString(), "季末检查用");  // untouched
    // An id with no record raises instead of passing silently.
    EXPECT_THROW(update->Update(kAdmin, 987654, partial), runtime::Error);
}

TEST_P(TreeServiceTest, FullPathsFollowRenameMoveAndDelete) {
    auto cat = catalog();
    ObjectSpec s;
    s.type = 1;
    s.icon = "BBWJJ";
    s.parentId = 1400;
    s.name = "月度分析";
    // Builds a chain a → b → c1 below 1400, each under the one before, so c1's full path depends
    // on the names of both ancestors.
    const int32_t a = cat.AddObject(s);
    s.parentId = a;
    s.name = "利润";
    const int32_t b = cat.AddObject(s);
    s.parentId = b;
    s.name = "毛利";
    const int32_t c1 = cat.AddObject(s);
    const std::string q = kRoot + "\\数据查询\\";

    // Only a is renamed, yet c1's listed path follows the new name of its grandparent.
    cat.RenameObject(a, "季度分析");
    auto rs = TreeList(kAdmin, "SYSADMIN", -1);
    EXPECT_EQ(At(rs, c1)->Field("FFullPath").ToString(), q + "季度分析\\利润\\毛利");

    // After the move c1 keeps b as its parent, while its path takes b's new parent, 1410, whose
    // name is 报表查询.
    cat.MoveObject(b, 1410);
    rs = TreeList(kAdmin, "SYSADMIN", -1);
    EXPECT_EQ(At(rs, b)->Field("FParentID").ToLong(), 1410);
    EXPECT_EQ(At(rs, c1)->Field("FFullPath").ToString(), q + "报表查询\\利润\\毛利");
    // c1 is b's child, so moving b under it would close a cycle.
    EXPECT_THROW(cat.MoveObject(b, c1), runtime::Error);  // below itself

    // Deleting b takes its descendant c1 with it. a, no longer b's parent after the move, stays.
    cat.DeleteObject(b);
    rs = TreeList(kAdmin, "SYSADMIN", -1);
    EXPECT_FALSE(At(rs, b));
    EXPECT_FALSE(At(rs, c1));
    EXPECT_TRUE(At(rs, a));
    EXPECT_TRUE(At(rs, 1411));  // the sibling stays
}

TEST_P(TreeServiceTest, NamesWithTheSeparatorOrTakenBySiblingsAreRefused) {
    auto cat = catalog();
    ObjectSpec s;
    s.parentId = 1400;
    s.type = 1;
    // A backslash is the separator FFullPath joins names with. AddObject refuses it with
    // kInvalidCall and a description that shows the backslash.
    s.name = "收入\\支出";
    try {
        cat.AddObject(s);
        FAIL() << "a name with the separator must be refused";
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.Number(), runtime::err::kInvalidCall);
        EXPECT_NE(std::string(e.Description()).find("\\"), std::string::npos);
    }
    s.name = "报表查询";  // exists under 1400
    // Sibling names compare without letter case: once Report exists, REPORT is refused.
    EXPECT_THROW(cat.AddObject(s), runtime::Error);
    s.name = "Report";
    const int32_t id = cat.AddObject(s);
    s.name = "REPORT";
    EXPECT_THROW(cat.AddObject(s), runtime::Error);
    // Renaming keeps the same rules as adding: no taken sibling name and no separator.
    EXPECT_THROW(cat.RenameObject(id, "报表查询"), runtime::Error);
    EXPECT_THROW(cat.RenameObject(id, "a\\b"), runtime::Error);
    cat.RenameObject(id, "report");  // a change of case only is its own name
    // count on a set is 0 or 1. The renamed record is still listed once in the reload below 数据查询,
    // which is 1400.
    EXPECT_EQ(Ids(TreeList(kAdmin, "SYSADMIN", -1, SubtreeFilter(kRoot + "\\数据查询"))).count(id), 1u);
}

// Names that differ by blanks around them only look the same in the tree, so they are taken
// like a name in other letter case: on adding, renaming and moving, in one batch too, and
// across the scopes that share a tree. A free name is stored as typed.
TEST_P(TreeServiceTest, SiblingNamesAreComparedWithoutTheBlanksAroundThem) {
    auto cat = catalog();
    // Builds a folder spec. Scope defaults to kScopeAll, and a scheme number limits the record to
    // that scheme's tree, as the scheme-2 add at the end shows.
    auto folder = [](int32_t parent, const std::string& name, int32_t scope = services::kScopeAll) {
        ObjectSpec s;
        s.parentId = parent;
        s.scope = scope;
        s.name = name;
        s.type = 1;
        s.icon = "BBWJJ";
        return s;
    };
    // elsewhere is free under 1410 despite its trailing blank, and scoped belongs to scheme 1's
    // tree below 30.
    const int32_t elsewhere = cat.AddObject(folder(1410, "隐藏的检查 "));  // free below 报表查询
    const int32_t scoped = cat.AddObject(folder(30, "方案分析", 1));     // in scheme 1's tree only
    const std::string ideographic = "\xE3\x80\x80";
    // Each case pairs a trace label with a write that must be refused.
    struct Case {
        const char* what;
        std::function<void()> write;
    };
    // The lambdas capture by reference and run only in the loop, after Report has been added, so
    // the blank-and-case case finds it taken.
    const std::vector<Case> cases = {
        {"added with a trailing blank", [&] { cat.AddObject(folder(1400, "报表查询 ")); }},
        {"added with a leading no-break space", [&] { cat.AddObject(folder(1400, "\xC2\xA0报表查询")); }},
        {"added with ideographic blanks", [&] { cat.AddObject(folder(1400, ideographic + "报表查询" + ideographic)); }},
        {"added with blanks and in other case", [&] { cat.AddObject(folder(1400, " REPORT")); }},
        {"renamed onto a sibling", [&] { cat.RenameObject(1410, "股权关系查询 "); }},
        {"moved beside a sibling of its name", [&] { cat.MoveObject(elsewhere, 1400); }},
        {"added to a shared folder beside a scheme's own record", [&] { cat.AddObject(folder(30, " 方案分析", services::kScopeSchemes)); }},
        {"added to that scheme's tree", [&] { cat.AddObject(folder(30, "方案分析 ", 1)); }},
        {"two in one batch",
         [&] {
             // The two names clash only with each other, so the batch must also compare its own
             // members, and the unchanged paths show that neither is stored.
             std::vector<ObjectSpec> batch{folder(1400, "批量"), folder(1400, "批量 ")};
             cat.AddObjects(batch);
         }},
    };
    cat.AddObject(folder(1400, "Report"));
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // A snapshot of scheme 1's paths before each write; comparing it afterwards shows that a
        // refused write, batch included, leaves the tree as it was.
        const std::set<std::string> before = Paths(TreeList(kAdmin, "CLASS", 1));
        try {
            k.write();
            // Reached only if the write returned, that is, if it stored a taken name.
            ADD_FAILURE() << "taken names must be refused";
        } catch (const runtime::Error& e) {
            EXPECT_EQ(e.Number(), runtime::err::kInvalidCall);
            // The message must carry the phrase for an existing name at the same place, and the
            // full description is printed on failure.
            EXPECT_NE(e.Description().find("同一位置已有名为"), std::string::npos) << e.Description();
        }
        EXPECT_EQ(Paths(TreeList(kAdmin, "CLASS", 1)), before);
    }
    // Another scheme's tree does not share the scheme-own record; a free name keeps its blanks.
    const int32_t other = cat.AddObject(folder(30, " 方案分析 ", 2));
    EXPECT_EQ(At(TreeList(kAdmin, "CLASS", 2), other)->Field("FName").ToString(), " 方案分析 ");
    // A rename onto its own name that differs only by blanks does not clash with itself, and the
    // added blank is kept.
    cat.RenameObject(scoped, "方案分析 ", 1);  // its own name with a blank more
    EXPECT_EQ(At(TreeList(kAdmin, "CLASS", 1), scoped)->Field("FName").ToString(), "方案分析 ");
}

// A list longer than the reader takes at a time, its records spread over the shared, the
// schemes' and the scheme's own scopes in turn: every record arrives once, in id order, with its
// own values, and the other scheme's records stay out.
TEST_P(TreeServiceTest, ALongListOverSeveralScopesArrivesWholeAndInOrder) {
    // The reading ahead is SQLite's; on the test server the write would hold the one write lock
    // every test schema shares for seconds.
    if (GetParam() == services_test::Backend::Postgres) GTEST_SKIP() << "SQLite's reader";
    // Ids already listed before the bulk add, so the loop can tell the added records apart.
    const auto before = Ids(TreeList(kAdmin, "CLASS", 1));
    std::vector<ObjectSpec> specs;
    // Records cycle over four scopes by i % 4: shared, the schemes', scheme 1's own, and scheme
    // 2's own. Scheme 1's list must leave out the last of these.
    const int32_t scopes[] = {services::kScopeAll, services::kScopeSchemes, 1, 2};
    for (int32_t i = 0; i < 6000; ++i) {
        ObjectSpec s;
        // Explicit ids from 500000 let each listed record map back to its i = id - 500000, which
        // the value checks use.
        s.pathId = 500000 + i;
        s.parentId = 1400;
        s.scope = scopes[i % 4];
        s.name = "长列表" + std::to_string(i);
        s.number = "N" + std::to_string(i);
        s.type = 27;
        s.icon = "BB";
        s.index = i;
        specs.push_back(std::move(s));
    }
    // All 6000 specs go in through one batch call.
    catalog().AddObjects(specs);
    auto rs = TreeList(kAdmin, "CLASS", 1);
    ASSERT_TRUE(rs);
    std::vector<int32_t> added;
    int32_t last = 0;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        const int32_t id = rs->Field("FPathID").ToLong();
        // Ids must never decrease anywhere in the list.
        EXPECT_LE(last, id);
        last = id;
        if (before.count(id)) continue;
        added.push_back(id);
        const int32_t i = id - 500000;
        // An id that was not listed before and falls outside the added range stops the test, since
        // its values cannot be checked.
        ASSERT_TRUE(i >= 0 && i < 6000) << id;
        EXPECT_EQ(rs->Field("FName").ToString(), "长列表" + std::to_string(i));
        EXPECT_EQ(rs->Field("FNumber").ToString(), "N" + std::to_string(i));
        EXPECT_EQ(rs->Field("FIndex").ToLong(), i);
    }
    // Every i except those with i % 4 == 3, in rising id order. For i = 0..7 that is 500000,
    // 500001, 500002, 500004, 500005, 500006, and 4500 records in all. An equal vector also rules
    // out any record missing or arriving twice.
    std::vector<int32_t> expected;
    for (int32_t i = 0; i < 6000; ++i)
        if (scopes[i % 4] != 2) expected.push_back(500000 + i);
    EXPECT_EQ(added, expected);
}

// The properties of an object that another console deletes just before this one writes them:
// once checked before the write took its lock, the write found no record and passed for stored.
TEST_P(TreeServiceTest, PropertiesOfAnObjectDeletedMeanwhileAreReportedMissing) {
    auto cat = catalog();
    ObjectSpec s;
    s.parentId = 1400;
    s.name = "临时分析";
    s.type = 1;
    s.icon = "BBWJJ";
    // A folder made only to be deleted by the other connection.
    const int32_t id = cat.AddObject(s);
    // A second connection to the same store the fixture uses, either the SQLite file or the
    // Postgres schema, so the deletion comes from outside this catalog.
    const services::DatabaseConfig config =
        GetParam() == services_test::Backend::Postgres
            ? services::DatabaseConfig::Postgres(services_test::PgServer(), schema_)
            : services::DatabaseConfig::Sqlite(dir_.filePath("quenta.sqlite").toStdString());
    bool deleted = false;
    // The hook runs just before the update takes its write lock, so the record vanishes after any
    // earlier existence check, and the write itself must notice it.
    db_->impl().beforeWriteLock = [&] {
        services::Catalog(services::Database::Open(config)).DeleteObject(id);  // the other console
        deleted = true;
    };
    auto values = runtime::ParamDictionary::Create();
    values->Item("FRemark", "不会保存");
    try {
        // The update must fail with kItemNotFound and a message that names the id.
        CreateObject<c::ITreeViewUpdate>(progid::kTreeViewUpdate)->Update(kAdmin, id, values);
        ADD_FAILURE() << "a write that stored nothing passed";
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.Number(), runtime::err::kItemNotFound);
        EXPECT_EQ(e.Description(), "对象 " + std::to_string(id) + "不存在。");
    }
    // Shows that the hook ran, so the error came from the deletion it made.
    EXPECT_TRUE(deleted);
    // The record stays gone, and the remark was never stored on it.
    EXPECT_FALSE(At(TreeList(kAdmin, "SYSADMIN", -1), id));
}

}  // namespace
