/*
 * Each fake answers its contract from public fields that a test sets beforehand, such as value,
 * same, enabled or granted. It appends each call's arguments to a public vector or counter that
 * the test reads afterwards. No fake holds a reference to another, so a test can arrange and check
 * each service on its own. The calls are recorded whatever the outcome, including calls that are
 * about to raise.
 */
#pragma once
// Recording fakes of the console's utilities and the sibling services the console entry
// uses: property store, security, database identity, tips, help, function and diagnostics
// logs, import and export wizards.
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "quenta/contracts/database_identity.h"
#include "quenta/contracts/diagnostics_log.h"
#include "quenta/contracts/function_log.h"
#include "quenta/contracts/help.h"
#include "quenta/contracts/property_store.h"
#include "quenta/contracts/security.h"
#include "quenta/contracts/tips.h"
#include "quenta/contracts/wizards.h"
#include "runtime/error.h"
#include "runtime/param_dictionary.h"

namespace quenta::fakes {

namespace c = quenta::contracts;

class FakePropertyStore : public c::ISharedPropertyStore {
public:
    runtime::Variant GetProperty(int32_t processId, const std::string& name) override {
        calls.push_back({processId, name});
        // The call is recorded before the raise, so a failing read still counts in calls.
        if (fail) throw runtime::Error(429, "Cannot create object", "PropsMgr.ShareProps");
        return value;
    }
    runtime::Variant value;
    bool fail = false;
    std::vector<std::pair<int32_t, std::string>> calls;
};

struct AccessCheckCall {
    std::string props;
    int32_t subsystem, right, kind;
    bool raiseOnDenial;
};

class FakeSecurity : public c::ISecurityInfo {
public:
    // Granted rights are (right, kind) pairs; a denial raises the no-right error when asked to.
    bool AccessCheck(const std::string& props, int32_t subsystem, int32_t right, int32_t kind,
                     bool raiseOnDenial) override;
    // AccessCheck grants a right only when this set holds the exact (right, kind) pair; the
    // subsystem and props arguments do not affect the outcome.
    std::set<std::pair<int32_t, int32_t>> granted;
    std::vector<AccessCheckCall> calls;
};

class FakeBaseInfo : public c::IBaseInfo {
public:
    bool IsSameDatabase(const runtime::ParamDictionaryRef& dctPara) override {
        calls.push_back(dctPara);
        return same;
    }
    // The default of true means a test must opt in to the different-database path.
    bool same = true;
    std::vector<runtime::ParamDictionaryRef> calls;
};

class FakeTips : public c::ITips {
public:
    void Show(bool flag, int32_t subsystem) override { calls.push_back({flag, subsystem}); }
    std::vector<std::pair<bool, int32_t>> calls;
};

class FakeHelp : public c::IHelpViewer {
public:
    // Only the help id is kept; the other five arguments are ignored, and the result is an empty
    // Variant.
    runtime::Variant ShowHELP(int32_t& helpId, int16_t, std::string&, int32_t&, std::string&, int32_t&) override {
        topics.push_back(helpId);
        return {};
    }
    std::vector<int32_t> topics;
};

struct FunctionLogCall {
    std::string code;
    int32_t kind;
    runtime::Variant detail;
};

class FakeFunctionLog : public c::IFunctionLog {
public:
    runtime::Variant WriteLog(const std::string& code, int32_t kind, const runtime::Variant& detail) override {
        calls.push_back({code, kind, detail});
        // The result is the constant 1 for every call, whatever the code, kind or detail.
        return int32_t{1};
    }
    std::vector<FunctionLogCall> calls;
};

class FakeDiagnosticsLog : public c::IDiagnosticsLog {
public:
    runtime::Variant LogStart(const std::string& text) override {
        starts.push_back(text);
        // The handle is the count of starts so far, so the first start gets 1, the second 2, and
        // handles passed to LogEnd can be matched to their starts.
        return static_cast<int32_t>(starts.size());
    }
    void LogEnd(int32_t handle, int32_t status) override { ends.push_back({handle, status}); }
    bool IsEnabled() const override { return enabled; }
    bool enabled = true;
    std::vector<std::string> starts;
    std::vector<std::pair<int32_t, int32_t>> ends;
};

class FakeImportTool : public c::IImportTool {
public:
    // These count the number of times each wizard was asked for; they do not record the order of
    // calls.
    void ViewWizard() override { ++wizards; }
    int wizards = 0;
};

class FakeFileApply : public c::IFileApply {
public:
    void ViewGroupExport() override { ++exports; }
    void ViewGroupImport() override { ++imports; }
    int exports = 0, imports = 0;
};

}  // namespace quenta::fakes
