// Two users edit one object from dialogs opened before either pressed OK. The first edit is
// stored through its own connection; the second stores only what its user changed, over it:
// the same field changed by both refuses the second edit whole (nothing of it stored), other
// fields changed by each both stay, and an object deleted meanwhile refuses it naming the
// object as its user saw it. Fault pinned: the second OK wrote every field it had read,
// silently undoing the first user's change.
#include <QSqlQuery>

#include <functional>
#include <map>

#include "factories.h"
#include "quenta/contracts/prog_ids.h"
#include "quenta/contracts/tree_services.h"
#include "services_fixture.h"

namespace services_test {
namespace {

namespace c = quenta::contracts;
using Fields = std::map<std::string, std::string>;  // by the caption the dialog shows

// Tells the two users apart, so a field both users change gets a different value from each and the
// tests can tell whose value was stored.
enum class Who { Other, User };

// One kind of object as its dialog edits it.
struct Kind {
    // Only used to label failures through SCOPED_TRACE.
    const char* name;
    // Order matters: the tests pair caption i with caption (i + 1) modulo the count, so every
    // field is once changed alone and once next to its neighbour.
    std::vector<std::string> captions;  // the fields its dialog edits
    // Creates a fresh object through the catalog and returns its id; the tests create one per
    // iteration.
    std::function<int32_t(services::Catalog&)> create;
    // Reads the stored object back as captions to text; the tests compare the whole map with what
    // they expect, so every caption in `captions` must appear here and no other.
    std::function<Fields(services::Catalog&, int32_t)> read;
    // Stores `edited` over `original` (what the dialog showed) through `db`.
    std::function<void(const services::DatabaseRef& db, int32_t id, const Fields& original, const Fields& edited)> update;
    // When empty (the company kind), the deletion test skips the kind and the other tests leave
    // its objects in place.
    std::function<void(services::Catalog&, int32_t)> remove;  // none: no user deletes it
    // A new value of a field, different for each user where the field can hold one.
    std::function<std::string(const std::string& caption, Who who, int32_t id)> value;
    // Set only for the properties kind, whose dialog edits no 名称 field.
    std::string fixedName;  // the name the dialog shows when it edits no name, else its "名称"

    // Gives the name the refusal message must quote: the 名称 the user was shown, or the fixed name
    // when there is none.
    std::string Shown(const Fields& shown) const { return fixedName.empty() ? shown.at("名称") : fixedName; }
};

// For caption "编码", Who::Other and id 7 this gives "他改编码7"; the two prefixes make the users'
// values differ, and the id makes them differ between objects.
std::string Text(const std::string& caption, Who who, int32_t id) {
    return (who == Who::Other ? "他改" : "我改") + caption + std::to_string(id);
}

// Linear search by id; a missing id records a failure and returns a value-initialized T, so the
// test goes on and fails on the compared fields instead of crashing.
template <class T>
T Find(const std::vector<T>& list, int32_t id) {
    for (const auto& entry : list)
        if (entry.id == id) return entry;
    ADD_FAILURE() << "no object " << id;
    return {};
}

// Builds a fresh list on each call; each entry maps the dialog's captions onto the matching
// catalog struct and update call, passing both the shown and the edited values.
std::vector<Kind> Kinds() {
    std::vector<Kind> kinds;
    // Update takes the struct as the dialog showed it and the struct as edited, both with the same
    // id.
    kinds.push_back({"scheme type", {"名称", "编码"},
                     [](services::Catalog& cat) { return cat.CreateSchemeType("编辑类型", "E01"); },
                     [](services::Catalog& cat, int32_t id) {
                         const auto t = Find(cat.ListSchemeTypes(), id);
                         return Fields{{"名称", t.name}, {"编码", t.number}};
                     },
                     [](const services::DatabaseRef& db, int32_t id, const Fields& o, const Fields& e) {
                         services::Catalog(db).UpdateSchemeType({id, o.at("名称"), o.at("编码")},
                                                                {id, e.at("名称"), e.at("编码")});
                     },
                     [](services::Catalog& cat, int32_t id) { cat.DeleteSchemeType(id); }, Text, ""});
    kinds.push_back({"scheme", {"名称", "编码"},
                     [](services::Catalog& cat) {
                         return cat.CreateScheme(1, 0, "编辑方案", "E02", runtime::Date(2024, 1, 1));
                     },
                     [](services::Catalog& cat, int32_t id) {
                         const auto s = Find(cat.ListSchemes(), id);
                         return Fields{{"名称", s.name}, {"编码", s.number}};
                     },
                     [](const services::DatabaseRef& db, int32_t id, const Fields& o, const Fields& e) {
                         // Only id, name and number are set, and alike in both structs, so those
                         // two fields are all the update can see changed.
                         services::SchemeInfo original, edited;
                         original.id = edited.id = id;
                         original.name = o.at("名称");
                         original.number = o.at("编码");
                         edited.name = e.at("名称");
                         edited.number = e.at("编码");
                         services::Catalog(db).UpdateScheme(original, edited);
                     },
                     [](services::Catalog& cat, int32_t id) { cat.DeleteScheme(id); }, Text, ""});
    // Company has no remove, so its objects pile up across iterations and tests.
    kinds.push_back({"company", {"名称", "编码"},
                     [](services::Catalog& cat) {
                         // The counter lives for the whole process, so every call in every test
                         // yields a new name such as "编辑公司3".
                         static int n = 0;  // company names are unique
                         const int32_t id = cat.CreateCompany("编辑公司" + std::to_string(++n), "E03");
                         // The company gets a record in schemes 1 and 4;
                         // CompanyRecordsFollowBothUsersChanges counts on exactly these two.
                         cat.AddCompanyToScheme(1, id, 1, false);
                         cat.AddCompanyToScheme(4, id, 2, false);
                         return id;
                     },
                     [](services::Catalog& cat, int32_t id) {
                         const auto co = Find(cat.ListCompanies(), id);
                         return Fields{{"名称", co.name}, {"编码", co.number}};
                     },
                     [](const services::DatabaseRef& db, int32_t id, const Fields& o, const Fields& e) {
                         services::Catalog(db).UpdateCompany({id, o.at("名称"), o.at("编码")},
                                                             {id, e.at("名称"), e.at("编码")});
                     },
                     nullptr, Text, ""});
    kinds.push_back({"rate system", {"名称", "编码", "本位币名称", "本位币编码"},
                     [](services::Catalog& cat) {
                         // The last field is not among the captions; the update rebuilds it with
                         // the same text on both sides so it never differs.
                         return cat.CreateRateSystem({0, "编辑汇率", "E04", "人民币", "CNY", "直接标价法"});
                     },
                     [](services::Catalog& cat, int32_t id) {
                         const auto r = Find(cat.ListRateSystems(), id);
                         return Fields{{"名称", r.name}, {"编码", r.number}, {"本位币名称", r.baseCurrencyName},
                                       {"本位币编码", r.baseCurrencyNumber}};
                     },
                     [](const services::DatabaseRef& db, int32_t id, const Fields& o, const Fields& e) {
                         auto rate = [id](const Fields& f) {
                             return services::RateSystem{id, f.at("名称"), f.at("编码"), f.at("本位币名称"),
                                                         f.at("本位币编码"), "直接标价法"};
                         };
                         services::Catalog(db).UpdateRateSystem(rate(o), rate(e));
                     },
                     [](services::Catalog& cat, int32_t id) { cat.DeleteRateSystem(id); }, Text, ""});
    // 汇率体系 holds a rate-system id as text: read writes it with to_string, update reads it back
    // with stoi, so its values must stay numbers.
    kinds.push_back({"currency translation scheme", {"名称", "编码", "汇率体系", "备注"},
                     [](services::Catalog& cat) { return cat.CreateCurrencyScheme({0, "编辑折算", "E05", "原备注", 1}); },
                     [](services::Catalog& cat, int32_t id) {
                         const auto s = Find(cat.ListCurrencySchemes(), id);
                         return Fields{{"名称", s.name}, {"编码", s.number}, {"汇率体系", std::to_string(s.rateSystemId)},
                                       {"备注", s.remark}};
                     },
                     [](const services::DatabaseRef& db, int32_t id, const Fields& o, const Fields& e) {
                         auto scheme = [id](const Fields& f) {
                             return services::CurrencyScheme{id, f.at("名称"), f.at("编码"), f.at("备注"),
                                                             std::stoi(f.at("汇率体系"))};
                         };
                         services::Catalog(db).UpdateCurrencyScheme(scheme(o), scheme(e));
                     },
                     [](services::Catalog& cat, int32_t id) { cat.DeleteCurrencyScheme(id); },
                     [](const std::string& caption, Who who, int32_t id) {
                         // Number values instead of Text, which stoi would reject; the users get
                         // "2" and "3", so changed by both they conflict.
                         if (caption == "汇率体系") return std::string(who == Who::Other ? "2" : "3");
                         return Text(caption, who, id);
                     },
                     ""});
    // The properties dialog, through the tree-update service with what the dialog showed.
    static const std::map<std::string, std::string> keys = {
        {"备注", "FRemark"}, {"只读", "FReadOnly"}, {"禁用", "FDeleted"}, {"隐藏", "FVisible"}};
    // The four captions are flags and a remark of a tree object, stored through the keys table
    // above.
    kinds.push_back({"properties", {"备注", "只读", "禁用", "隐藏"},
                     [](services::Catalog& cat) {
                         services::ObjectSpec s;
                         s.parentId = 180;
                         s.name = "编辑属性";
                         s.type = 10;
                         s.remark = "原备注";
                         return cat.AddObject(s);
                     },
                     [](services::Catalog&, int32_t id) {
                         // Reads the object by an FPathID filter; with no detail found it returns
                         // an empty map, which then fails the comparison.
                         auto detail = runtime::CreateObject<c::ITreeViewInfo>(c::progid::kTreeViewInfo)
                                           ->GetDetail(ServicesTest::kAdmin, "FPathID=" + std::to_string(id));
                         Fields out;
                         if (!detail) return out;
                         // Flags become "1" or "0" so Edited can flip them; the remark stays as
                         // text.
                         for (const auto& [caption, key] : keys)
                             out[caption] = key == "FRemark" ? detail->Item(key).ToString()
                                                             : std::string(detail->Item(key).ToBool() ? "1" : "0");
                         return out;
                     },
                     [](const services::DatabaseRef& db, int32_t id, const Fields& o, const Fields& e) {
                         // Each key gets its new value, and "Old." plus the key gets the shown
                         // value; the name is not edited, so Old.FName is always the name the
                         // object was created with.
                         auto values = runtime::ParamDictionary::Create();
                         values->Item("Old.FName", std::string("编辑属性"));
                         for (const auto& [caption, key] : keys) {
                             auto put = [&](const std::string& k, const std::string& v) {
                                 // The remark goes in as text and a flag as the bool of "1",
                                 // matching how read turned them into strings.
                                 if (key == "FRemark") values->Item(k, v);
                                 else values->Item(k, v == "1");
                             };
                             put(key, e.at(caption));
                             put("Old." + key, o.at(caption));
                         }
                         auto update = std::dynamic_pointer_cast<c::ITreeViewUpdate>(services::MakeTreeViewUpdate(db));
                         update->Update(ServicesTest::kAdmin, id, values);
                     },
                     [](services::Catalog& cat, int32_t id) { cat.DeleteObject(id); },
                     [](const std::string& caption, Who who, int32_t id) {
                         // a flag has one other value: both users who change it agree
                         if (caption != "备注") return std::string("flip");
                         return Text(caption, who, id);
                     },
                     "编辑属性"});
    return kinds;
}

// Runs once per backend; db_ is the user's console, and Other opens a second one on the same
// PostgreSQL schema or the same SQLite file.
class EditTest : public ServicesTest {
protected:
    // Another console: its own connection to the same database.
    services::DatabaseRef Other() const {
        return services::Database::Open(GetParam() == Backend::Postgres
                                            ? services::DatabaseConfig::Postgres(PgServer(), schema_)
                                            : services::DatabaseConfig::Sqlite(dir_.filePath("quenta.sqlite").toStdString()));
    }

    // `fields` of `shown` set to their new value for `who`.
    static Fields Edited(const Kind& kind, const Fields& shown, const std::vector<std::string>& fields, Who who,
                         int32_t id) {
        // Copies what was shown and overrides only the listed fields; a flag shown as "1" becomes
        // "0", anything else becomes "1", so both users flipping one flag reach the same value.
        Fields out = shown;
        for (const auto& f : fields) {
            std::string v = kind.value(f, who, id);
            out[f] = v == "flip" ? (shown.at(f) == "1" ? "0" : "1") : v;
        }
        return out;
    }
};
QUENTA_SERVICES_SUITE(EditTest);

// Both users start from the same shown values; the other edits one field, the user edits that
// field and also the next one, so a refusal can be checked to store neither.
TEST_P(EditTest, SameFieldChangedByBothRefusesTheSecondAndStoresNothingOfIt) {
    const auto other = Other();
    for (const Kind& kind : Kinds()) {
        for (std::size_t i = 0; i < kind.captions.size(); ++i) {
            const std::string& field = kind.captions[i];
            const std::string& alsoChanged = kind.captions[(i + 1) % kind.captions.size()];
            auto cat = catalog();
            const int32_t id = kind.create(cat);
            const Fields shown = kind.read(cat, id);
            const Fields theirs = Edited(kind, shown, {field}, Who::Other, id);
            const Fields mine = Edited(kind, shown, {field, alsoChanged}, Who::User, id);
            SCOPED_TRACE(std::string(kind.name) + ", field " + field);
            // The other's edit goes first and is stored; the user's then carries a shown map that
            // no longer matches the database.
            kind.update(other, id, shown, theirs);
            // Only flags can land here, since Text gives each user a different value: both flipped
            // the same way, so there is no real conflict.
            if (mine.at(field) == theirs.at(field)) {
                // a flag both users set alike: no conflict, the user's other change is stored
                EXPECT_NO_THROW(kind.update(db_, id, shown, mine));
                EXPECT_EQ(kind.read(cat, id), mine);
            } else {
                try {
                    kind.update(db_, id, shown, mine);
                    ADD_FAILURE() << "the second edit was stored over the first";
                } catch (const runtime::Error& e) {
                    EXPECT_EQ(e.Number(), services::kConcurrentChange) << e.Description();
                    // The name in the message is the one the user saw, inside “ and ” quotes, not
                    // the name now stored.
                    EXPECT_NE(e.Description().find("“" + kind.Shown(shown) + "”"), std::string::npos)
                        << "names the object as the user saw it: " << e.Description();
                    EXPECT_NE(e.Description().find("已被其他用户修改（" + field + "）"), std::string::npos)
                        << e.Description();
                }
                // The user's change to alsoChanged must not be stored either: the refusal covers
                // the whole edit.
                EXPECT_EQ(kind.read(cat, id), theirs) << "the first edit stays, nothing of the second is stored";
            }
            // Deletes each object after its iteration where the kind allows it; companies stay.
            if (kind.remove) kind.remove(cat, id);
        }
    }
}

// The other edits field i and the user edits field i + 1, both from the same shown values.
TEST_P(EditTest, DifferentFieldsChangedByEachAreBothKept) {
    const auto other = Other();
    for (const Kind& kind : Kinds()) {
        for (std::size_t i = 0; i < kind.captions.size(); ++i) {
            const std::string& theirField = kind.captions[i];
            const std::string& myField = kind.captions[(i + 1) % kind.captions.size()];
            auto cat = catalog();
            const int32_t id = kind.create(cat);
            const Fields shown = kind.read(cat, id);
            SCOPED_TRACE(std::string(kind.name) + ": theirs " + theirField + ", mine " + myField);
            kind.update(other, id, shown, Edited(kind, shown, {theirField}, Who::Other, id));
            ASSERT_NO_THROW(kind.update(db_, id, shown, Edited(kind, shown, {myField}, Who::User, id)));
            // Expected result: the other's edit with the user's value for myField laid over it.
            Fields both = Edited(kind, shown, {theirField}, Who::Other, id);
            both[myField] = Edited(kind, shown, {myField}, Who::User, id).at(myField);
            EXPECT_EQ(kind.read(cat, id), both);
            if (kind.remove) kind.remove(cat, id);
        }
    }
}

// The other console deletes the object while the user still holds its shown values; kinds without
// remove are skipped.
TEST_P(EditTest, ObjectDeletedMeanwhileIsRefusedNamingIt) {
    const auto other = Other();
    for (const Kind& kind : Kinds()) {
        if (!kind.remove) continue;
        SCOPED_TRACE(kind.name);
        auto cat = catalog();
        const int32_t id = kind.create(cat);
        const Fields shown = kind.read(cat, id);
        services::Catalog theirs(other);
        kind.remove(theirs, id);
        try {
            kind.update(db_, id, shown, Edited(kind, shown, {kind.captions[0]}, Who::User, id));
            ADD_FAILURE() << "an edit of a deleted object passed";
        } catch (const runtime::Error& e) {
            EXPECT_EQ(e.Number(), services::kConcurrentChange) << e.Description();
            EXPECT_NE(e.Description().find("“" + kind.Shown(shown) + "”已被其他用户删除"), std::string::npos)
                << e.Description();
        }
    }
}

// A company's record in every scheme that holds it shows its name and number, and its tag the
// number: both users' changes reach every record.
TEST_P(EditTest, CompanyRecordsFollowBothUsersChanges) {
    // The company gets a record in schemes 1 and 4, as the company kind's create does.
    auto cat = catalog();
    const int32_t id = cat.CreateCompany("记录公司", "R01");
    cat.AddCompanyToScheme(1, id, 1, false);
    cat.AddCompanyToScheme(4, id, 2, false);
    const services::CompanyInfo shown{id, "记录公司", "R01"};
    // From the same shown values the other changes only the number and the user only the name, so
    // both changes must survive.
    services::Catalog(Other()).UpdateCompany(shown, {id, "记录公司", "R02"});
    cat.UpdateCompany(shown, {id, "记录公司新", "R01"});

    // For each scheme record of the company, joins its tree node with fscope 0, in scheme order.
    QSqlQuery q(db_->impl().db());
    q.prepare(QStringLiteral("SELECT s.fclassid, t.fname, t.fnumber, t.ftag FROM scheme_companies s JOIN tree_nodes t"
                             " ON t.fscope = 0 AND t.fpathid = s.fpathid WHERE s.fcompanyid = ? ORDER BY s.fclassid"));
    q.addBindValue(id);
    ASSERT_TRUE(q.exec());
    int records = 0;
    while (q.next()) {
        ++records;
        const std::string scheme = q.value(0).toString().toStdString();
        EXPECT_EQ(q.value(1).toString().toStdString(), "记录公司新") << scheme;
        EXPECT_EQ(q.value(2).toString().toStdString(), "R02") << scheme;
        // For scheme 1 and company id 42 the tag must read "FClassID:1|FCompanyID:42|R02": the
        // number from the other user's edit.
        EXPECT_EQ(q.value(3).toString().toStdString(),
                  "FClassID:" + scheme + "|FCompanyID:" + std::to_string(id) + "|R02");
    }
    // One row per AddCompanyToScheme call above.
    EXPECT_EQ(records, 2);
    // The company list also shows the user's name and the other user's number.
    EXPECT_EQ(Find(cat.ListCompanies(), id).name, "记录公司新");
    EXPECT_EQ(Find(cat.ListCompanies(), id).number, "R02");
}

}  // namespace
}  // namespace services_test
