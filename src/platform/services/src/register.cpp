/*
 * Registers a factory for each service in the runtime component registry under its prog id, and
 * removes them again. The kMakers table drives both functions, so an entry added there is both
 * registered and unregistered.
 */
#include "services/register.h"

#include "factories.h"
#include "quenta/contracts/prog_ids.h"
#include "runtime/component_registry.h"

namespace services {

namespace {

namespace id = quenta::contracts::progid;

using Maker = runtime::ObjectRef (*)(const DatabaseRef&);

const std::pair<std::string_view, Maker> kMakers[] = {
    {id::kTreeViewInfo, MakeTreeViewInfo},     {id::kTreeViewUpdate, MakeTreeViewUpdate},
    {id::kSecurity, MakeSecurityInfo},         {id::kRateInfo, MakeRateInfo},
    {id::kRateUpdate, MakeRateUpdate},         {id::kSchemaInfo, MakeSchemaInfo},
    {id::kSchemaUpdate, MakeSchemaUpdate},     {id::kOrgFrameWorkInfo, MakeOrgFrameWorkInfo},
    {id::kOrgCompanyInfo, MakeOrgCompanyInfo}, {id::kBaseInfo, MakeBaseInfo},
    {id::kFunctionLog, MakeFunctionLog},       {id::kSystemContext, MakeSystemContext},
    {id::kReportPeriod, MakeReportPeriod},
};

}  // namespace

void RegisterServices(std::shared_ptr<Database> db) {
    auto& registry = runtime::ComponentRegistry::Instance();
    for (const auto& [progId, make] : kMakers)
        registry.Register(progId, [db, make = make] { return make(db); });
    // This factory needs no database, so it is registered outside the table and must be
    // unregistered separately as well.
    registry.Register(id::kSchemeType, [] { return MakeSchemeType(); });
}

void UnregisterServices() {
    auto& registry = runtime::ComponentRegistry::Instance();
    for (const auto& [progId, make] : kMakers) registry.Unregister(progId);
    registry.Unregister(id::kSchemeType);
}

}  // namespace services
