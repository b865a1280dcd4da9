/*
 * Declares one maker per service object, each returning its object as a runtime::ObjectRef; every
 * maker except MakeSchemeType takes a DatabaseRef.
 */
#pragma once
// Makers of the service objects; register.cpp files them under their identifiers.
#include <memory>

#include "runtime/object.h"
#include "services/database.h"

namespace services {

runtime::ObjectRef MakeTreeViewInfo(const DatabaseRef& db);
runtime::ObjectRef MakeTreeViewUpdate(const DatabaseRef& db);
runtime::ObjectRef MakeSecurityInfo(const DatabaseRef& db);
runtime::ObjectRef MakeRateInfo(const DatabaseRef& db);
runtime::ObjectRef MakeRateUpdate(const DatabaseRef& db);
runtime::ObjectRef MakeSchemaInfo(const DatabaseRef& db);
runtime::ObjectRef MakeSchemaUpdate(const DatabaseRef& db);
runtime::ObjectRef MakeOrgFrameWorkInfo(const DatabaseRef& db);
runtime::ObjectRef MakeOrgCompanyInfo(const DatabaseRef& db);
runtime::ObjectRef MakeBaseInfo(const DatabaseRef& db);
runtime::ObjectRef MakeFunctionLog(const DatabaseRef& db);
runtime::ObjectRef MakeSystemContext(const DatabaseRef& db);
runtime::ObjectRef MakeReportPeriod(const DatabaseRef& db);
// The only maker here that takes no database argument.
runtime::ObjectRef MakeSchemeType();

}  // namespace services
