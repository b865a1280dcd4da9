// The viewers' members that create, change, delete and move objects, through their dialogs as a
// person answers them, on the real services: what OK stores and where the tree then shows it,
// that Cancel stores nothing, awkward names, the refusals, and a write that fails half way.
#include <functional>
#include <optional>

#include "runtime/text.h"

#include "quenta/contracts/data_services.h"
#include "quenta/contracts/tree_services.h"
#include "quenta/contracts/viewers.h"
#include "viewers_edit_support.h"

namespace {

namespace c = quenta::contracts;
namespace progid = quenta::contracts::progid;
using platform::controls::kCompanyForm;
using platform::controls::kCurrencySchemeForm;
using platform::controls::kRateSystemForm;
using platform::controls::kSchemeForm;
using platform::controls::kSchemeTypeForm;
using services_test::ServicesTest;
using viewers_test::ByPath;
using viewers_test::Fields;
using viewers_test::kCurrencySchemes;
using viewers_test::kRates;
using viewers_test::kSchemes;

// Each call asks the runtime for an object by its prog id, and no test keeps one across calls.
// Every check therefore reads its result back from the tables, the tree-info service or the
// catalogue rather than from the viewer object.
std::shared_ptr<c::IViewOrg> Org() { return runtime::CreateObject<c::IViewOrg>(progid::kViewOrg); }
std::shared_ptr<c::IViewMain> Main() { return runtime::CreateObject<c::IViewMain>(progid::kViewMain); }

// Asks the rate-info service for the detail of the rate system with that id, as the admin user.
// EditRate in mode 1 takes this detail as the object to edit.
runtime::Variant RateDetail(double id) {
    return runtime::CreateObject<c::IRateInfo>(progid::kRateInfo)->GetDetailByID(ServicesTest::kAdmin, id);
}
// Asks the schema-info service for the detail of a currency translation scheme, as the admin user.
// EditCurrencySchema in mode 1 edits it, and the remark test also reads FRemark from it.
runtime::Variant SchemaDetail(double id) {
    return runtime::CreateObject<c::ISchemaInfo>(progid::kSchemaInfo)->GetDetailByID(ServicesTest::kAdmin, id);
}

// The parent folder or scheme of a full path.
std::string ParentOf(const std::string& path) { return path.substr(0, path.rfind('\\')); }

// What the tree shows at a path: its parent's path, type and number.
void ExpectRecord(const std::string& path, int type, const std::string& number) {
    // Looks the path up in a fresh copy of the system tree, so the record must carry the full path
    // exactly as typed, blanks and all.
    auto node = ByPath(path);
    ASSERT_TRUE(node) << "the tree shows nothing at " << path;
    // ParentOf cuts at the last backslash, so "…\\合并方案\\海外合并" is checked against "…\\合并方案". The
    // parent must exist too, because its FPathID is what ties the node to it.
    auto parent = ByPath(ParentOf(path));
    ASSERT_TRUE(parent) << ParentOf(path);
    // The parent's FPathID must match this node's FParentID. A record with the right name and path
    // text but hung under another node would fail here.
    EXPECT_EQ(node->Field("FParentID").ToLong(), parent->Field("FPathID").ToLong()) << path;
    EXPECT_EQ(node->Field("FName").ToString(), path.substr(path.rfind('\\') + 1));
    EXPECT_EQ(node->Field("FType").ToLong(), type) << path;
    EXPECT_EQ(node->Field("FNumber").ToString(), number) << path;
}

// Adds nothing to ViewersEditTest: the headless toolkit, the scripted framework, the viewer log,
// db_ and the registered viewers all come from that fixture.
class ViewerDialogs : public viewers_test::ViewersEditTest {};
QUENTA_SERVICES_SUITE(ViewerDialogs);

// One viewer member driven through its dialog. form is the modal the call opens and fields are
// what the person types. call returns the member's result. opened lists the texts some fields must
// show when the dialog opens. changes is the exact Changes string after OK. path, type and number
// describe the tree record afterwards.
struct RoundTrip {
    const char* what;
    const char* form;
    Fields fields;
    std::function<bool()> call;
    std::map<std::string, std::string> opened;  // fields the dialog showed filled in
    std::string changes;                        // rows added and removed by OK
    std::string path;                           // where the tree shows the object afterwards
    // The FType the tree record must carry. Rows creating the same kind of object share a value,
    // for example 10001 for each scheme type and 10002 for each scheme.
    int type;
    std::string number;
};

// The rows run in this order on one database, and later rows depend on earlier ones.
// "EditCurrencySchema 1" expects its scheme's rate system to read "集团内部汇率2025", the name the
// "EditRate 1" row gave rate system 2. Each row also runs twice, first cancelled and then
// confirmed.
std::vector<RoundTrip> RoundTrips() {
    return {
        {"CreateFrame: a scheme type below the scheme folder", kSchemeTypeForm,
         {{"Name", "海外合并"}, {"Number", "03"}}, [] { return Org()->CreateFrame(); }, {{"Name", ""}},
         "scheme_types+1 tree_nodes+1", kSchemes + "\\海外合并", 10001, "03"},
        {"CreateClass: a first-level scheme of its type", kSchemeForm,
         {{"Name", "事业部新方案"}, {"Number", "0202"}, {"ValidFrom", "2024-01-01"}},
         [] { return Org()->CreateClass(2); }, {{"Frame", "事业部合并"}, {"Parent", "（无，一级方案）"}},
         "schemes+1 tree_nodes+1", kSchemes + "\\事业部合并\\事业部新方案", 10002, "0202"},
        {"CreateClass: a sub-scheme below the scheme given", kSchemeForm,
         {{"Name", "深圳子方案"}, {"Number", "01010201"}}, [] { return Org()->CreateClass(1, 3); },
         {{"Frame", "股份公司合并"}, {"Parent", "华南区域合并"}}, "schemes+1 tree_nodes+1",
         kSchemes + "\\股份公司合并\\集团合并\\华南区域合并\\深圳子方案", 10002, "01010201"},
        {"AddCompanyToClass: a new company", kCompanyForm, {{"Name", "佛山华信有限公司"}, {"Number", "C008"}},
         [] {
             // An out parameter: it starts at 0 and the member sets it to the type of scheme 3,
             // expected to be 1.
             int32_t type = 0;
             const bool stored = Org()->AddCompanyToClass(3, type);
             EXPECT_EQ(type, 1);  // the scheme's type comes back
             return stored;
         },
         {{"Class", "华南区域合并"}, {"Company", "（新公司）"}}, "companies+1 scheme_companies+1 tree_nodes+1",
         kSchemes + "\\股份公司合并\\集团合并\\华南区域合并\\佛山华信有限公司", 10003, "C008"},
        {"AddCompanyToClass kind 2: an existing company of the second kind", kCompanyForm,
         {{"Company", "江苏华信科技有限公司"}},
         [] {
             // Here type goes in as 2 and a third argument of 2 selects the second kind. The
             // person picks an existing company by name, so only the membership and its tree
             // record are added.
             int32_t type = 2;
             return Org()->AddCompanyToClass(4, type, int16_t{2});
         },
         {{"Class", "制造事业部合并"}}, "scheme_companies+1 tree_nodes+1",
         kSchemes + "\\事业部合并\\制造事业部合并\\江苏华信科技有限公司", 10004, "C003"},
        {"UpdateClass: renamed, its company follows", kSchemeForm, {{"Name", "装备制造方案"}},
         [] { return Org()->UpdateClass(5); }, {{"Name", "装备制造子方案"}, {"Number", "020101"}, {"Frame", "事业部合并"}},
         "schemes+1-1 tree_nodes+2-2", kSchemes + "\\事业部合并\\制造事业部合并\\装备制造方案", 10002, "020101"},
        {"UpdateFrame: renamed and renumbered, the paths below follow", kSchemeTypeForm,
         {{"Name", "事业部合并（新）"}, {"Number", "020"}}, [] { return Org()->UpdateFrame(2); },
         {{"Name", "事业部合并"}, {"Number", "02"}}, "scheme_types+1-1 tree_nodes+8-8", kSchemes + "\\事业部合并（新）",
         10001, "020"},
        {"UpdateCompany: renamed in every scheme that holds it", kCompanyForm,
         {{"Name", "上海华信实业股份有限公司"}, {"Number", "C002-A"}},
         [] {
             // The tag names scheme 2, company 2 and its number C002. Renumbering to C002-A must
             // show in that scheme's tree record, as the row's number checks.
             int32_t key = 0;
             return Org()->UpdateCompany("FClassID:2|FCompanyID:2|C002", key, 1);
         },
         {{"Name", "上海华信实业有限公司"}, {"Number", "C002"}, {"Class", "华东区域合并"}}, "companies+1-1 tree_nodes+2-2",
         kSchemes + "\\股份公司合并\\集团合并\\上海华信实业股份有限公司", 10003, "C002-A"},
        {"EditRate 0: a new rate system", kRateSystemForm,
         {{"Name", "欧元汇率"}, {"Number", "RS04"}, {"BaseCurrencyName", "欧元"}, {"BaseCurrencyNumber", "EUR"}},
         [] { return Main()->EditRate(nullptr, 0); }, {{"Name", ""}}, "rate_systems+1 tree_nodes+1",
         kRates + "\\欧元汇率", 115, "RS04"},
        {"EditRate 1: the rate system the detail describes", kRateSystemForm,
         {{"Name", "集团内部汇率2025"}, {"BaseCurrencyNumber", "RMB"}},
         [] {
             // The detail is fetched anew for each run, so the cancelled run and the confirmed run
             // both start from the stored values.
             runtime::Variant detail = RateDetail(2);
             return Main()->EditRate(nullptr, 1, detail);
         },
         {{"Name", "集团内部汇率"}, {"Number", "RS02"}, {"BaseCurrencyName", "人民币"}, {"BaseCurrencyNumber", "CNY"}},
         "rate_systems+1-1 tree_nodes+1-1", kRates + "\\集团内部汇率2025", 115, "RS02"},
        {"EditCurrencySchema 0: a new scheme with its rate system", kCurrencySchemeForm,
         {{"Name", "平均汇率法"}, {"Number", "CS04"}, {"RateSystem", "香港子公司汇率"}, {"Remark", "损益按平均汇率"}},
         [] {
             // An empty dictionary for a new scheme. On OK the member writes the stored scheme's
             // FID into it, and in this run that is 4.
             runtime::Variant detail = runtime::ParamDictionary::Create();
             const bool stored = Main()->EditCurrencySchema(0, detail);
             // Checked only when stored: the cancelled run returns false and leaves the dictionary
             // without an FID.
             if (stored) {
                 EXPECT_EQ(detail.As<runtime::ParamDictionary>()->Item("FID").ToLong(), 4);
             }
             return stored;
         },
         {{"Name", ""}, {"RateSystem", "（无）"}}, "currency_schemes+1 tree_nodes+1", kCurrencySchemes + "\\平均汇率法",
         170, "CS04"},
        {"EditCurrencySchema 1: another rate system", kCurrencySchemeForm, {{"RateSystem", "中国人民银行外汇牌价"}},
         [] {
             // Scheme 2 is "时态法". Its rate system is expected under the name the EditRate row gave
             // it earlier in this loop, and only the rate system changes, so the changes string
             // lists currency_schemes only.
             runtime::Variant detail = SchemaDetail(2);
             return Main()->EditCurrencySchema(1, detail);
         },
         {{"Name", "时态法"}, {"Number", "CS02"}, {"RateSystem", "集团内部汇率2025"}, {"Remark", ""}},  // renamed above
         "currency_schemes+1-1", kCurrencySchemes + "\\时态法", 170, "CS02"},
    };
}

// Per row, Cancel must store nothing and OK must store exactly the expected rows. Since both runs
// answer the same dialog, what the cancelled dialog showed is what the confirmed one opens with.
TEST_P(ViewerDialogs, OkStoresExactlyTheObjectWhereTheTreeShowsItAndCancelStoresNothing) {
    for (const auto& k : RoundTrips()) {
        SCOPED_TRACE(k.what);
        // Taken once per row, so the OK run's Changes covers only that row's write: the cancelled
        // run before it is checked to have changed nothing.
        const auto start = Tables();
        // Queued before the call: the member opens the modal inside call(), and the queued answer
        // is what fills it in and presses the button.
        auto cancelled = Answer(k.form, k.fields, false);
        EXPECT_FALSE(k.call());
        EXPECT_TRUE(cancelled->shown);
        EXPECT_EQ(viewers_test::Changes(start, Tables()), "");

        auto seen = Answer(k.form, k.fields, true);
        EXPECT_TRUE(k.call());
        ASSERT_TRUE(seen->shown);
        EXPECT_TRUE(seen->looksLikeADialog);
        EXPECT_FALSE(seen->refused) << seen->message;
        // Only the stems listed in the row are compared. A stem the dialog lacks reads as ""
        // through operator[], so expecting "" also passes for an absent field.
        for (const auto& [stem, text] : k.opened) EXPECT_EQ(seen->opened[stem], text) << stem;
        // An update shows as one row removed and one added. For example, "tree_nodes+8-8" for
        // UpdateFrame means eight tree records changed because every path below the renamed type
        // follows it.
        EXPECT_EQ(viewers_test::Changes(start, Tables()), k.changes);
        ExpectRecord(k.path, k.type, k.number);
    }
    // No row, cancelled or confirmed, may have raised a framework message.
    EXPECT_TRUE(framework->Messages().empty());
}

TEST_P(ViewerDialogs, RenamedCompanyKeepsItsTagsInStepInEveryScheme) {
    // Only the number changes, so both paths stay and only the tags must follow.
    Answer(kCompanyForm, {{"Number", "C002-A"}});
    int32_t key = 0;
    // The change is made through scheme 1's tag. Scheme 2's record must carry the new number as
    // well, with each tag keeping its own FClassID.
    ASSERT_TRUE(Org()->UpdateCompany("FClassID:1|FCompanyID:2|C002", key, 1));
    const std::pair<const char*, std::string> records[] = {
        {"1", kSchemes + "\\股份公司合并\\集团合并\\上海华信实业有限公司"},
        {"2", kSchemes + "\\股份公司合并\\集团合并\\华东区域合并\\上海华信实业有限公司"}};
    for (const auto& [scheme, path] : records) {
        auto node = ByPath(path);
        ASSERT_TRUE(node) << path;
        EXPECT_EQ(node->Field("FTag").ToString(), std::string("FClassID:") + scheme + "|FCompanyID:2|C002-A");
    }
}

TEST_P(ViewerDialogs, OkWithNothingChangedStoresNothingAndReportsNoChange) {
    // The dialogs are confirmed with no field touched. Both members must return false and leave
    // every table as it was.
    const auto start = Tables();
    Answer(kSchemeTypeForm, {});
    EXPECT_FALSE(Org()->UpdateFrame(1));
    Answer(kRateSystemForm, {});
    runtime::Variant detail = RateDetail(1);
    EXPECT_FALSE(Main()->EditRate(nullptr, 1, detail));
    EXPECT_EQ(viewers_test::Changes(start, Tables()), "");
}

// Created, renamed and deleted through the viewers: the tree and the tables hold each name
// exactly as typed, and the refused ones store nothing while the dialog says why.
TEST_P(ViewerDialogs, AwkwardNamesRoundTripExactly) {
    // Alternates 'a' (even i) and "名" (odd i): 128 one-byte and 127 three-byte characters, 509
    // bytes in UTF-8, 255 characters.
    std::string chars255;
    for (int i = 0; i < 255; ++i) chars255 += i % 2 ? "名" : "a";
    const std::vector<std::string> names = {
        "O'Brien's 合并",     "100% 控股",      "星*号",       "[方括号]",    "下_划线",
        "#井号",              "\"双引号\"",     chars255,      "集团🚀合并👨‍👩‍👧", "شركة القابضة",
        "华信 Holdings 有限公司", "  前后空格  ", " 前空格", "华信\xE2\x80\x8E(HK)",
    };
    const auto start = Tables();
    // Each name is created as a scheme type and as a company, then the type is renamed and deleted
    // and the company is removed from its scheme. Only the companies row survives each round.
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        const std::string renamed = name + "（改）";
        // The number is typed as the same text, so FNumber must also hold the name exactly.
        Answer(kSchemeTypeForm, {{"Name", name}, {"Number", name}});
        ASSERT_TRUE(Org()->CreateFrame());
        ExpectRecord(kSchemes + "\\" + name, 10001, name);
        int32_t id = 0;
        // The id is found by comparing stored names, so a name altered on the way in leaves id at
        // 0 and stops this round.
        for (const auto& t : catalog().ListSchemeTypes())
            if (t.name == name) id = t.id;
        ASSERT_NE(id, 0) << "scheme_types holds no such name";

        // a company of that name below a scheme: its tag and records too
        Answer(kCompanyForm, {{"Name", name}, {"Number", name}});
        int32_t type = 0;
        ASSERT_TRUE(Org()->AddCompanyToClass(4, type));
        const std::string companyPath = kSchemes + "\\事业部合并\\制造事业部合并\\" + name;
        ExpectRecord(companyPath, 10003, name);
        auto company = ByPath(companyPath);
        ASSERT_TRUE(company);
        const std::string tag = company->Field("FTag").ToString();
        // The company's number, typed as the name, is the tag's last field, so the tail from the
        // last occurrence of the name must be the name itself.
        EXPECT_EQ(tag.substr(tag.rfind(name)), name);

        Answer(kSchemeTypeForm, {{"Name", renamed}});
        ASSERT_TRUE(Org()->UpdateFrame(id));
        EXPECT_FALSE(ByPath(kSchemes + "\\" + name));
        // The rename moves the record to the new path but keeps the number typed at creation.
        ExpectRecord(kSchemes + "\\" + renamed, 10001, name);

        // Deleting the type succeeds here because the rounds add no scheme to it.
        ASSERT_TRUE(Org()->DeleteFrame(id));
        EXPECT_FALSE(ByPath(kSchemes + "\\" + renamed));
        // The id is the number after "FCompanyID:" (11 characters). For
        // "FClassID:4|FCompanyID:9|…", LeadingNumber reads 9 and stops at the bar.
        const double companyId = runtime::text::LeadingNumber(tag.substr(tag.find("FCompanyID:") + 11));
        // This removes the membership and its tree record, while the companies row stays, as the
        // final Changes requires.
        ASSERT_TRUE(Org()->RemoveCompanyFromClass(4, companyId));
        EXPECT_FALSE(ByPath(companyPath));
    }
    // only the companies stay, each named as typed
    const auto end = Tables();
    // 14 names, so "companies+14": every other table must be back to its start.
    EXPECT_EQ(viewers_test::Changes(start, end), "companies+" + std::to_string(names.size()));
    std::multiset<std::string> companyNames;
    for (const auto& co : catalog().ListCompanies()) companyNames.insert(co.name);
    for (const auto& name : names) EXPECT_EQ(companyNames.count(name), 1u) << name;
    EXPECT_TRUE(framework->Messages().empty());
}

TEST_P(ViewerDialogs, RefusedNamesStoreNothingAndTheDialogSaysWhy) {
    struct Case {
        const char* what;
        std::string name;
        const char* says;
    };
    // Each case is tried in six dialogs, sixty refusals in all. The expected text must appear in
    // the dialog's message, and some cases quote the code point they expect named.
    const std::vector<Case> cases = {
        {"the path separator", "华东\\华南", "路径分隔符"},
        {"empty", "", "不能为空"},
        {"blanks only", "   ", "不能为空"},
        {"ideographic blanks only", "\xE3\x80\x80\xE3\x80\x80", "不能为空"},
        {"a control character", "华东\x01合并", "名称不能含有控制字符（U+0001）"},
        {"DEL", "华东合并\x7F", "名称不能含有控制字符（U+007F）"},
        {"a C1 control", "\xC2\x9B华东合并", "名称不能含有控制字符（U+009B）"},
        {"a zero width space only", "\xE2\x80\x8B", "名称不能只有空格或不可见的字符"},
        {"a right-to-left override", "汇\xE2\x80\xAE率", "名称不能含有改变文字方向的字符（U+202E）"},
        {"a right-to-left isolate", "\xE2\x81\xA7汇率", "名称不能含有改变文字方向的字符（U+2067）"},
    };
    // each through a dialog that creates and one that renames
    struct Member {
        const char* form;
        std::function<bool()> call;
    };
    // Dialogs that create or rename. Each is asked for a Name only, so any refusal comes from the
    // name alone.
    const std::vector<Member> members = {
        {kSchemeTypeForm, [] { return Org()->CreateFrame(); }},
        {kSchemeForm, [] { return Org()->UpdateClass(2); }},
        {kCompanyForm, [] {
             int32_t type = 0;
             return Org()->AddCompanyToClass(2, type);
         }},
        {kRateSystemForm, [] {
             runtime::Variant detail = RateDetail(3);
             return Main()->EditRate(nullptr, 1, detail);
         }},
        {kCompanyForm, [] {
             int32_t key = 0;
             return Org()->UpdateCompany("FClassID:2|FCompanyID:2|C002", key, 1);
         }},
        {kCurrencySchemeForm, [] {
             runtime::Variant detail = runtime::ParamDictionary::Create();
             return Main()->EditCurrencySchema(0, detail);
         }},
    };
    const auto start = Tables();
    for (const auto& k : cases) {
        for (const auto& m : members) {
            SCOPED_TRACE(std::string(k.what) + " in " + m.form);
            // Counted before each try: a refusal must add exactly one framework message, and its
            // text must be the dialog's own.
            const std::size_t messages = framework->Messages().size();
            auto seen = Answer(m.form, {{"Name", k.name}});
            EXPECT_FALSE(m.call());
            EXPECT_TRUE(seen->refused);
            EXPECT_NE(seen->message.find(k.says), std::string::npos) << seen->message;
            // ASSERT, so back() is never read from a list that did not grow.
            ASSERT_EQ(framework->Messages().size(), messages + 1);
            EXPECT_EQ(framework->Messages().back(), seen->message);
        }
    }
    EXPECT_EQ(viewers_test::Changes(start, Tables()), "");
}

// Scheme 1 already has a holding company. Ticking Holding is refused both for a new company and
// for an existing one, and the message names the present holder.
TEST_P(ViewerDialogs, ASecondHoldingCompanyIsRefusedWithAClearMessage) {
    const auto start = Tables();
    struct Case {
        const char* what;
        Fields fields;
    };
    const std::vector<Case> cases = {
        {"a new company", {{"Name", "新控股公司"}, {"Holding", "1"}}},
        {"an existing company", {{"Company", "华信重工装备有限公司"}, {"Holding", "1"}}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        auto seen = Answer(kCompanyForm, k.fields);
        int32_t type = 0;
        EXPECT_FALSE(Org()->AddCompanyToClass(1, type));
        EXPECT_TRUE(seen->refused);
        EXPECT_NE(seen->message.find("已有控股公司“中国华信控股集团有限公司”"), std::string::npos) << seen->message;
    }
    EXPECT_EQ(viewers_test::Changes(start, Tables()), "");
    // One framework message per refusal, the same count as the cases.
    EXPECT_EQ(framework->Messages().size(), cases.size());

    // Without the box ticked the same company goes in as an ordinary one.
    Answer(kCompanyForm, {{"Company", "华信重工装备有限公司"}});
    int32_t type = 0;
    EXPECT_TRUE(Org()->AddCompanyToClass(1, type));
    int32_t scheme = 1;
    // The existing holder, id 1, is still scheme 1's holding company after the ordinary addition.
    EXPECT_EQ(runtime::CreateObject<c::IOrgCompanyInfo>(progid::kOrgCompanyInfo)->GetHoldCompany(kAdmin, scheme), 1);
}

// The name of an existing company is refused for a new one, and the message points to the
// existing-company choice. Nothing is stored.
TEST_P(ViewerDialogs, ANewCompanyMayNotTakeTheNameOfAnExistingOne) {
    const auto start = Tables();
    auto seen = Answer(kCompanyForm, {{"Name", "华信重工装备有限公司"}});
    int32_t type = 0;
    EXPECT_FALSE(Org()->AddCompanyToClass(1, type));
    EXPECT_NE(seen->message.find("请在“已有公司”中选择它"), std::string::npos) << seen->message;
    EXPECT_EQ(viewers_test::Changes(start, Tables()), "");
}

// Names that differ from a sibling's by blanks around them only look the same in the tree: they
// are taken, in every dialog that names an object. The refusal names the sibling as stored.
TEST_P(ViewerDialogs, ASiblingNameWithBlanksAroundItIsTaken) {
    // The byte sequence this test calls an ideographic blank. It is added before or after existing
    // sibling names in the cases below.
    const std::string ideographic = "\xE3\x80\x80";
    struct Case {
        const char* what;
        const char* form;
        std::string name;
        std::function<bool()> call;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"a new scheme type", kSchemeTypeForm, "股份公司合并 ", [] { return Org()->CreateFrame(); },
         "已有名为“股份公司合并”的对象"},
        {"a renamed scheme type", kSchemeTypeForm, "股份公司合并" + ideographic, [] { return Org()->UpdateFrame(2); },
         "已有名为“股份公司合并”的对象"},
        {"a new scheme beside its sibling", kSchemeForm, ideographic + "华东区域合并",
         [] { return Org()->CreateClass(1, 1); }, "已有名为“华东区域合并”的对象"},
        {"a renamed scheme", kSchemeForm, "华东区域合并" + ideographic, [] { return Org()->UpdateClass(3); },
         "已有名为“华东区域合并”的对象"},
        {"a new company", kCompanyForm, " 华信重工装备有限公司 ",
         [] {
             int32_t type = 0;
             return Org()->AddCompanyToClass(1, type);
         },
         "已有名为“华信重工装备有限公司”的公司"},
        {"a new rate system", kRateSystemForm, "集团内部汇率 ", [] { return Main()->EditRate(nullptr, 0); },
         "已有名为“集团内部汇率”的对象"},
        {"a new currency translation scheme", kCurrencySchemeForm, " 时态法",
         [] {
             runtime::Variant detail = runtime::ParamDictionary::Create();
             return Main()->EditCurrencySchema(0, detail);
         },
         "已有名为“时态法”的对象"},
    };
    const auto start = Tables();
    // Every case must be refused, and the message quotes the sibling's stored name without the
    // added blanks.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        auto seen = Answer(k.form, {{"Name", k.name}});
        EXPECT_FALSE(k.call());
        EXPECT_TRUE(seen->refused);
        EXPECT_NE(seen->message.find(k.says), std::string::npos) << seen->message;
    }
    EXPECT_EQ(viewers_test::Changes(start, Tables()), "");

    // A name free once trimmed is stored as typed, blanks included.
    Answer(kSchemeTypeForm, {{"Name", " 海外合并 "}});
    ASSERT_TRUE(Org()->CreateFrame());
    ExpectRecord(kSchemes + "\\ 海外合并 ", 10001, "");
}

// A currency translation scheme has one remark: what the properties store is what its edit
// dialog opens with and what the list shows, and the dialog's OK stores it there too. The
// scheme's own row once kept a second copy that the dialog wrote over the tree record's.
TEST_P(ViewerDialogs, ACurrencySchemeHasOneRemark) {
    const std::string path = kCurrencySchemes + "\\时态法";
    // A missing record gives "(no record)", so the comparison fails readably instead of
    // dereferencing null.
    auto remarkShown = [&] {
        auto node = ByPath(path);
        return node ? node->Field("FRemark").ToString() : std::string("(no record)");
    };
    auto node = ByPath(path);
    ASSERT_TRUE(node);
    const int32_t pathId = node->Field("FPathID").ToLong();
    auto values = runtime::ParamDictionary::Create();
    values->Item("FRemark", "按时态法折算");
    // The remark is written through the tree update service on the scheme's tree record, not
    // through the dialog.
    runtime::CreateObject<c::ITreeViewUpdate>(progid::kTreeViewUpdate)->Update(kAdmin, pathId, values);
    ASSERT_EQ(remarkShown(), "按时态法折算");

    runtime::Variant detail = SchemaDetail(2);
    // The detail must already read that remark, because the dialog opens with what the detail
    // holds.
    EXPECT_EQ(detail.As<runtime::ParamDictionary>()->Item("FRemark").ToString(), "按时态法折算");
    auto seen = Answer(kCurrencySchemeForm, {{"RateSystem", "中国人民银行外汇牌价"}});
    // Only the rate system changes, and the remark the dialog opened with must survive the OK.
    EXPECT_TRUE(Main()->EditCurrencySchema(1, detail));
    EXPECT_EQ(seen->opened["Remark"], "按时态法折算");
    EXPECT_EQ(remarkShown(), "按时态法折算");  // a change of rate system keeps it

    // Fetched again, so the second dialog opens from the values the first OK stored.
    detail = SchemaDetail(2);
    Answer(kCurrencySchemeForm, {{"Remark", "期末按时态法"}});
    EXPECT_TRUE(Main()->EditCurrencySchema(1, detail));
    EXPECT_EQ(remarkShown(), "期末按时态法");
    EXPECT_EQ(SchemaDetail(2).As<runtime::ParamDictionary>()->Item("FRemark").ToString(), "期末按时态法");
    // The catalogue's row for scheme 2 must agree with the tree record and the detail.
    for (const auto& cs : catalog().ListCurrencySchemes()) {
        if (cs.id == 2) {
            EXPECT_EQ(cs.remark, "期末按时态法");
        }
    }
}

// Members without a dialog: what the catalogue refuses comes back as an error and changes nothing.
TEST_P(ViewerDialogs, RefusedMovesDeletesAndTagsRaiseClearErrorsAndChangeNothing) {
    // Without FNewParentID the scheme moves to the first level of its type, as the successful
    // moves below show.
    auto move = [](double scheme, std::optional<double> parent) {
        auto dict = runtime::ParamDictionary::Create();
        dict->Item("FClassID", scheme);
        if (parent) dict->Item("FNewParentID", *parent);
        return Org()->MoveClass(dict);
    };
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* says;
    };
    // Each call must throw runtime::Error whose description holds the text given. A call that
    // returns normally is counted as a failure whatever it returns.
    const std::vector<Case> cases = {
        {"move across scheme types", [&] { move(2, 4.0); }, "跨方案类型"},
        {"move onto itself", [&] { move(2, 2.0); }, "它自己"},
        {"move below its own sub-scheme", [&] { move(1, 2.0); }, "下级方案"},
        {"move a scheme that is not there", [&] { move(99, std::nullopt); }, "不存在"},
        {"delete a scheme type that has schemes", [] { Org()->DeleteFrame(1); }, "还有合并方案"},
        // the question before it names the one scheme: its sub-schemes must not go unasked
        {"delete a scheme that has sub-schemes", [] { Org()->DeleteClass(1); },
         "合并方案“集团合并”下还有子方案“华东区域合并”、“华南区域合并”，不能删除。"},
        {"delete a scheme with one sub-scheme", [] { Org()->DeleteClass(4); }, "下还有子方案“装备制造子方案”，"},
        {"remove the holding company", [] { Org()->RemoveCompanyFromClass(1, 1); }, "控股公司"},
        {"a company tag without its second field",
         [] {
             int32_t key = 0;
             Org()->UpdateCompany("FClassID:1", key, 1);
         },
         "缺少第二段"},
        {"a company tag whose second field is empty",
         [] {
             int32_t key = 0;
             Org()->UpdateCompany("FClassID:1||C001", key, 1);
         },
         "缺少第二段"},
        {"a sub-scheme whose parent is of another type", [] { Org()->CreateClass(1, 4); }, "不属于"},
    };
    const auto start = Tables();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // Only runtime::Error is caught. Any other exception leaves the test instead of being
        // matched.
        try {
            k.call();
            ADD_FAILURE() << "no error";
        } catch (const runtime::Error& e) {
            EXPECT_NE(e.Description().find(k.says), std::string::npos) << e.Description();
        }
    }
    EXPECT_EQ(viewers_test::Changes(start, Tables()), "");
    // None of these members opened a dialog, so the viewer log shows nothing.
    EXPECT_TRUE(log->shown.empty());  // no dialog for any of them
}

TEST_P(ViewerDialogs, MovesDeletesAndRemovalsAreStored) {
    auto move = [](double scheme, std::optional<double> parent) {
        auto dict = runtime::ParamDictionary::Create();
        dict->Item("FClassID", scheme);
        if (parent) dict->Item("FNewParentID", *parent);
        return Org()->MoveClass(dict);
    };
    // Scheme 3 goes below scheme 2 and then back to the first level. Its number 010102 is kept
    // through both moves.
    EXPECT_TRUE(move(3, 2.0));  // 华南 below 华东
    ExpectRecord(kSchemes + "\\股份公司合并\\集团合并\\华东区域合并\\华南区域合并", 10002, "010102");
    EXPECT_TRUE(move(3, std::nullopt));  // a first-level scheme of its type
    ExpectRecord(kSchemes + "\\股份公司合并\\华南区域合并", 10002, "010102");
    const auto settled = Tables();
    // Moving to where it already is returns false and writes nothing.
    EXPECT_FALSE(move(3, std::nullopt));  // already there
    EXPECT_EQ(viewers_test::Changes(settled, Tables()), "");

    // The order matters. Scheme 5 must go before scheme 4, since a scheme with sub-schemes is
    // refused. Type 2 can only go once its schemes are gone, since a type with schemes is refused.
    EXPECT_TRUE(Org()->RemoveCompanyFromClass(3, 5));
    EXPECT_FALSE(ByPath(kSchemes + "\\股份公司合并\\华南区域合并\\深圳华信电子合营公司"));
    EXPECT_TRUE(Org()->DeleteClass(5));
    EXPECT_FALSE(ByPath(kSchemes + "\\事业部合并\\制造事业部合并\\装备制造子方案"));
    EXPECT_TRUE(Org()->DeleteClass(4));
    EXPECT_TRUE(Org()->DeleteFrame(2));  // no schemes left in it
    EXPECT_FALSE(ByPath(kSchemes + "\\事业部合并"));
}

// A write of several steps that fails after its first step leaves every table as it was: the
// dialog shows why and stays open, and the user cancels.
TEST_P(ViewerDialogs, AWriteThatFailsHalfWayLeavesTheDatabaseAsItWas) {
    // The triggers are created on the same connection the services use, so their writes meet them.
    auto& d = db_->impl();
    // Chooses the trigger syntax: PostgreSQL needs a trigger function first, while SQLite raises
    // inside the trigger body.
    const bool pg = GetParam() == services_test::Backend::Postgres;
    // The fault: a trigger that raises on the table the write reaches second.
    auto inject = [&](const std::string& event) {
        if (pg) {
            services::sql::Exec(d, QStringLiteral("CREATE OR REPLACE FUNCTION injected_fault() RETURNS trigger "
                                                  "LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'injected fault'; END $$"));
            services::sql::Exec(d, QString::fromStdString("CREATE TRIGGER injected_fault " + event +
                                                          " FOR EACH ROW EXECUTE FUNCTION injected_fault()"));
        } else {
            services::sql::Exec(d, QString::fromStdString("CREATE TRIGGER injected_fault " + event +
                                                          " BEGIN SELECT RAISE(ABORT, 'injected fault'); END"));
        }
    };
    // PostgreSQL drops a trigger by name on its table. SQLite trigger names are database-wide, so
    // the name alone suffices.
    auto clear = [&](const std::string& table) {
        services::sql::Exec(d, QString::fromStdString(pg ? "DROP TRIGGER injected_fault ON " + table
                                                          : std::string("DROP TRIGGER injected_fault")));
    };
    struct Case {
        const char* what;
        // Empty for the case that needs no trigger: its name clash makes the second step fail by
        // itself.
        const char* table;  // with the fault; empty: the data itself make the second step fail
        const char* event;
        const char* form;
        Fields fields;
        std::function<bool()> call;
        const char* says;
    };
    // Each case's first step succeeds before the error. Afterwards every table must match the
    // start, so the first step must not have stayed stored.
    const std::vector<Case> cases = {
        {"a new company, then its membership", "scheme_companies", "BEFORE INSERT ON scheme_companies", kCompanyForm,
         {{"Name", "半途公司"}},
         [] {
             int32_t type = 0;
             return Org()->AddCompanyToClass(1, type);
         },
         "injected fault"},
        {"a new company whose name a sub-scheme of the scheme has", "", "", kCompanyForm, {{"Name", "华东区域合并"}},
         [] {
             int32_t type = 0;
             return Org()->AddCompanyToClass(1, type);
         },
         "已有名为“华东区域合并”"},
        {"a scheme type renamed, then renumbered", "scheme_types", "BEFORE UPDATE OF fnumber ON scheme_types",
         kSchemeTypeForm, {{"Name", "股份公司合并2"}, {"Number", "09"}}, [] { return Org()->UpdateFrame(1); },
         "injected fault"},
        {"a company renamed in each of its schemes, then in its own row", "companies", "BEFORE UPDATE ON companies",
         kCompanyForm, {{"Name", "上海华信"}},
         [] {
             int32_t key = 0;
             return Org()->UpdateCompany("FClassID:1|FCompanyID:2|C002", key, 1);
         },
         "injected fault"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const auto start = Tables();
        // Created before the dialog and dropped right after the call. No trigger stays for the
        // next case or for the final write.
        if (*k.table) inject(k.event);
        auto seen = Answer(k.form, k.fields);
        const bool stored = k.call();
        if (*k.table) clear(k.table);
        EXPECT_FALSE(stored);
        EXPECT_TRUE(seen->refused);
        EXPECT_NE(seen->message.find(k.says), std::string::npos) << seen->message;
        // The first step must have been undone as well: no table differs from the start.
        EXPECT_EQ(viewers_test::Changes(start, Tables()), "");
    }
    // the same writes go through once nothing is in the way
    Answer(kSchemeTypeForm, {{"Name", "股份公司合并2"}, {"Number", "09"}});
    // The same fields as the third case, now stored with no trigger in the way.
    EXPECT_TRUE(Org()->UpdateFrame(1));
    ExpectRecord(kSchemes + "\\股份公司合并2", 10001, "09");
}

}  // namespace
