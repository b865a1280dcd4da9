// The viewers' stand-ins on the demo database: each view the navigator asks for shows its dialog
// through the toolkit, listing what the catalogue holds for the scheme the tag names.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "controls/viewers.h"
#include "quenta/contracts/prog_ids.h"
#include "quenta/contracts/viewers.h"
#include "runtime/component_registry.h"
#include "runtime/error.h"
#include "runtime/param_dictionary.h"
#include "services/database.h"
#include "widgets/model/toolkit.h"
#include "widgets/model/user.h"

namespace {

namespace c = quenta::contracts;
namespace w = quenta::contracts::widgets;
namespace progid = quenta::contracts::progid;
using platform::controls::ViewerLog;

// Each test gets its own temporary folder, database, headless toolkit and log. Members are built
// in declaration order before the constructor body runs, so `dir` already exists when its path
// names the SQLite file.
class Viewers : public ::testing::Test {
protected:
    Viewers() {
        // `QCoreApplication` keeps references to `argc` and `argv` for its lifetime, so they are
        // static. The application is created once per process, never deleted, and reused by later
        // fixtures.
        static int argc = 1;
        static char name[] = "e2e_viewers";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
        // The database file lives inside `dir`, so each test works on a file of its own that goes
        // away with the folder.
        db = services::Database::Open(services::DatabaseConfig::Sqlite(dir.filePath("quenta.sqlite").toStdString()));
        // From here on, `runtime::CreateObject` with the viewer prog ids hands out viewers wired
        // to this fixture's toolkit, database and log.
        platform::controls::RegisterViewers(toolkit, db, log);
    }
    // A destructor body runs before the members are destroyed, so the registration is dropped
    // while toolkit, database and log still exist.
    ~Viewers() override { platform::controls::UnregisterViewers(); }

    // The dialog of that form shows: its caption, heading and rows as a person reads them,
    // then the person closes it with its button.
    struct Seen {
        std::string caption, heading;
        std::vector<std::string> rows;
        // Stays false if the handler never runs, so a dialog that never appears fails the `closed`
        // check.
        bool closed = false;
    };
    // The handler must be in place before the viewer call, because it runs when the form goes
    // modal. The shared `Seen` is captured by value, so the test and the handler both keep it
    // alive. A reference `dynamic_cast` throws `std::bad_cast` if a control has another type, so
    // each expected form must carry `lbHeading`, `lvRows` and `cmdCancel`.
    std::shared_ptr<Seen> Expect(const char* form) {
        auto seen = std::make_shared<Seen>();
        toolkit->WhenModal(form, [seen](w::IForm& f) {
            seen->caption = f.Caption();
            seen->heading = dynamic_cast<w::ILabel&>(*f.Control("lbHeading")).Caption();
            auto& list = dynamic_cast<w::IListView&>(*f.Control("lvRows"));
            for (std::size_t i = 0; i < list.Count(); ++i) seen->rows.push_back(list.ItemAt(i).Text());
            widgets::model::user::Click(dynamic_cast<w::IButton&>(*f.Control("cmdCancel")));
            // Read after the click, so `closed` is true only if the cancel button actually hid the
            // form.
            seen->closed = !f.Visible();
        });
        return seen;
    }

    QTemporaryDir dir;
    services::DatabaseRef db;
    std::shared_ptr<widgets::model::HeadlessToolkit> toolkit = widgets::model::CreateHeadlessToolkit();
    std::shared_ptr<ViewerLog> log = std::make_shared<ViewerLog>();
};

TEST_F(Viewers, EachViewShowsTheSchemeTheTagNamesAndClosesOnItsButton) {
    struct Case {
        const char* what;
        const char* form;
        std::function<void()> call;
        const char* caption;
        std::vector<std::string> rows;  // first cells, as shown
    };
    // Each case creates a fresh viewer through the registry rather than sharing one object.
    auto org = [] { return runtime::CreateObject<c::IViewOrg>(progid::kViewOrg); };
    auto main = [] { return runtime::CreateObject<c::IViewMain>(progid::kViewMain); };
    const std::vector<Case> cases = {
        {"versions of scheme 3", platform::controls::kVersionListForm,
         [&] {
             int32_t id = 3;
             org()->VersionList(id);
         },
         "合并方案版本历史", {"1"}},
        {"check-in of scheme 2 lists its companies", platform::controls::kCheckInForm,
         [&] { EXPECT_FALSE(org()->CheckIn(2.0)); }, "签入合并方案", {"C002", "C003"}},
        // The group scheme's companies, then each sub-scheme indented with its own.
        {"structure of scheme 1", platform::controls::kUniteFrameForm, [&] { main()->ViewUniteFrame(nullptr, 1.0); },
         "合并结构",
         {"集团合并", "  中国华信控股集团有限公司", "  上海华信实业有限公司", "  江苏华信科技有限公司",
          "  深圳华信电子合营公司", "  华东区域合并", "    上海华信实业有限公司", "    江苏华信科技有限公司",
          "  华南区域合并", "    广州华信贸易有限公司", "    深圳华信电子合营公司"}},
        {"a tag that names no scheme", platform::controls::kUniteFrameForm,
         [&] { main()->ViewUniteFrame(nullptr, 999.0); }, "合并结构", {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // Only the growth of the log counts, so each case must add exactly one entry.
        const std::size_t before = log->shown.size();
        auto seen = Expect(k.form);
        k.call();
        EXPECT_EQ(seen->caption, k.caption);
        EXPECT_EQ(seen->rows, k.rows);
        EXPECT_TRUE(seen->closed);
        // `ASSERT` ends the loop on a mismatch, so `back()` below is read only when it is this
        // case's entry.
        ASSERT_EQ(log->shown.size(), before + 1);
        EXPECT_EQ(log->shown.back().caption, k.caption);
        // The log is compared by row count only; the texts were already checked through the
        // dialog.
        EXPECT_EQ(log->shown.back().rows.size(), k.rows.size());
        if (k.rows.empty()) {
            // Only the unknown-tag case has no rows, and its heading must name the tag.
            EXPECT_NE(seen->heading.find("999"), std::string::npos) << seen->heading;
        }
    }
}

// Members that open no dialog of their own refuse bad arguments with an error.
TEST_F(Viewers, MembersWithoutADialogRaiseForWhatTheyCannotDo) {
    auto org = runtime::CreateObject<c::IViewOrg>(progid::kViewOrg);
    auto main = runtime::CreateObject<c::IViewMain>(progid::kViewMain);
    // An empty dictionary, so `MoveClass` finds no `FClassID`.
    runtime::ParamDictionaryRef noScheme = runtime::ParamDictionary::Create();
    // A default `Variant` stands for the missing detail of `EditRate` mode 1.
    runtime::Variant noDetail;
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"DeleteClass of a scheme that is not there", [&] { org->DeleteClass(99.0); }},
        {"DeleteFrame of a tag that is no id", [&] { org->DeleteFrame(1.5); }},
        {"MoveClass without FClassID", [&] { org->MoveClass(noScheme); }},
        {"EditRate in a mode it does not know", [&] { main->EditRate(nullptr, 7); }},
        {"EditRate 1 without a detail", [&] { main->EditRate(nullptr, 1, noDetail); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        // Only `runtime::Error` passes; any other exception type, or none, fails the case.
        EXPECT_THROW(call(), runtime::Error);
    }
    // None of the refused calls may have shown a dialog.
    EXPECT_TRUE(log->shown.empty());
}

}  // namespace
