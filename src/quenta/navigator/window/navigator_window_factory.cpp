/*
 * Builds the console entry's navigator window and registers the factory that makes it.
 * MakeNavigatorWindow checks the module state's toolkit with session::Require and wraps a new
 * frmCRSub in CRSubWindow.
 */
#include "quenta/navigator/window/navigator_window_factory.h"

#include "quenta/session/framework_objects.h"
#include "quenta/module_state.h"

namespace quenta::navigator {

// Ten model fields are copied by name into a new dictionary. The copy does not follow later
// changes to the model.
runtime::ParamDictionaryRef CRSubWindow::NavigatorFields() const {
    const NavigatorModel& m = window_->Model();
    auto d = runtime::ParamDictionary::Create();
    d->Item("CurPathKey", m.CurPathKey);
    d->Item("CurPathName", m.CurPathName);
    d->Item("CurPathTypeID", m.CurPathTypeID);
    d->Item("CurPathTag", m.CurPathTag);
    d->Item("CurPathReadOnly", m.CurPathReadOnly);
    d->Item("SelectionSource", m.SelectionSource);
    d->Item("SelectedKey", m.SelectedKey);
    d->Item("SelectedTypeID", m.SelectedTypeID);
    d->Item("SelectedTag", m.SelectedTag);
    d->Item("SelectedReadOnly", m.SelectedReadOnly);
    return d;
}

std::shared_ptr<quenta::INavigatorWindow> MakeNavigatorWindow() {
    session::Require(State().toolkit, "widget toolkit");
    return std::make_shared<CRSubWindow>(FrmCRSub::Create(State().toolkit));
}

// Registering again replaces the factory stored before.
void RegisterNavigatorWindow() { State().navigatorFactory = MakeNavigatorWindow; }

}  // namespace quenta::navigator
