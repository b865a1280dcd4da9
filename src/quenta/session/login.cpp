/*
 * Gives access to the login context through the component registry and the module state. Login
 * properties come from a shared property store keyed by this process's ID, and each rights check
 * creates its own security object. The current scheme type is created empty on demand and kept in
 * the module state.
 */
#include "quenta/session/login.h"

#include "quenta/contracts/prog_ids.h"
#include "quenta/contracts/property_store.h"
#include "quenta/contracts/security.h"
#include "quenta/module_state.h"
#include "quenta/session/framework_objects.h"
#include "quenta/session/platform_info.h"
#include "runtime/component_registry.h"

namespace quenta::session {

namespace progid = contracts::progid;

std::string GetLoginProps() {
    // A new store object is created on each call, so the property string is read fresh every time.
    auto store = runtime::CreateObject<contracts::ISharedPropertyStore>(progid::kSharedPropertyStore);
    return store->GetProperty(CurrentProcessId(), "PropsString").ToString();
}

bool CheckRight(const std::string& props, int32_t right, int32_t kind, bool raiseOnDenial) {
    auto security = runtime::CreateObject<contracts::ISecurityInfo>(progid::kSecurity);
    // The right is checked under the library's rights subsystem number.
    return security->AccessCheck(props, kRightsSubsystem, right, kind, raiseOnDenial);
}

contracts::SystemContextRef SystemContext() { return State().systemContext; }

std::string ContextProps() {
    auto login = Require(State().systemContext, "SystemContext").LoginInfo();
    return Require(login, "LoginInfo").PropsString();
}

std::shared_ptr<contracts::ISchemeType> NewEmptySchemeType() {
    return runtime::CreateObject<contracts::ISchemeType>(progid::kSchemeType);
}

std::shared_ptr<contracts::ISchemeType> CurrentSchemeType() {
    auto& type = State().currentSchemeType;
    // The new empty scheme type is stored, so later calls return the same object until another is
    // set.
    if (!type) type = NewEmptySchemeType();
    return type;
}

void SetCurrentSchemeType(std::shared_ptr<contracts::ISchemeType> type) {
    // Setting null makes the next CurrentSchemeType call create and store a new empty one.
    State().currentSchemeType = std::move(type);
}

}  // namespace quenta::session
