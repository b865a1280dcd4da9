/*
 * Builds and wires the navigator window: `Create` makes the object through the private constructor
 * and only then calls `WireEvents`, so every handler is bound to a window already owned by a
 * `shared_ptr`. The constructor rejects a missing toolkit and lays out each designed control at
 * its `design` rectangle. The controls are held as raw pointers into the form the toolkit returns.
 * The remaining methods give the navigator's parts the context, event pump, error report and
 * message box they share.
 */
#include "quenta/navigator/shell/frm_crsub.h"

#include "quenta/foundation/text_lookup.h"
#include "quenta/session/framework_objects.h"
#include "quenta/session/login.h"
#include "quenta/module_state.h"
#include "quenta/navigator/shell/toolbar_model.h"
#include "quenta/period/current_period.h"

namespace quenta::navigator {

// `weak_from_this` yields an empty pointer inside the constructor, so wiring there would leave
// every handler unable to lock the window; this two-step order is needed.
std::shared_ptr<FrmCRSub> FrmCRSub::Create(std::shared_ptr<w::IToolkit> toolkit) {
    std::shared_ptr<FrmCRSub> frm(new FrmCRSub(std::move(toolkit)));
    frm->WireEvents();
    return frm;
}

FrmCRSub::FrmCRSub(std::shared_ptr<w::IToolkit> toolkit) : toolkit_(std::move(toolkit)) {
    // Checked before `CreateControls`, which dereferences `toolkit_` on its first line.
    if (!toolkit_) session::ThrowObjectNotSet("widget toolkit");
    CreateControls();
}

// Handlers hold the window weakly, so a form that outlives the window calls nothing.
FrmCRSub::~FrmCRSub() = default;

void FrmCRSub::CreateControls() {
    using namespace design;
    form_ = toolkit_->CreateForm("frmCRSub");
    w::IForm& f = *form_;
    f.SetCaption("Sub");
    f.Move(kWindow.left, kWindow.top, kWindow.width, kWindow.height);
    f.SetWindowState(w::WindowState::Maximized);
    f.SetFont(w::Font{});  // Arial 9

    bar_ = toolkit_->CreateToolbar();
    BuildNavigatorBar(*bar_);

    // Made with interval 1 but disabled, so `TimTest_Timer` runs only once other code enables it.
    timTest_ = &f.AddTimer("timTest");
    timTest_->SetInterval(1);
    timTest_->SetEnabled(false);

    // Applies a design rectangle as left, top, width and height in one `Move` call.
    auto place = [](w::IControl& c, const w::Rect& r) { c.Move(r.left, r.top, r.width, r.height); };

    picTitle_ = &f.AddPictureBox("PicTitle");
    picTitle_->SetBorder(false);
    place(*picTitle_, kPicTitle);
    // Added with `PicTitle` as its container, as the two title captions below are added to their
    // own picture boxes.
    lb_ = &f.AddLabel("lb", picTitle_);
    lb_->SetAutoSize(true);
    place(*lb_, kLb);
    lb_->SetCaption("当前报表方案：");

    cboClass_ = &f.AddImageCombo("cboClass");
    place(*cboClass_, kCboClass);
    cboClass_->SetImageList(toolkit_->Images(w::ImageSize::Small));

    cmdRefresh_ = &f.AddButton("cmdRefresh");
    place(*cmdRefresh_, kCmdRefresh);
    cmdRefresh_->SetCaption("刷新(&R)");
    cmdHide_ = &f.AddButton("cmdHide");
    place(*cmdHide_, kCmdHide);
    cmdHide_->SetCaption("隐藏(&H)");

    picLeftTitle_ = &f.AddPictureBox("PicLeftTitle");
    place(*picLeftTitle_, kPicLeftTitle);
    sslbLeftCaption_ = &f.AddLabel("sslbLeftCaption", picLeftTitle_);
    sslbLeftCaption_->SetAutoSize(true);
    place(*sslbLeftCaption_, kSslbLeftCaption);
    sslbLeftCaption_->SetCaption("Z/5合并报表");

    picRightTitle_ = &f.AddPictureBox("PicRightTitle");
    place(*picRightTitle_, kPicRightTitle);
    sslbRightCaption_ = &f.AddLabel("sslbRightCaption", picRightTitle_);
    sslbRightCaption_->SetAutoSize(true);
    place(*sslbRightCaption_, kSslbRightCaption);
    sslbRightCaption_->SetCaption("[Z/5合并报表]内容");

    tv_ = &f.AddTreeView("TV");
    place(*tv_, kTV);
    tv_->SetImageList(toolkit_->Images(w::ImageSize::Small));

    lv_ = &f.AddListView("LV");
    place(*lv_, kLV);
    lv_->SetIcons(toolkit_->Images(w::ImageSize::Large));
    lv_->SetSmallIcons(toolkit_->Images(w::ImageSize::Small));

    // `sbImg` and `sbPic` share the splitter rectangle; only `sbImg` is visible and receives the
    // mouse events wired below.
    sbImg_ = &f.AddPictureBox("sbImg");
    sbImg_->SetBorder(false);
    place(*sbImg_, kSplitter);
    sbPic_ = &f.AddPictureBox("sbPic");
    sbPic_->SetBorder(false);
    place(*sbPic_, kSplitter);
    sbPic_->SetVisible(false);
}

void FrmCRSub::WireEvents() {
    std::weak_ptr<FrmCRSub> weak = weak_from_this();
    // Turns a member pointer into a handler that forwards its arguments only while the window is
    // still alive; after destruction the lock fails and the event does nothing.
    auto on = [weak](auto member) {
        return [weak, member](auto&&... args) {
            if (auto self = weak.lock()) ((*self).*member)(std::forward<decltype(args)>(args)...);
        };
    };
    auto& fe = form_->Events();
    fe.Load = on(&FrmCRSub::Form_Load);
    fe.Activate = on(&FrmCRSub::Form_Activate);
    fe.Deactivate = on(&FrmCRSub::Form_Deactivate);
    fe.QueryUnload = on(&FrmCRSub::Form_QueryUnload);
    fe.Unload = on(&FrmCRSub::Form_Unload);
    fe.Resize = on(&FrmCRSub::Form_Resize);

    tv_->Events().NodeClick = on(&FrmCRSub::TV_NodeClick);
    tv_->Events().Expand = on(&FrmCRSub::TV_Expand);
    lv_->Events().ItemClick = on(&FrmCRSub::LV_ItemClick);
    lv_->Events().DblClick = on(&FrmCRSub::LV_DblClick);
    cboClass_->Events().Click = on(&FrmCRSub::CboClass_Click);
    cmdHide_->Events().Click = on(&FrmCRSub::CmdHide_Click);
    cmdRefresh_->Events().Click = on(&FrmCRSub::CmdRefresh_Click);
    sbImg_->Events().MouseDown = on(&FrmCRSub::SbImg_MouseDown);
    sbImg_->Events().MouseMove = on(&FrmCRSub::SbImg_MouseMove);
    sbImg_->Events().MouseUp = on(&FrmCRSub::SbImg_MouseUp);
    timTest_->Events().Tick = on(&FrmCRSub::TimTest_Timer);
}

contracts::SystemContextRef FrmCRSub::CrWin() const { return session::SystemContext(); }

std::shared_ptr<contracts::IReportPeriod> FrmCRSub::CurCycle() const {
    // Called only for its effect: it fills `State().currentPeriod`, which is then returned.
    period::CurrentPeriod();  // made on first access
    return State().currentPeriod;
}

w::IControl* FrmCRSub::HostedContainer() const { return form_->Control(kHostedControlName); }

void FrmCRSub::DoEvents() { toolkit_->Screen().DoEvents(); }

void FrmCRSub::ReportError(const runtime::Error& error) {
    // Any failure inside the framework's own report is swallowed here.
    runtime::IgnoreStep([&] { session::ReportError(error); });
}

void FrmCRSub::ShowMessage(std::string_view chineseKey) {
    // The key goes through `LookupText` before display, and a failure to show the message is
    // swallowed.
    runtime::IgnoreStep([&] { session::FrameworkServices().ShowMessage(foundation::LookupText(chineseKey)); });
}

}  // namespace quenta::navigator
