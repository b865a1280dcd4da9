// Scheme types, schemes, companies, rate systems and currency translation schemes: the class
// list by report date, and create/update/delete round trips that the tree then shows.
#include "quenta/contracts/data_services.h"
#include "quenta/contracts/prog_ids.h"
#include "quenta/contracts/tree_services.h"
#include "services_fixture.h"

namespace {

namespace c = quenta::contracts;
namespace progid = quenta::contracts::progid;
using runtime::CreateObject;
using runtime::Date;
using runtime::RecordsetRef;
using services_test::ServicesTest;

const std::string kSchemes = "Z/5合并报表\\系统管理\\合并方案\\";

// Fetches the whole tree again on each call, so every lookup sees the writes made before it rather
// than a cached copy.
RecordsetRef SysTree() {
    auto dict = runtime::ParamDictionary::Create();
    dict->Item("ShowType", "SYSADMIN");
    dict->Item("FClassID", -1);
    return CreateObject<c::ITreeViewInfo>(progid::kTreeViewInfo)->GetTreeList(ServicesTest::kAdmin, dict);
}

// The record whose full path is given, or null.
RecordsetRef ByPath(const std::string& path) {
    // The filter is applied to a clone, so the freshly fetched list stays unfiltered. The path is
    // quoted through FilterLiteral, so the backslashes inside it are passed as data.
    auto rs = SysTree()->Clone();
    rs->SetFilter("FFullPath=" + runtime::FilterLiteral(path));
    // No matching row means no such node. Returning null lets callers test the result directly
    // with EXPECT_TRUE, EXPECT_FALSE or ASSERT_TRUE.
    return rs->Eof() ? nullptr : rs;
}

// (FClassID, FLevel) of the class list in its order.
std::vector<std::pair<int32_t, int32_t>> ClassList(Date day) {
    auto rs = CreateObject<c::ITreeViewInfo>(progid::kTreeViewInfo)->GetClassList(ServicesTest::kAdmin, day);
    std::vector<std::pair<int32_t, int32_t>> out;
    // A null recordset yields an empty vector, so a date with no valid schemes can be checked with
    // empty().
    if (!rs) return out;
    // Walks from the first row, so the pairs keep the order the service returned. The tests
    // compare that order exactly.
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        out.emplace_back(rs->Field("FClassID").ToLong(), rs->Field("FLevel").ToLong());
    return out;
}

using Levels = std::vector<std::pair<int32_t, int32_t>>;

class CatalogTest : public ServicesTest {};
QUENTA_SERVICES_SUITE(CatalogTest);

// The dates pick out validity in the seeded data. Scheme 3 appears between the end of March and
// July 2024, scheme 6 is the only one at the end of 2019, and nothing is listed in 2010. Each
// level-2 row follows its level-1 parent.
TEST_P(CatalogTest, ClassListHoldsTheSchemesValidAtTheDateParentsFirst) {
    EXPECT_EQ(ClassList(Date(2024, 3, 31)), (Levels{{1, 1}, {2, 2}, {4, 1}, {5, 2}}));
    EXPECT_EQ(ClassList(Date(2024, 7, 1)), (Levels{{1, 1}, {2, 2}, {3, 2}, {4, 1}, {5, 2}}));
    EXPECT_EQ(ClassList(Date(2019, 12, 31)), (Levels{{6, 1}}));
    EXPECT_TRUE(ClassList(Date(2010, 1, 1)).empty());

    // The first row at that date is scheme 1. Its type's framework id, name and version number
    // come back on the same row.
    auto rs = CreateObject<c::ITreeViewInfo>(progid::kTreeViewInfo)->GetClassList(kAdmin, Date(2024, 3, 31));
    ASSERT_TRUE(rs);
    rs->MoveFirst();
    EXPECT_EQ(rs->Field("FClassName").ToString(), "集团合并");
    EXPECT_EQ(rs->Field("FRptFrameworkID").ToLong(), 1);
    EXPECT_EQ(rs->Field("FFrameworkName").ToString(), "股份公司合并");
    EXPECT_EQ(rs->Field("FVerNumber").ToLong(), 1);
}

TEST_P(CatalogTest, SchemesRoundTripThroughTheTreeAndTheClassList) {
    auto cat = catalog();
    // Parent 0 makes the new scheme first-level within type 1. The sub-scheme passes it as parent
    // and so gets level 2.
    const int32_t id = cat.CreateScheme(1, 0, "华北区域合并", "0103", Date(2023, 1, 1));
    const int32_t sub = cat.CreateScheme(1, id, "北京子方案", "010301", Date(2023, 1, 1));
    const int32_t company = cat.CreateCompany("北京华信投资有限公司", "C101");
    cat.AddCompanyToScheme(sub, company, 1, true);
    // The new pair sits after scheme 1's branch and before scheme 4, with the sub-scheme right
    // after its parent.
    EXPECT_EQ(ClassList(Date(2024, 3, 31)), (Levels{{1, 1}, {2, 2}, {id, 1}, {sub, 2}, {4, 1}, {5, 2}}));
    auto node = ByPath(kSchemes + "股份公司合并\\华北区域合并\\北京子方案");
    ASSERT_TRUE(node);
    // Scheme nodes carry the bare scheme id in FTag, unlike company nodes, whose FTag is a
    // compound key.
    EXPECT_EQ(node->Field("FType").ToLong(), 10002);
    EXPECT_EQ(node->Field("FTag").ToString(), std::to_string(sub));
    auto orgInfo = CreateObject<c::IOrgFrameWorkInfo>(progid::kOrgFrameWorkInfo);
    // The sub-scheme reports the framework of the type it was created in.
    EXPECT_EQ(orgInfo->GetFrameWorkID(kAdmin, sub), 1);

    cat.MoveScheme(sub, 1);  // below the group scheme
    EXPECT_FALSE(ByPath(kSchemes + "股份公司合并\\华北区域合并\\北京子方案"));
    auto moved = ByPath(kSchemes + "股份公司合并\\集团合并\\北京子方案\\北京华信投资有限公司");
    ASSERT_TRUE(moved);  // the company moved with its scheme
    // A company node's FTag joins the scheme id, the company id and the company number with pipes.
    // The scheme id is the sub-scheme's, so the branch moved whole.
    EXPECT_EQ(moved->Field("FTag").ToString(), "FClassID:" + std::to_string(sub) + "|FCompanyID:" +
                                                   std::to_string(company) + "|C101");
    EXPECT_THROW(cat.MoveScheme(sub, 4), runtime::Error);   // another scheme type
    EXPECT_THROW(cat.MoveScheme(1, sub), runtime::Error);   // below its own sub-scheme
    // Target 0 lifts the sub-scheme to the first level of its type, directly under the type
    // folder.
    cat.MoveScheme(sub, 0);
    EXPECT_TRUE(ByPath(kSchemes + "股份公司合并\\北京子方案"));

    cat.RenameScheme(id, "华北合并");
    EXPECT_TRUE(ByPath(kSchemes + "股份公司合并\\华北合并"));
    // The sub-scheme was moved out first, so deleting this scheme takes only its own node.
    // Afterwards its framework lookup throws rather than returning a value.
    cat.DeleteScheme(id);
    EXPECT_FALSE(ByPath(kSchemes + "股份公司合并\\华北合并"));
    EXPECT_THROW(orgInfo->GetFrameWorkID(kAdmin, id), runtime::Error);
    EXPECT_THROW(cat.DeleteSchemeType(1), runtime::Error);  // still has schemes
}

TEST_P(CatalogTest, SchemeTypesAndHoldingCompanies) {
    auto cat = catalog();
    // A new type shows directly under the schemes folder. With no schemes in it, it can be
    // deleted, unlike type 1.
    const int32_t type = cat.CreateSchemeType("海外合并", "03");
    EXPECT_TRUE(ByPath(kSchemes + "海外合并"));
    cat.RenameSchemeType(type, "境外合并");
    EXPECT_TRUE(ByPath(kSchemes + "境外合并"));
    cat.DeleteSchemeType(type);
    EXPECT_FALSE(ByPath(kSchemes + "境外合并"));

    auto companies = CreateObject<c::IOrgCompanyInfo>(progid::kOrgCompanyInfo);
    int32_t scheme = 1;
    EXPECT_EQ(companies->GetHoldCompany(kAdmin, scheme), 1);
    cat.AddCompanyToScheme(1, 4, 1, true);  // a new holding company replaces the old one
    EXPECT_EQ(companies->GetHoldCompany(kAdmin, scheme), 4);
    EXPECT_THROW(cat.AddCompanyToScheme(1, 4, 1, false), runtime::Error);  // already there
    EXPECT_THROW(cat.RemoveCompanyFromScheme(1, 4), runtime::Error);       // the holding company
    // Company 2 is a plain member, not the holder, so removing it is allowed and its node leaves
    // scheme 1's branch.
    cat.RemoveCompanyFromScheme(1, 2);
    EXPECT_FALSE(ByPath(kSchemes + "股份公司合并\\集团合并\\上海华信实业有限公司"));
    int32_t missing = 99;
    // An unknown scheme id throws rather than returning a sentinel company.
    EXPECT_THROW(companies->GetHoldCompany(kAdmin, missing), runtime::Error);
}

TEST_P(CatalogTest, RateSystemsListEditAndDeleteWithRights) {
    auto info = CreateObject<c::IRateInfo>(progid::kRateInfo);
    auto list = info->GetListAll(kAdmin);
    ASSERT_TRUE(list);
    // Three rate systems are seeded. The count is checked again after the create and delete below.
    EXPECT_EQ(list->RecordCount(), 3);
    ASSERT_TRUE(list->Find("FName='中国人民银行外汇牌价'"));
    EXPECT_EQ(list->Field("FBaseCurrencyNumber").ToString(), "CNY");
    EXPECT_GT(list->Field("FPathID").ToLong(), 10000);

    auto cat = catalog();
    // The first field is the id: 0 when creating, where the assigned id is returned, and that id
    // when updating.
    const int32_t id = cat.CreateRateSystem({0, "欧元区汇率", "RS04", "欧元", "EUR", "间接标价法"});
    auto detail = info->GetDetailByID(kAdmin, id).As<runtime::ParamDictionary>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->Item("FName").ToString(), "欧元区汇率");
    // Name and number both change. The tree node is found under the new name and shows the new
    // number.
    cat.UpdateRateSystem({id, "欧盟汇率", "RS05", "欧元", "EUR", "直接标价法"});
    auto node = ByPath("Z/5合并报表\\系统管理\\汇率体系\\欧盟汇率");
    ASSERT_TRUE(node);
    EXPECT_EQ(node->Field("FNumber").ToString(), "RS05");

    auto update = CreateObject<c::IRateUpdate>(progid::kRateUpdate);
    try {
        // The auditor lacks the right. The error number says so, and the node below is still
        // present afterwards.
        update->Delete(kAuditor, id);
        FAIL() << "the auditor may not delete rate systems";
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.Number(), runtime::err::kNoRight);
    }
    EXPECT_TRUE(ByPath("Z/5合并报表\\系统管理\\汇率体系\\欧盟汇率"));
    EXPECT_TRUE(update->Delete(kClerk, id));
    EXPECT_FALSE(ByPath("Z/5合并报表\\系统管理\\汇率体系\\欧盟汇率"));
    EXPECT_EQ(info->GetListAll(kAdmin)->RecordCount(), 3);
    // Gone already: another console deleted it, and the message says so rather than naming an id.
    try {
        update->Delete(kAdmin, id);
        ADD_FAILURE() << "a rate system deleted twice";
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.Number(), services::kConcurrentChange);
        EXPECT_EQ(e.Description(), "该汇率体系已被其他用户删除。");
    }
    EXPECT_THROW(update->Delete(kAdmin, 1), runtime::Error);  // used by a currency scheme
    // Once deleted, the detail lookup throws rather than returning an empty dictionary.
    EXPECT_THROW(info->GetDetailByID(kAdmin, id), runtime::Error);
}

TEST_P(CatalogTest, CurrencySchemesDetailAndDelete) {
    auto info = CreateObject<c::ISchemaInfo>(progid::kSchemaInfo);
    auto detail = info->GetDetailByID(kAdmin, 1).As<runtime::ParamDictionary>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->Item("FName").ToString(), "期末汇率折算法");
    EXPECT_EQ(detail->Item("FRateSystemName").ToString(), "中国人民银行外汇牌价");

    auto update = CreateObject<c::ISchemaUpdate>(progid::kSchemaUpdate);
    // Rights are checked before anything is deleted: the clerk is refused here, although the
    // admin's delete of the same arguments succeeds below.
    EXPECT_THROW(update->Delete(kClerk, 1, 2), runtime::Error);  // no right 10 to delete
    EXPECT_FALSE(update->Delete(kAdmin, 2, 2));                  // another kind
    EXPECT_TRUE(update->Delete(kAdmin, 1, 2));
    try {
        update->Delete(kAdmin, 1, 2);
        ADD_FAILURE() << "a currency translation scheme deleted twice";
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.Number(), services::kConcurrentChange);
        EXPECT_EQ(e.Description(), "该外币折算方案已被其他用户删除。");
    }
    EXPECT_FALSE(ByPath("Z/5合并报表\\系统管理\\外币折算方案\\时态法"));
    EXPECT_TRUE(ByPath("Z/5合并报表\\系统管理\\外币折算方案\\现行汇率法"));
    EXPECT_TRUE(catalog().DeleteRateSystem(2));  // no longer in use
}

}  // namespace
