// The library's standalone start on the headless console: the period dialog confirms itself,
// the navigator runs its self-test walk and hides itself. The walk counts as completed only
// when it is seen: at the moment the navigator hides, the walk's nodes are present and
// expanded, and nothing was reported as an error.
#include <iostream>
#include <string>
#include <vector>

#include "console/console.h"
#include "driver/driver.h"
#include "framework/scripted_services.h"
#include "quenta/contracts/observation.h"
#include "runtime/error.h"
#include "widgets/model/toolkit.h"
#include "world.h"

namespace driver {

namespace w = quenta::contracts::widgets;

namespace {

// The nodes the walk expands, in its order.
const std::vector<std::string>& WalkNodes() {
    // The walk's keys, in order. They are checked only for presence and expansion at the moment
    // the navigator hides, and echoed in the pass line.
    static const std::vector<std::string> keys = {"K.5", "K.180", "K.1300", "K.1400"};
    return keys;
}

// Filled once by the hide observer. hidden stays false if frmCRSub never hides, which is reported
// as a failure.
struct Sighting {
    bool hidden = false;
    std::vector<std::string> missing, collapsed;
    std::size_t nodes = 0;
};

}  // namespace

// Returns 0 and prints to out only when DoTest returned normally and no problem was found. Every
// failure prints to err and returns 1, including errors thrown while building the World, which the
// outer handlers catch.
int RunSelfTest(const Options& options, std::ostream& out, std::ostream& err) {
    try {
        World world(options);
        auto standalone = std::dynamic_pointer_cast<quenta::contracts::IStandaloneStart>(world.app);
        // Without an IStandaloneStart there is nothing to run, so the test fails before any login
        // is published.
        if (!standalone) {
            err << "quenta-console: the library offers no standalone start\n";
            return 1;
        }
        world.console->Platform().PublishLogin(world.login);
        Sighting seen;
        world.toolkit->SetHideObserver([&seen](w::IForm& form) {
            // Only the first hide of frmCRSub counts, so the snapshot is the tree as the navigator
            // hides.
            if (form.Name() != "frmCRSub" || seen.hidden) return;
            seen.hidden = true;
            auto* tree = dynamic_cast<w::ITreeView*>(form.Control("TV"));
            // If there is no TV tree, 0 nodes are recorded and every walk key is reported missing.
            seen.nodes = tree ? tree->Count() : 0;
            for (const auto& key : WalkNodes()) {
                w::TreeNode node = tree ? tree->Node(key) : w::TreeNode();
                if (!node) seen.missing.push_back(key);
                else if (!node.Expanded()) seen.collapsed.push_back(key);
            }
        });
        try {
            standalone->DoTest();
        } catch (const runtime::Error& e) {
            err << "quenta-console: self-test: the standalone start ended with error " << e.Number() << ": "
                << e.Description() << "\n";
            return 1;
        }
        world.toolkit->SetHideObserver(nullptr);

        std::vector<std::string> problems;
        if (!seen.hidden) problems.push_back("the navigator never closed itself");
        for (const auto& k : seen.missing) problems.push_back("node " + k + " was not in the tree");
        for (const auto& k : seen.collapsed) problems.push_back("node " + k + " was not expanded");
        // Reported errors and shown messages fail the test even when the walk itself looked right.
        for (const auto& e : world.framework->Errors())
            problems.push_back("error " + std::to_string(e.Number()) + " reported: " + e.Description());
        for (const auto& m : world.framework->Messages()) problems.push_back("message shown: " + m);
        if (!problems.empty()) {
            err << "quenta-console: self-test failed:\n";
            for (const auto& p : problems) err << "  " << p << "\n";
            return 1;
        }
        out << "self-test passed: the walk expanded";
        for (const auto& k : WalkNodes()) out << " " << k;
        out << "; " << seen.nodes << " nodes in the tree\n";
        return 0;
    } catch (const runtime::Error& e) {
        err << "quenta-console: " << e.Description() << "\n";
        return 1;
    } catch (const std::exception& e) {
        err << "quenta-console: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace driver
