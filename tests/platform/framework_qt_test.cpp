// The Qt framework services: settings on QSettings, the boxes and the error report, band
// popups fed back to the toolbar model, and the self-answering mode for headless runs.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "framework/toolbar_directory.h"
#include "framework/message_boxes.h"
#include "framework/qt_services.h"
#include "framework/settings_store.h"
#include "widgets/toolbar/toolbar.h"

namespace {

using platform::framework::QSettingsStore;
using platform::framework::QtFrameworkServices;
using runtime::Variant;
namespace w = quenta::contracts::widgets;

// --- Settings ------------------------------------------------------------------------------

TEST(SettingsStore, ValuesRoundTripAsTextThroughANewQSettings) {
    // Both an int and a date go in; the checks below read them back as text.
    QSettingsStore store;
    store.WriteSetting("CR", "ControlPanel", "CycleID", int32_t{12});
    store.WriteSetting("CR", "ControlPanel", "LastDate", runtime::Date(2004, 5, 31));

    // Opening QSettings directly under organisation "Quenta" and application "CR" reads where the
    // store wrote: the store's first argument picks the application, and section and key form the
    // "section/key" path.
    QSettings fresh(QSettings::NativeFormat, QSettings::UserScope, "Quenta", "CR");
    // The native settings file is expected under the HOME of this run, so no test writes to the
    // real user settings.
    EXPECT_TRUE(fresh.fileName().startsWith(QString::fromLocal8Bit(std::getenv("HOME"))))
        << "settings escaped the test folder: " << fresh.fileName().toStdString();
    EXPECT_EQ(fresh.value("ControlPanel/CycleID").toString(), "12");
    // A date is stored as yyyy-MM-dd text.
    EXPECT_EQ(fresh.value("ControlPanel/LastDate").toString(), "2004-05-31");
    // A separate store instance reads the value back, so nothing depends on one instance's memory.
    EXPECT_EQ(QSettingsStore().ReadSetting("CR", "ControlPanel", "CycleID", ""), Variant("12"));
}

// A missing key returns the default with its type, an int 5. A key written in another section is
// not found, and an empty `Variant` default comes back empty.
TEST(SettingsStore, AbsentKeyGivesTheDefaultUntouched) {
    QSettingsStore store;
    EXPECT_EQ(store.ReadSetting("CR", "ControlPanel", "NeverWritten", int32_t{5}), Variant(int32_t{5}));
    store.WriteSetting("CR", "OtherSection", "FrameworkID", "3");
    EXPECT_EQ(store.ReadSetting("CR", "ControlPanel", "FrameworkID", Variant()), Variant());
}

// --- Boxes -----------------------------------------------------------------------------------

struct ErrorNumberCase {
    int32_t number;
    std::string expected;
};
class ErrorNumbers : public ::testing::TestWithParam<ErrorNumberCase> {};
// The 32-bit value appears as eight upper-case hex digits, then the signed decimal in brackets.
// `kNoRight` is negative, so its hex reads 0x80044010 while the decimal stays -2147205104; zero is
// padded the same way.
TEST_P(ErrorNumbers, ShownInHexAndDecimal) {
    EXPECT_EQ(platform::framework::FormatErrorNumber(GetParam().number), GetParam().expected);
}
INSTANTIATE_TEST_SUITE_P(Table, ErrorNumbers,
                         ::testing::Values(ErrorNumberCase{runtime::err::kNoRight, "0x80044010 (-2147205104)"},
                                           ErrorNumberCase{429, "0x000001AD (429)"},
                                           ErrorNumberCase{0, "0x00000000 (0)"}));

// No translation and no parent are given. Number, description and source must appear across text
// and informative text, with the password value masked and the original nowhere in it.
TEST(ErrorReport, ShowsNumberDescriptionAndSourceWithSecretsMasked) {
    runtime::Error error(runtime::err::kNoRight, "Open failed: User=sa;Password=topsecret", "TRSBase.SecurityInfo");
    auto box = platform::framework::MakeErrorReport(error, {}, nullptr);
    std::string all = (box->text() + "\n" + box->informativeText()).toStdString();
    EXPECT_NE(all.find("0x80044010 (-2147205104)"), std::string::npos);
    EXPECT_NE(all.find("Open failed: User=sa;Password=******"), std::string::npos);
    EXPECT_NE(all.find("TRSBase.SecurityInfo"), std::string::npos);
    EXPECT_EQ(all.find("topsecret"), std::string::npos);
}

// Each label key goes through the translation and its result is shown: "错误" as the title, "错误号"
// before the number.
TEST(ErrorReport, LabelsGoThroughTheTranslation) {
    auto box = platform::framework::MakeErrorReport(runtime::Error(5, "x", "s"),
                                                    [](const std::string& k) { return "<" + k + ">"; }, nullptr);
    EXPECT_EQ(box->windowTitle(), "<错误>");
    EXPECT_TRUE(box->informativeText().contains("<错误号>: 0x00000005 (5)"));
}

class Boxes : public ::testing::Test {
protected:
    // Presses the box's button of that role and remembers what the box said.
    void AnswerWith(QMessageBox::StandardButton button) {
        // The hook is handed each box as it is shown. Clicking the button of the given role
        // answers it, and the text is recorded as "text|informative".
        services.SetModalHook([this, button](QWidget& shown) {
            auto* box = qobject_cast<QMessageBox*>(&shown);
            ASSERT_NE(box, nullptr);
            shownTexts.push_back((box->text() + "|" + box->informativeText()).toStdString());
            box->button(button)->click();
        });
    }
    QtFrameworkServices services;
    std::vector<std::string> shownTexts;
};

// Only Yes gives true. The question has no informative text, hence the trailing '|'.
TEST_F(Boxes, QuestionIsTrueOnlyForYes) {
    AnswerWith(QMessageBox::Yes);
    EXPECT_TRUE(services.AskQuestion("您确信要移动方案吗?", 0));
    AnswerWith(QMessageBox::No);
    EXPECT_FALSE(services.AskQuestion("您确信要移动方案吗?", 0));
    EXPECT_EQ(shownTexts.size(), 2u);
    EXPECT_EQ(shownTexts[0], "您确信要移动方案吗?|");
}

TEST_F(Boxes, MessageAndErrorReportReturnOnceClosed) {
    AnswerWith(QMessageBox::Ok);
    services.ShowMessage("方案不允许跨方案类型移动。");
    services.ReportError(runtime::Error(429, "cannot create", "X.Y"), {});
    ASSERT_EQ(shownTexts.size(), 2u);
    EXPECT_EQ(shownTexts[0], "方案不允许跨方案类型移动。|");
    // The error report shows the number in the same hex and decimal form as `FormatErrorNumber`.
    EXPECT_NE(shownTexts[1].find("0x000001AD (429)"), std::string::npos);
}

struct AutoCase {
    const char* value;
    bool expected;
};
class AutoAnswer : public ::testing::TestWithParam<AutoCase> {
protected:
    // Clearing the variable keeps the self-answering mode from reaching later tests in this
    // process.
    void TearDown() override { unsetenv("QUENTA_AUTO_ANSWER"); }
};
TEST_P(AutoAnswer, OffscreenBoxesAnswerThemselves) {
    // Set before the services are created, with the value deciding the answer: "yes" answers true,
    // "no" false.
    setenv("QUENTA_AUTO_ANSWER", GetParam().value, 1);
    QtFrameworkServices services;
    EXPECT_EQ(services.AskQuestion("继续吗？", 0), GetParam().expected);
    services.ShowMessage("完成");  // must not block either
}
INSTANTIATE_TEST_SUITE_P(Table, AutoAnswer, ::testing::Values(AutoCase{"yes", true}, AutoCase{"no", false}));

// --- Band popups -------------------------------------------------------------------------------

class Popups : public ::testing::Test {
protected:
    // A popup band with a tool that opens a sub-band, a separator, a disabled tool, a hidden tool
    // and a checked one. `BandOpen` records each band asked for and cancels the one named in
    // `cancelBand`. `Track` lets services holding `toolbars` find the bar that owns the band.
    void SetUp() override {
        bar = widgets::toolbar::CreateToolbar();
        band = bar->AddBand("popListView", w::BandKind::Popup);
        band->AddTool("mnulvnew", "新增(&N)")->SetSubBand("popLVNew");
        band->AddSeparator();
        band->AddTool("mnulvedit", "修改");
        auto del = band->AddTool("mnulvdelete", "删除");
        del->SetEnabled(false);
        band->AddTool("mnuHidden", "隐藏")->SetVisible(false);
        band->AddTool("mnuBig", "大图标")->SetChecked(true);
        sub = bar->AddBand("popLVNew", w::BandKind::Popup);
        sub->AddTool("item1", "公司");
        bar->Events().ToolClick = [this](const std::shared_ptr<w::ITool>& t) { clicked.push_back(t->Name()); };
        bar->Events().BandOpen = [this](const std::shared_ptr<w::IBand>& b, w::CancelFlag& cancel) {
            opened.push_back(b->Name());
            cancel.value = b->Name() == cancelBand;
        };
        toolbars->Track(bar);
    }
    // Finds an action by its shown text, including any '&' marker, and returns null when none
    // matches.
    static QAction* ActionNamed(QMenu& menu, const QString& text) {
        for (auto* a : menu.actions())
            if (a->text() == text) return a;
        return nullptr;
    }
    std::shared_ptr<platform::framework::ToolbarDirectory> toolbars =
        std::make_shared<platform::framework::ToolbarDirectory>();
    std::shared_ptr<w::IToolbar> bar;
    std::shared_ptr<w::IBand> band, sub;
    std::vector<std::string> clicked, opened;
    std::string cancelBand;
};

// The menu takes the band's name. A separator shows as "-", the hidden tool is left out and the
// disabled tool's action is disabled. Triggering "修改" reports the tool name "mnulvedit", not the
// caption, and only the top band is asked for.
TEST_F(Popups, ShowsTheBandsVisibleToolsAndFeedsTheChoiceBack) {
    QtFrameworkServices services({}, toolbars);
    QStringList shownTexts;
    services.SetModalHook([&](QWidget& shown) {
        auto* menu = qobject_cast<QMenu*>(&shown);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->objectName(), "popListView");
        for (auto* a : menu->actions()) shownTexts << (a->isSeparator() ? "-" : a->text());
        EXPECT_FALSE(ActionNamed(*menu, "删除")->isEnabled());
        ActionNamed(*menu, "修改")->trigger();
        menu->close();
    });
    services.PopupBand(band);
    EXPECT_EQ(shownTexts, (QStringList{"新增(&N)", "-", "修改", "删除", "大图标"}));  // hidden tool left out
    EXPECT_EQ(clicked, std::vector<std::string>{"mnulvedit"});
    EXPECT_EQ(opened, std::vector<std::string>{"popListView"});
}

// The submenu fills only when `aboutToShow` fires, so `popLVNew` is asked for after the top band,
// and its choice "item1" goes back through `ToolClick`.
TEST_F(Popups, ChoiceInASubmenuIsFedBackAfterItsBandOpen) {
    QtFrameworkServices services({}, toolbars);
    services.SetModalHook([&](QWidget& shown) {
        auto* menu = qobject_cast<QMenu*>(&shown);
        QMenu* submenu = menu->actions()[0]->menu();
        ASSERT_NE(submenu, nullptr);
        emit submenu->aboutToShow();
        ASSERT_EQ(submenu->actions().size(), 1);
        submenu->actions()[0]->trigger();
        menu->close();
    });
    services.PopupBand(band);
    EXPECT_EQ(opened, (std::vector<std::string>{"popListView", "popLVNew"}));
    EXPECT_EQ(clicked, std::vector<std::string>{"item1"});
}

// The band belongs to a toolbar the directory never tracked, so no menu is shown.
TEST_F(Popups, BandOfNoKnownToolbarShowsNothing) {
    auto stray = widgets::toolbar::CreateToolbar()->AddBand("popStray", w::BandKind::Popup);
    stray->AddTool("x", "x");
    QtFrameworkServices services({}, toolbars);
    bool shown = false;
    services.SetModalHook([&](QWidget& menu) {
        shown = true;
        menu.close();
    });
    services.PopupBand(stray);
    EXPECT_FALSE(shown);
}

// A cancelled `BandOpen` shows no menu and clicks nothing, though the band was still asked for.
TEST_F(Popups, CancelledBandOpensNoMenu) {
    cancelBand = "popListView";
    QtFrameworkServices services({}, toolbars);
    bool shown = false;
    services.SetModalHook([&](QWidget& w) {
        shown = true;
        w.close();
    });
    services.PopupBand(band);
    EXPECT_FALSE(shown);
    EXPECT_EQ(opened, std::vector<std::string>{"popListView"});  // asked, and refused
    EXPECT_TRUE(clicked.empty());
}

// The menu is visible when the hook gets it; closing it without triggering any action reports no
// click.
TEST_F(Popups, ClosingWithoutChoiceClicksNothing) {
    QtFrameworkServices services({}, toolbars);
    std::vector<QString> shown;
    services.SetModalHook([&](QWidget& w) {
        shown.push_back(w.objectName());
        EXPECT_TRUE(w.isVisible());
        w.close();
    });
    services.PopupBand(band);
    EXPECT_EQ(shown, std::vector<QString>{"popListView"});
    EXPECT_EQ(opened, std::vector<std::string>{"popListView"});
    EXPECT_TRUE(clicked.empty());
}

// `BarOfBand` matches the band object, not its name: a band named the same on another bar finds
// nothing, as does a directory that tracked nothing. Once the only reference to the bar is
// dropped, the lookup returns null.
TEST(ToolbarDirectory, FindsTheBarOwningABandAndForgetsDeadBars) {
    auto bar = widgets::toolbar::CreateToolbar();
    auto band = bar->AddBand("bandMain", w::BandKind::Popup);
    auto stranger = widgets::toolbar::CreateToolbar()->AddBand("bandMain", w::BandKind::Popup);
    platform::framework::ToolbarDirectory directory;
    directory.Track(bar);
    EXPECT_EQ(directory.BarOfBand(band), bar);
    EXPECT_EQ(directory.BarOfBand(stranger), nullptr);  // same name, other bar
    EXPECT_EQ(platform::framework::ToolbarDirectory().BarOfBand(band), nullptr);  // another console's
    bar.reset();
    EXPECT_EQ(directory.BarOfBand(band), nullptr);
}

}  // namespace
