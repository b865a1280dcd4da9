/*
 * Builds the navigator window and routes its events. NavigatorControls creates the form, toolbar,
 * timers and controls. The constructor hands those controls and the shared model_ to the parts.
 * Create then wires every event through handlers that hold the window weakly, each running under
 * an OtherChanges::Busy guard, and gives the pane its navigator handle.
 */
#include "quenta/navigator/window/frm_crsub.h"
#include "quenta/navigator/window/navigator_handle.h"

#include "quenta/navigator/parts/common.h"
#include "quenta/navigator/parts/toolbar_model.h"
#include "quenta/session/framework_objects.h"
#include "quenta/session/login.h"

namespace quenta::navigator {

// Windows must be made here. weak_from_this in WireEvents gives an empty pointer until a
// shared_ptr owns the object, so wiring can only follow construction.
std::shared_ptr<FrmCRSub> FrmCRSub::Create(std::shared_ptr<w::IToolkit> toolkit) {
    std::shared_ptr<FrmCRSub> frm(new FrmCRSub(std::move(toolkit)));
    frm->WireEvents();
    frm->pane_.SetNavigatorHandle(std::make_shared<NavigatorHandle>(frm));
    return frm;
}

// Parts take references to one another, some to members listed after them, such as list_ for
// loader_ and editor_ for list_. Members are built in their declaration order in the class, not in
// this list's order, so a part must not use a member in its constructor before that member is
// built.
FrmCRSub::FrmCRSub(std::shared_ptr<w::IToolkit> toolkit)
    : toolkit_(std::move(toolkit)),
      controls_(session::Require(toolkit_, "widget toolkit")),
      selector_(model_, *controls_.cboClass, controls_.bar, treeWatch_, selection_),
      loader_(model_, *controls_.form, *controls_.tv, *this, selector_, list_, selection_),
      list_(model_, *controls_.form, *controls_.lv, *controls_.tv, selection_, &editor_),
      selection_(model_, *controls_.form, *controls_.sslbLeftCaption, *controls_.sslbRightCaption, controls_.bar,
                 selector_, pane_),
      pane_(model_, *controls_.form, *controls_.tv, *controls_.lv, *this, selector_, list_),
      notifications_(model_, *controls_.form, *controls_.tv, *controls_.timTest, controls_.bar, *this, selector_,
                     treeWatch_, selection_, pane_),
      commands_(model_, *controls_.tv, *controls_.lv, *controls_.sslbLeftCaption, controls_.bar, *this, selector_,
                treeWatch_, list_, selection_, notifications_, periodSwitch_, &editor_),
      keys_(model_, *controls_.tv, pane_, &finder_),
      editor_(model_, *toolkit_, *controls_.lv, treeWatch_, list_),
      mover_(model_, *controls_.tv, treeWatch_, list_, selection_),
      finder_(model_, *controls_.form, *controls_.tv, *controls_.lv, *this, selection_,
              {controls_.tv, controls_.lv, controls_.cboClass, controls_.picTitle, controls_.cmdRefresh,
               controls_.cmdHide, controls_.picLeftTitle, controls_.picRightTitle, controls_.sbImg}),
      treeWatch_(loader_, finder_),
      reopen_(model_, *controls_.lv, *controls_.sbPic, *this, notifications_),
      stale_(model_, treeWatch_),
      statusNote_(*controls_.timNote),
      otherChanges_(model_, *controls_.form, *controls_.tv, *controls_.lv, treeWatch_, list_, selection_, pane_,
                    statusNote_) {}

// Handlers hold the window weakly, so a form that outlives the window calls nothing.
FrmCRSub::~FrmCRSub() = default;

NavigatorControls::NavigatorControls(w::IToolkit& toolkit) {
    using namespace design;
    // The form starts maximized. Move still sets the size it has when restored.
    form = toolkit.CreateForm("frmCRSub");
    w::IForm& f = *form;
    f.SetCaption("Sub");
    f.Move(kWindow.left, kWindow.top, kWindow.width, kWindow.height);
    f.SetWindowState(w::WindowState::Maximized);
    f.SetFont(w::Font{});  // Arial 9

    bar = toolkit.CreateToolbar();
    BuildNavigatorBar(*bar);

    // An interval of 1 and disabled. Once enabled, its tick runs the self-test, whose first step
    // disables the timer again, so each enabling runs it once.
    timTest = &f.AddTimer("timTest");
    timTest->SetInterval(1);
    timTest->SetEnabled(false);
    // Its tick expires the status note.
    timNote = &f.AddTimer("timNote");
    timNote->SetEnabled(false);

    auto place = [](w::IControl& c, const w::Rect& r) { c.Move(r.left, r.top, r.width, r.height); };

    picTitle = &f.AddPictureBox("PicTitle");
    picTitle->SetBorder(false);
    place(*picTitle, kPicTitle);
    lb = &f.AddLabel("lb", picTitle);
    lb->SetAutoSize(true);
    place(*lb, kLb);
    lb->SetCaption("当前报表方案：");

    cboClass = &f.AddImageCombo("cboClass");
    place(*cboClass, kCboClass);
    cboClass->SetImageList(toolkit.Images(w::ImageSize::Small));

    cmdRefresh = &f.AddButton("cmdRefresh");
    place(*cmdRefresh, kCmdRefresh);
    cmdRefresh->SetCaption("刷新(&R)");
    cmdHide = &f.AddButton("cmdHide");
    place(*cmdHide, kCmdHide);
    cmdHide->SetCaption("隐藏(&H)");

    picLeftTitle = &f.AddPictureBox("PicLeftTitle");
    place(*picLeftTitle, kPicLeftTitle);
    sslbLeftCaption = &f.AddLabel("sslbLeftCaption", picLeftTitle);
    sslbLeftCaption->SetAutoSize(true);
    place(*sslbLeftCaption, kSslbLeftCaption);
    sslbLeftCaption->SetCaption("Z/5合并报表");

    picRightTitle = &f.AddPictureBox("PicRightTitle");
    place(*picRightTitle, kPicRightTitle);
    sslbRightCaption = &f.AddLabel("sslbRightCaption", picRightTitle);
    sslbRightCaption->SetAutoSize(true);
    place(*sslbRightCaption, kSslbRightCaption);
    sslbRightCaption->SetCaption("[Z/5合并报表]内容");

    tv = &f.AddTreeView("TV");
    place(*tv, kTV);
    tv->SetImageList(toolkit.Images(w::ImageSize::Small));

    lv = &f.AddListView("LV");
    place(*lv, kLV);
    lv->SetIcons(toolkit.Images(w::ImageSize::Large));
    lv->SetSmallIcons(toolkit.Images(w::ImageSize::Small));

    sbImg = &f.AddPictureBox("sbImg");
    sbImg->SetBorder(false);
    sbImg->SetPointer(w::MousePointer::SizeWE);
    sbImg->SetTabStop(true);  // the splitter moves with the arrow keys too
    place(*sbImg, kSplitter);
    // Shares the splitter's rectangle and stays hidden, serving as the indicator while the
    // splitter is dragged.
    sbPic = &f.AddPictureBox("sbPic");
    sbPic->SetBorder(false);
    sbPic->SetFillColor(0x808080);  // the drag indicator must show against the panes
    place(*sbPic, kSplitter);
    sbPic->SetVisible(false);
}

// Builds two adapters. on calls a FrmCRSub member and part calls a lambda given the window. Both
// lock the weak pointer, do nothing once the window is gone, and hold Busy for the whole handler.
void FrmCRSub::WireEvents() {
    std::weak_ptr<FrmCRSub> weak = weak_from_this();
    // Other users' changes wait until the event that is running ends.
    auto on = [weak](auto member) {
        return [weak, member](auto&&... args) {
            if (auto self = weak.lock()) {
                OtherChanges::Busy busy(self->otherChanges_);
                ((*self).*member)(std::forward<decltype(args)>(args)...);
            }
        };
    };
    auto& fe = controls_.form->Events();
    fe.Load = on(&FrmCRSub::Form_Load);
    fe.Activate = on(&FrmCRSub::Form_Activate);
    fe.Deactivate = on(&FrmCRSub::Form_Deactivate);
    fe.QueryUnload = on(&FrmCRSub::Form_QueryUnload);
    fe.Unload = on(&FrmCRSub::Form_Unload);
    fe.Resize = on(&FrmCRSub::Form_Resize);

    // The parts live as long as the window: the handlers reach them through it.
    auto part = [weak](auto member) {
        return [weak, member](auto&&... args) {
            if (auto self = weak.lock()) {
                OtherChanges::Busy busy(self->otherChanges_);
                member(*self, std::forward<decltype(args)>(args)...);
            }
        };
    };
    auto& c = controls_;
    // A node or item whose object is gone refreshes its parent instead; the parent of a gone
    // node becomes current, so nothing is left showing the object.
    c.tv->Events().NodeClick = part([](FrmCRSub& f, w::TreeNode n) {
        // When the clicked node's object is gone, the parent node is clicked instead. If the
        // parent is not in the tree, nothing is clicked. A null node goes straight to NodeClick.
        if (n) {
            if (auto parent = f.stale_.GoneFrom(GetKeyID(n), n.Text())) {
                if (w::TreeNode p = f.controls_.tv->Node(NodeKey(*parent))) f.selection_.NodeClick(p);
                return;
            }
        }
        f.selection_.NodeClick(n);
    });
    c.tv->Events().Expand = part([](FrmCRSub& f, w::TreeNode n) { f.loader_.TV_Expand(n); });
    c.lv->Events().ItemClick = part([](FrmCRSub& f, w::ListItem i) {
        // A gone list item ends the click with no parent selected.
        if (i && f.stale_.GoneFrom(GetKeyID(i), i.Text())) return;
        f.list_.LV_ItemClick(i);
    });
    c.lv->Events().DblClick = part([](FrmCRSub& f) { f.list_.LV_DblClick(); });
    c.cboClass->Events().Click = part([](FrmCRSub& f) { f.selector_.CboClass_Click(); });
    c.cmdHide->Events().Click = on(&FrmCRSub::CmdHide_Click);
    c.cmdRefresh->Events().Click = on(&FrmCRSub::CmdRefresh_Click);
    c.sbImg->Events().MouseDown = on(&FrmCRSub::SbImg_MouseDown);
    c.sbImg->Events().MouseMove = on(&FrmCRSub::SbImg_MouseMove);
    c.sbImg->Events().MouseUp = on(&FrmCRSub::SbImg_MouseUp);
    c.timTest->Events().Tick = on(&FrmCRSub::TimTest_Timer);
    c.timNote->Events().Tick = part([](FrmCRSub& f) { f.statusNote_.Expire(); });

    fe.KeyDown = part([](FrmCRSub& f, int& key, int& shift) {
        // A key used by the splitter is set to 0, so neither keys_ nor the form handles it again.
        if (f.SplitterKey(key, shift)) {
            key = 0;
            return;
        }
        f.keys_.Form_KeyDown(key, shift);
    });
    c.bar->Events().ToolClick = part([](FrmCRSub& f, const std::shared_ptr<w::ITool>& t) {
        f.commands_.HandleToolClick(t);
    });
    c.bar->Events().BandOpen = part([](FrmCRSub& f, const std::shared_ptr<w::IBand>& b, w::CancelFlag& cancel) {
        f.commands_.HandleBandOpen(b, cancel);
    });
    c.tv->Events().MouseDown = part([](FrmCRSub& f, int b, int s, double x, double y) {
        f.commands_.TV_MouseDown(b, s, x, y);
    });
    c.lv->Events().MouseDown = part([](FrmCRSub& f, int b, int s, double x, double y) {
        f.commands_.LV_MouseDown(b, s, x, y);
    });
    c.tv->Events().StartDrag = part([](FrmCRSub& f, w::DragStart& start) { f.mover_.TV_OLEStartDrag(start); });
    c.tv->Events().DragDrop = part([](FrmCRSub& f, const std::string& data, const w::DropInfo& drop) {
        f.mover_.TV_OLEDragDrop(data, drop);
    });
    // Needs no window, so it is wired directly, without the weak lock or the Busy guard.
    c.tv->Events().BeforeLabelEdit = [](int& cancel) { CommandRouter::BeforeLabelEdit(cancel); };
    c.lv->Events().BeforeLabelEdit = [](int& cancel) { CommandRouter::BeforeLabelEdit(cancel); };
    c.lv->Events().ColumnClick = part([](FrmCRSub& f, int column) { f.commands_.LV_ColumnClick(column); });
}

contracts::SystemContextRef FrmCRSub::CrWin() const { return session::SystemContext(); }

std::shared_ptr<contracts::IReportPeriod> FrmCRSub::CurCycle() const { return CurrentCycle(); }

// Runs the toolkit's event pump, so pending handlers run nested inside the caller, as the
// self-test's event passes rely on.
void FrmCRSub::DoEvents() { toolkit_->Screen().DoEvents(); }

void FrmCRSub::TimTest_Timer() { notifications_.RunSelfTest(); }

// Converts the stored integer bounds to a rectangle of doubles.
w::Rect FrmCRSub::ContentArea() const {
    return w::Rect{static_cast<double>(contentLeft_), static_cast<double>(contentTop_),
                   static_cast<double>(contentWidth_), static_cast<double>(contentHeight_)};
}

}  // namespace quenta::navigator
