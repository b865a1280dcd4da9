// The stand-ins as a person meets them, offscreen: a function control hosted in a pane shows
// which function of which subsystem it holds the place of and the context it was handed, in
// the console's language; its notification buttons reach the navigator. The viewers' dialogs
// follow the console's language too.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>

#include <ostream>

#include "console/child_frame.h"
#include "console/console_text.h"
#include "controls/register.h"
#include "controls/stand_in.h"
#include "controls/viewers.h"
#include "framework/scripted_services.h"
#include "quenta/contracts/consolidation.h"
#include "quenta/contracts/navigator_handle.h"
#include "quenta/contracts/prog_ids.h"
#include "quenta/contracts/viewers.h"
#include "runtime/component_registry.h"
#include "runtime/param_dictionary.h"
#include "services/database.h"
#include "widgets/model/toolkit.h"
#include "widgets/qt/toolkit.h"

namespace {

namespace c = quenta::contracts;
namespace w = quenta::contracts::widgets;
namespace wq = widgets::qt;
namespace progid = quenta::contracts::progid;

// Creates the one QApplication on the first call and keeps it for the whole process. argc and argv
// are static because QApplication keeps referring to them while it lives. Test mode is switched on
// before construction, so QStandardPaths uses test locations.
QApplication& App() {
    static int argc = 1;
    static char name[] = "stand_in_qt_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        QStandardPaths::setTestModeEnabled(true);
        return new QApplication(argc, argv);
    }();
    return *app;
}

// A period as the navigator hands it over.
class FakePeriod : public c::IReportPeriod {
public:
    // The getters return fixed values that the expected period rows spell out: cycle 月报表, date
    // 2024-09-30, year 2024, period 9. Init and the setters ignore their arguments.
    void Init(const std::string&, const runtime::Variant&) override {}
    runtime::RecordsetRef CycleList() override { return nullptr; }
    int32_t CycleID() const override { return 1; }
    void CycleID(int32_t) override {}
    std::string CycleName() const override { return "月报表"; }
    int32_t CycleKind() const override { return 0; }
    runtime::Date ReportDate() const override { return runtime::Date(2024, 9, 30); }
    void ReportDate(runtime::Date) override {}
    int32_t Year() const override { return 2024; }
    void Year(int32_t) override {}
    int32_t Period() const override { return 9; }
    void Period(int32_t) override {}
};

// The console frame: it only tells the stand-in which window carries the pane.
class FakeFrame : public c::IChildFrame, public platform::console::IFrameSite {
public:
    // carried is the navigator form's window. ContainerHandle is 0, and the other frame calls do
    // nothing.
    explicit FakeFrame(w::WindowHandle carried) : carried_(carried) {}
    void ExecuteTool(const std::shared_ptr<w::ITool>&) override {}
    void SetWindowCaption(const std::string&) override {}
    std::shared_ptr<w::IToolbar> ConsoleBar() override { return nullptr; }
    void AttachBar(const std::shared_ptr<w::IToolbar>&) override {}
    void SetWindowIcon(const runtime::ObjectRef&) override {}
    void SetEventSink(std::weak_ptr<c::IChildFrameEvents>) override {}
    w::WindowHandle ContainerHandle() const override { return 0; }
    w::WindowHandle CarriedHandle() const override { return carried_; }

private:
    w::WindowHandle carried_;
};

// The navigator as the hosted control reaches it: it records the notifications.
class FakeNavigator : public c::INavigatorHandle {
public:
    bool Open() const override { return true; }
    c::NavigatorFields Fields() const override { return {}; }
    bool LoadSubControl(const std::string&, const std::string&) override { return true; }
    void UnloadSubControl() override {}
    // Records a notification as the message followed by its parameters, each after a blank:
    // GotoFunction with 45 becomes "GotoFunction 45", the form the notification test compares.
    void NotifyMessage(const std::string& strMsg, const runtime::VariantArray& Params) override {
        std::string entry = strMsg;
        for (const auto& p : Params) entry += " " + p.ToString();
        received.push_back(entry);
    }
    bool LoadDefineRpt(const std::string&, const std::string& Caption, bool, int32_t, const std::string&,
                       const std::string&, bool) override {
        // Opening a report view records only its caption, as "LoadDefineRpt <caption>".
        received.push_back("LoadDefineRpt " + Caption);
        return true;
    }
    void RefreshNode(const runtime::VariantArray&) override {}
    void SetToolBar(const std::shared_ptr<w::IToolbar>&) override {}
    void ClearToolBar(const runtime::ObjectRef&) override {}
    void InitCboClass() override {}
    void InitLVHeader(int32_t) override {}
    c::SystemContextRef CrWin() const override { return nullptr; }
    std::shared_ptr<c::IReportPeriod> CurCycle() const override { return nullptr; }
    void ThisForm_ToolBarClick(const std::shared_ptr<w::ITool>&, bool&) override {}
    void ThisForm_MenuBandOpen(const std::shared_ptr<w::IBand>&) override {}

    // Entries in arrival order; the notification test clears the list before each click.
    std::vector<std::string> received;
};

// A navigator window with its pane host, and the Qt stand-ins registered.
class StandIn : public ::testing::Test {
protected:
    void SetUp() override {
        platform::controls::RegisterQtControls(toolkit, log);
        nav = toolkit->CreateForm("frmNavigator");
        nav->AddHost("Control");
        nav->Show();
        frame = std::make_shared<FakeFrame>(nav->Handle());
    }
    void TearDown() override {
        // The control is released before the form it is shown in unloads. The language goes back
        // to CHS, so a test that sets none sees Chinese, as the retitle test expects.
        control.reset();
        if (nav && nav->Loaded()) nav->Unload();
        platform::controls::UnregisterControls();
        platform::console::UseConsoleLanguage("CHS");
    }

    // Hosts the control of that id and hands it the context a navigator builds.
    void Host(std::string_view progId, const std::string& errInfo = {}) {
        control = runtime::CreateObject<c::IReportView>(progId);
        ASSERT_TRUE(control);
        // The navigator is attached before Show, and the notification buttons reach it later.
        control->AttachNavigator(navigator);
        auto context = std::make_shared<runtime::ParamDictionary>();
        // Ids go in as a navigator hands them: CurPathKey as an integer and the rest as doubles.
        // The shown rows still expect 2, not 2.0, for the scheme.
        context->Item("CurPathKey", int32_t{240});
        context->Item("FRptFrameworkID", 1.0);
        context->Item("FClassID", 2.0);
        context->Item("FCurVer", 0.0);
        context->Item("SetToolBar", true);
        // ErrInfo is set only when given. For the relation-scheme control it decides the shown
        // function: 56 for "0" and 55 for "2".
        if (!errInfo.empty()) context->Item("ErrInfo", errInfo);
        context->Item("CurCycle", runtime::ObjectRef(std::make_shared<FakePeriod>()));
        runtime::ParamDictionaryRef ref = context;
        control->Show(frame, nullptr, ref);
        // Lets Qt handle pending events before the tests look for the pane's widgets.
        QApplication::processEvents();
    }
    template <class T>
    T* Find(const char* name) const {
        // Searches the widget of the navigator's Control host for a child with that object name,
        // returning null when there is none.
        return wq::WidgetOf(*nav->Control("Control"))->findChild<T*>(QString::fromLatin1(name));
    }
    // The context table's rows as "key|value", and its column headers.
    QStringList Rows() const {
        // One entry per row, with key and value text joined by |, as in "当前节点|240"; a missing
        // table gives an empty list.
        QStringList out;
        auto* table = Find<QTableWidget>("context");
        if (!table) return out;
        for (int r = 0; r < table->rowCount(); ++r)
            out << table->item(r, 0)->text() + QLatin1Char('|') + table->item(r, 1)->text();
        return out;
    }

    // Declared first so that the QApplication exists before the toolkit member below is made.
    QApplication& app = App();
    std::shared_ptr<widgets::model::HeadlessToolkit> toolkit = wq::CreateQtToolkit();
    std::shared_ptr<platform::controls::ControlLog> log = std::make_shared<platform::controls::ControlLog>();
    std::shared_ptr<w::IForm> nav;
    std::shared_ptr<FakeFrame> frame;
    std::shared_ptr<FakeNavigator> navigator = std::make_shared<FakeNavigator>();
    std::shared_ptr<c::IReportView> control;
};

// One language and control per case. The expected rows need only appear in the table in this
// order; the table may hold others.
struct ShownCase {
    const char* language;
    std::string_view progId;
    const char* errInfo;
    QString name, functionOf;
    QStringList headers, rows;  // rows: a selection of the table's, in order
};

// Lets gtest name a failing case by its language, control id and extra text.
void PrintTo(const ShownCase& k, std::ostream* os) { *os << k.language << " " << k.progId << " " << k.errInfo; }

class StandInShows : public StandIn, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(StandInShows, FunctionNumberSubsystemAndAReadableContextTable) {
    const ShownCase& k = GetParam();
    // The language is set before hosting, so the panel is built in it.
    platform::console::UseConsoleLanguage(k.language);
    Host(k.progId, k.errInfo);
    auto* name = Find<QLabel>("functionName");
    auto* of = Find<QLabel>("functionOf");
    auto* table = Find<QTableWidget>("context");
    ASSERT_TRUE(name && of && table);
    EXPECT_EQ(name->text(), k.name);
    EXPECT_EQ(of->text(), k.functionOf);
    ASSERT_EQ(table->columnCount(), 2);
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), k.headers.value(0));
    EXPECT_EQ(table->horizontalHeaderItem(1)->text(), k.headers.value(1));
    const QStringList rows = Rows();
    // The expected rows are matched as a subsequence: each search starts past the last hit.
    // Expecting A, C in rows A, B, C finds A at 0, then C, searching from 1, at 2. A miss leaves
    // at unchanged, so later rows are still checked.
    int at = 0;
    for (const QString& expected : k.rows) {
        const int found = static_cast<int>(rows.indexOf(expected, at));
        EXPECT_GE(found, 0) << expected.toStdString() << " in " << rows.join(QStringLiteral("; ")).toStdString();
        if (found >= 0) at = found + 1;
    }
    // No row may show a < character.
    for (const QString& row : rows) EXPECT_FALSE(row.contains(QLatin1Char('<'))) << row.toStdString();
    // The raw key stays at hand for whoever needs it.
    EXPECT_EQ(table->item(0, 0)->data(Qt::UserRole).toString(), QStringLiteral("CurPathKey"));
}

// Three languages, and two ErrInfo values that give the relation-scheme control functions 55 and
// 56. The no-right control has no function number and no rows to check, only the headers.
INSTANTIATE_TEST_SUITE_P(
    Languages, StandInShows,
    ::testing::Values(
        ShownCase{"CHS", progid::kLdgItem, "", QStringLiteral("报表项目"), QStringLiteral("功能 4 · 合并报表子系统"),
                  {QStringLiteral("项目"), QStringLiteral("值")},
                  {QStringLiteral("当前节点|240"), QStringLiteral("合并方案|2"), QStringLiteral("使用工具栏|是"),
                   QStringLiteral("报表期间|月报表，报表日期 2024-09-30（2024 年第 9 期）")}},
        ShownCase{"EN", progid::kLdgItem, "", QStringLiteral("Report Items"),
                  QStringLiteral("Function 4 · Consolidated Statements subsystem"),
                  {QStringLiteral("Entry"), QStringLiteral("Value")},
                  {QStringLiteral("Current node|240"), QStringLiteral("Consolidation scheme|2"),
                   QStringLiteral("Uses the toolbar|Yes"),
                   QStringLiteral("Report period|Monthly Report, report date 2024-09-30 (year 2024, period 9)")}},
        ShownCase{"CHT", progid::kCurrencyConvert, "", QStringLiteral("外幣折算"),
                  QStringLiteral("功能 22 · 合併報表子系統"), {QStringLiteral("項目"), QStringLiteral("值")},
                  {QStringLiteral("目前節點|240"), QStringLiteral("使用工具列|是")}},
        // One control, two functions: the extra text tells them apart.
        ShownCase{"EN", progid::kLdgRelationSchema, "0", QStringLiteral("All Relation Schemes"),
                  QStringLiteral("Function 56 · Consolidated Statements subsystem"),
                  {QStringLiteral("Entry"), QStringLiteral("Value")}, {QStringLiteral("Extra information|0")}},
        ShownCase{"CHS", progid::kLdgRelationSchema, "2", QStringLiteral("往来关联方案"),
                  QStringLiteral("功能 55 · 合并报表子系统"), {QStringLiteral("项目"), QStringLiteral("值")},
                  {QStringLiteral("附加信息|2")}},
        // Not a function of the table: no number.
        ShownCase{"EN", progid::kNoRight, "\r\nNo right", QStringLiteral("No Access"),
                  QStringLiteral("Consolidated Statements subsystem"),
                  {QStringLiteral("Entry"), QStringLiteral("Value")}, {}}));

TEST_F(StandIn, NotificationsSitInALabelledGroupWithReadableButtonsThatReachTheNavigator) {
    platform::console::UseConsoleLanguage("EN");
    Host(progid::kLdgItem);
    // The notification group and its buttons are read in English, set just above.
    auto* group = Find<QGroupBox>("notifications");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), QStringLiteral("Try the navigator's notifications"));
    struct Button {
        const char* name;
        QString caption;
        std::string received;
    };
    // Each button's object name, its caption, and the single entry the navigator must record after
    // a click.
    const Button buttons[] = {
        {"notifyRefreshTreeNode", QStringLiteral("Refresh Tree Node"), "RefreshTreeNode All"},
        {"notifyGotoFunction", QStringLiteral("Go to Function"), "GotoFunction 45"},
        {"notifySetToolbar", QStringLiteral("Set Toolbar"), "SetToolbar 45"},
        {"notifyLoadDefineRpt", QStringLiteral("Open Report View"), "LoadDefineRpt 45"},
        {"notifyClose", QStringLiteral("Close Window"), "Close 45"},
    };
    auto* value = group->findChild<QLineEdit*>(QStringLiteral("notifyValue"));
    ASSERT_NE(value, nullptr);
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.name);
        auto* button = group->findChild<QPushButton*>(QString::fromLatin1(b.name));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), b.caption);
        // The refresh button is clicked with an empty value and sends All; the others send the
        // typed 45.
        value->setText(b.received == "RefreshTreeNode All" ? QString() : QStringLiteral("45"));
        // Clearing first keeps each click's entries apart, and exactly one entry must arrive per
        // click.
        navigator->received.clear();
        button->click();
        EXPECT_EQ(navigator->received, std::vector<std::string>{b.received});
    }
}

TEST_F(StandIn, ChangingTheLanguageRetitlesTheShownPanel) {
    // No language is set here, so the panel starts in Chinese.
    Host(progid::kLdgItem);
    auto* group = Find<QGroupBox>("notifications");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), QStringLiteral("试用导航器通知"));
    platform::console::UseConsoleLanguage("EN");
    // Lets the language change reach the shown panel before its texts are read.
    QApplication::processEvents();
    EXPECT_EQ(group->title(), QStringLiteral("Try the navigator's notifications"));
    // Besides the group title, the function name and the context rows change language in place,
    // without hosting again.
    EXPECT_EQ(Find<QLabel>("functionName")->text(), QStringLiteral("Report Items"));
    EXPECT_TRUE(Rows().contains(QStringLiteral("Current node|240"))) << Rows().join(QStringLiteral("; ")).toStdString();
}

// The viewers' editing dialog and list dialog in each language: captions, row labels, buttons,
// the message a refused name gets.
struct DialogCase {
    // What the dialogs show in one language: the scheme-type form's title, name label, buttons and
    // refusal, and the version list's title, close button and second column.
    const char* language;
    QString title, nameCaption, ok, cancel, refusal, listTitle, listClose, listColumn;
};

// Lets gtest name a failing case by its language.
void PrintTo(const DialogCase& k, std::ostream* os) { *os << k.language; }

class ViewerDialogs : public ::testing::TestWithParam<DialogCase> {};

TEST_P(ViewerDialogs, FollowTheConsolesLanguage) {
    const DialogCase& k = GetParam();
    // Makes sure the QApplication exists before the Qt toolkit is created.
    App();
    QTemporaryDir dir;
    // A fresh SQLite database in a temporary directory that is removed with the test.
    auto db = services::Database::Open(services::DatabaseConfig::Sqlite(dir.filePath("quenta.sqlite").toStdString()));
    auto toolkit = wq::CreateQtToolkit();
    // The scripted framework and the viewers are registered against this toolkit and database, so
    // the viewer object created below uses them.
    auto framework = std::make_shared<platform::framework::ScriptedFrameworkServices>();
    platform::framework::RegisterScriptedFramework(framework);
    platform::controls::RegisterViewers(toolkit, db);
    platform::console::UseConsoleLanguage(k.language);

    QString title, nameCaption, ok, cancel, refusal;
    // Runs when the scheme-type form opens modally. It reads the captions, clicks OK with the name
    // still empty to get the refusal, then cancels so the modal call returns.
    toolkit->WhenModal(platform::controls::kSchemeTypeForm, [&](w::IForm& f) {
        title = QString::fromStdString(f.Caption());
        nameCaption = QString::fromStdString(dynamic_cast<w::ILabel*>(f.Control("lbName"))->Caption());
        ok = QString::fromStdString(dynamic_cast<w::IButton*>(f.Control("cmdOK"))->Caption());
        auto* cancelButton = dynamic_cast<w::IButton*>(f.Control("cmdCancel"));
        cancel = QString::fromStdString(cancelButton->Caption());
        // An empty name is refused with a message in the same language.
        dynamic_cast<w::IButton*>(f.Control("cmdOK"))->Events().Click();
        refusal = QString::fromStdString(dynamic_cast<w::ILabel*>(f.Control("lbMessage"))->Caption());
        cancelButton->Events().Click();
    });
    QString listTitle, listClose, listColumn;
    // Runs when the version list opens modally. listColumn stays empty unless the list has a
    // second column, and the close click returns control.
    toolkit->WhenModal(platform::controls::kVersionListForm, [&](w::IForm& f) {
        listTitle = QString::fromStdString(f.Caption());
        auto* close = dynamic_cast<w::IButton*>(f.Control("cmdCancel"));
        listClose = QString::fromStdString(close->Caption());
        auto* list = dynamic_cast<w::IListView*>(f.Control("lvRows"));
        listColumn = list && list->ColumnCount() > 1 ? QString::fromStdString(list->ColumnCaption(1)) : QString();
        close->Events().Click();
    });

    auto org = runtime::CreateObject<c::IViewOrg>(progid::kViewOrg);
    EXPECT_FALSE(org->CreateFrame());
    int32_t scheme = 1;
    // The handlers fill their strings only when their forms open. A form that never opened leaves
    // its strings empty, and the comparisons below fail.
    org->VersionList(scheme);
    EXPECT_EQ(title, k.title);
    EXPECT_EQ(nameCaption, k.nameCaption);
    EXPECT_EQ(ok, k.ok);
    EXPECT_EQ(cancel, k.cancel);
    EXPECT_EQ(refusal, k.refusal);
    EXPECT_EQ(listTitle, k.listTitle);
    EXPECT_EQ(listClose, k.listClose);
    EXPECT_EQ(listColumn, k.listColumn);

    // Restores CHS and removes the viewers, so later tests start from the defaults.
    platform::console::UseConsoleLanguage("CHS");
    platform::controls::UnregisterViewers();
}

// The expected texts for each language; each refusal says a name can be neither empty nor only
// blanks.
INSTANTIATE_TEST_SUITE_P(
    Languages, ViewerDialogs,
    ::testing::Values(
        DialogCase{"CHS", QStringLiteral("新增合并方案类型"), QStringLiteral("名称："), QStringLiteral("确定(&O)"),
                   QStringLiteral("取消(&C)"), QStringLiteral("请输入名称：名称不能为空，也不能只有空格。"),
                   QStringLiteral("合并方案版本历史"), QStringLiteral("关闭(&C)"), QStringLiteral("名称")},
        DialogCase{"EN", QStringLiteral("New Scheme Type"), QStringLiteral("Name:"), QStringLiteral("&OK"),
                   QStringLiteral("&Cancel"), QStringLiteral("Please enter a name: it cannot be empty or only blanks."),
                   QStringLiteral("Scheme Version History"), QStringLiteral("&Close"), QStringLiteral("Name")},
        DialogCase{"CHT", QStringLiteral("新增合併方案類型"), QStringLiteral("名稱："), QStringLiteral("確定(&O)"),
                   QStringLiteral("取消(&C)"), QStringLiteral("請輸入名稱：名稱不能為空，也不能只有空格。"),
                   QStringLiteral("合併方案版本歷史"), QStringLiteral("關閉(&C)"), QStringLiteral("名稱")}));

}  // namespace
