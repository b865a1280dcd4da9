// A viewer's editing dialog in the Qt toolkit, offscreen: a real window with its captioned
// fields and buttons, typed into and clicked with Qt's own events; a refused name keeps it open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "controls/viewers.h"
#include "framework/scripted_services.h"
#include "quenta/contracts/prog_ids.h"
#include "quenta/contracts/viewers.h"
#include "runtime/component_registry.h"
#include "services/catalog.h"
#include "services/database.h"
#include "widgets/qt/toolkit.h"

namespace {

namespace c = quenta::contracts;
namespace w = quenta::contracts::widgets;
namespace wq = widgets::qt;

// Builds the QApplication once for the whole process. argc and argv are static because
// QApplication keeps references to them for as long as it lives. Test mode is switched on before
// construction so that standard paths point at test locations instead of the user's own.
QApplication& App() {
    static int argc = 1;
    static char name[] = "viewers_qt_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        QStandardPaths::setTestModeEnabled(true);
        return new QApplication(argc, argv);
    }();
    return *app;
}

// Text as an input method commits it: Chinese is typed so.
void Commit(QWidget* widget, const QString& text) {
    // Sends the commit straight to the widget without key presses, so characters that have no key
    // arrive just as an input method would deliver them.
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(widget, &event);
}

// Finds the form control by name and casts its Qt widget to T. It yields nullptr when the control
// is missing or its widget is some other class, so one ASSERT covers both cases.
template <class T>
T* Shown(const w::IForm& form, const char* control) {
    const w::IControl* c = form.Control(control);
    return c ? qobject_cast<T*>(wq::WidgetOf(*c)) : nullptr;
}

TEST(ViewerDialogQt, OpensAsARealWindowWithItsFieldsAndStoresWhatIsTyped) {
    QApplication& app = App();
    (void)app;
    // The SQLite file lives in a temporary directory, which is removed when it goes out of scope
    // at the end of the test.
    QTemporaryDir dir;
    auto db = services::Database::Open(services::DatabaseConfig::Sqlite(dir.filePath("quenta.sqlite").toStdString()));
    auto toolkit = wq::CreateQtToolkit();
    auto framework = std::make_shared<platform::framework::ScriptedFrameworkServices>();
    // The scripted framework is registered before the viewers so that any message the dialog shows
    // is recorded in framework->Messages().
    platform::framework::RegisterScriptedFramework(framework);
    platform::controls::RegisterViewers(toolkit, db);

    // Gathered inside the modal handler and checked only after CreateFrame returns. An ASSERT
    // inside the lambda leaves only the lambda, not the test.
    struct Seen {
        bool window = false, visible = false;
        QString title, nameCaption, okText, cancelText, readName, readNumber;
        bool refusedStaysOpen = false;
        bool closedOnOk = false;
    } seen;
    // Runs once the scheme-type form is shown modally, acting as the user while the modal loop is
    // still running.
    toolkit->WhenModal(platform::controls::kSchemeTypeForm, [&](w::IForm& f) {
        QWidget* win = wq::WidgetOf(f);
        ASSERT_NE(win, nullptr);
        seen.window = win->isWindow();
        seen.visible = win->isVisible();
        seen.title = win->windowTitle();
        auto* caption = Shown<QLabel>(f, "lbName");
        auto* name = Shown<QLineEdit>(f, "txtName");
        auto* number = Shown<QLineEdit>(f, "txtNumber");
        auto* ok = Shown<QPushButton>(f, "cmdOK");
        auto* cancel = Shown<QPushButton>(f, "cmdCancel");
        ASSERT_TRUE(caption && name && number && ok && cancel);
        EXPECT_TRUE(name->isVisible() && number->isVisible());
        seen.nameCaption = caption->text();
        // What a screen reader says for the fields: their rows' captions.
        seen.readName = name->accessibleName();
        seen.readNumber = number->accessibleName();
        seen.okText = ok->text();
        seen.cancelText = cancel->text();

        // The first name holds a backslash. Clicking OK must be refused with one message while the
        // window stays visible.
        Commit(name, QStringLiteral("海外\\合并"));
        QTest::mouseClick(ok, Qt::LeftButton);
        // Lets queued events settle before the window's visibility is read.
        QApplication::processEvents();
        seen.refusedStaysOpen = win->isVisible();

        // Clears the refused text first. The second name has leading, inner and trailing blanks,
        // and the number is typed as ordinary keys.
        name->selectAll();
        QTest::keyClick(name, Qt::Key_Backspace);
        Commit(name, QStringLiteral(" 海外 合并 "));
        QTest::keyClicks(number, QStringLiteral("03"));
        QTest::mouseClick(ok, Qt::LeftButton);
        QApplication::processEvents();
        seen.closedOnOk = !win->isVisible();
    });

    // The test expects CreateFrame to open the scheme-type dialog modally, which is when the
    // handler above runs.
    auto org = runtime::CreateObject<c::IViewOrg>(quenta::contracts::progid::kViewOrg);
    EXPECT_TRUE(org->CreateFrame());
    EXPECT_TRUE(seen.window);
    EXPECT_TRUE(seen.visible);
    EXPECT_EQ(seen.title, QStringLiteral("新增合并方案类型"));
    EXPECT_EQ(seen.nameCaption, QStringLiteral("名称："));
    EXPECT_EQ(seen.readName, QStringLiteral("名称"));
    EXPECT_EQ(seen.readNumber, QStringLiteral("编码"));
    EXPECT_EQ(seen.okText, QStringLiteral("确定(&O)"));
    EXPECT_EQ(seen.cancelText, QStringLiteral("取消(&C)"));
    EXPECT_TRUE(seen.refusedStaysOpen);
    EXPECT_TRUE(seen.closedOnOk);
    // Exactly one message is expected, since only the refused first attempt should produce one.
    ASSERT_EQ(framework->Messages().size(), 1u);
    EXPECT_NE(framework->Messages()[0].find("路径分隔符"), std::string::npos) << framework->Messages()[0];

    // Reads the stored types back through the catalog on the same database, confirming that the
    // accepted dialog saved its row.
    bool found = false;
    for (const auto& t : services::Catalog(db).ListSchemeTypes())
        if (t.name == " 海外 合并 " && t.number == "03") found = true;  // blanks kept as typed
    EXPECT_TRUE(found);
    // Unregisters so that later tests in the same process do not pick up these viewers.
    platform::controls::UnregisterViewers();
}

}  // namespace
