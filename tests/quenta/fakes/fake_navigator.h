/*
 * Records in log, in order, each call a navigator window receives, keeping the parent handle and
 * frame it is given and returning a fixed handle from Handle. It also takes other users' change
 * notices and logs their sequence numbers.
 */
#pragma once
// A navigator window that records what the console entry does with it.
#include <string>
#include <vector>

#include "quenta/contracts/other_users_changes.h"
#include "quenta/navigator_window.h"

namespace quenta::fakes {

class FakeNavigator : public quenta::INavigatorWindow, public quenta::contracts::IOtherUsersChanges {
public:
    void SystemName(const std::string& name) override { log.push_back("SystemName=" + name); }
    void m_lParentHWND(quenta::contracts::widgets::WindowHandle parent) override {
        parentHandle = parent;
        log.push_back("m_lParentHWND");
    }
    void ThisForm(const quenta::contracts::ChildFrameRef& frame) override {
        thisForm = frame;
        log.push_back("ThisForm");
    }
    // Reads of Handle are logged like the setters, so their order against Show and ShowModal
    // appears in log.
    quenta::contracts::widgets::WindowHandle Handle() override {
        log.push_back("Handle");
        return handle;
    }
    void Show() override { log.push_back("Show"); }
    void ShowModal() override { log.push_back("ShowModal"); }
    void Unload() override { log.push_back("Unload"); }
    void OtherUsersChanged(const std::vector<quenta::contracts::ObjectChange>& changes, bool missedSome) override {
        // Changes with seq 3 and 7 and missedSome set log "OtherUsersChanged(missed): 3 7"; an
        // empty list logs just the prefix.
        std::string entry = missedSome ? "OtherUsersChanged(missed):" : "OtherUsersChanged:";
        for (const auto& c : changes) entry += " " + std::to_string(c.seq);
        log.push_back(entry);
    }

    quenta::contracts::widgets::WindowHandle handle = 0x7700;
    quenta::contracts::widgets::WindowHandle parentHandle = 0;
    quenta::contracts::ChildFrameRef thisForm;
    std::vector<std::string> log;
};

}  // namespace quenta::fakes
