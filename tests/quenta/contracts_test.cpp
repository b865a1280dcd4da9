// Every contract header compiles on its own terms, and the programmatic identifiers are
// complete and unique without regard to case.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "quenta/contracts/child_frame.h"
#include "quenta/contracts/consolidation.h"
#include "quenta/contracts/console.h"
#include "quenta/contracts/console_controls.h"
#include "quenta/contracts/data_services.h"
#include "quenta/contracts/database_identity.h"
#include "quenta/contracts/diagnostics_log.h"
#include "quenta/contracts/framework.h"
#include "quenta/contracts/function_control.h"
#include "quenta/contracts/function_log.h"
#include "quenta/contracts/help.h"
#include "quenta/contracts/language.h"
#include "quenta/contracts/prog_ids.h"
#include "quenta/contracts/property_store.h"
#include "quenta/contracts/report_view.h"
#include "quenta/contracts/security.h"
#include "quenta/contracts/tips.h"
#include "quenta/contracts/tree_services.h"
#include "quenta/contracts/viewers.h"
#include "quenta/contracts/wizards.h"
#include "runtime/text.h"

namespace progid = quenta::contracts::progid;

namespace {

// Each id is lowered with ToLowerAscii before insertion. insert's second member is false on a
// repeat, so two ids that differ only in case fail here.
TEST(ProgIdsTest, AreUniqueWithoutRegardToCase) {
    std::set<std::string> seen;
    for (std::string_view id : progid::kAll)
        EXPECT_TRUE(seen.insert(runtime::text::ToLowerAscii(id)).second) << "duplicate id " << id;
}

// Requires exactly one dot between two parts, each starting with a letter and holding only letters
// and digits. A second dot, an empty part or a leading digit fails.
TEST(ProgIdsTest, AreLibraryDotClass) {
    const std::regex form(R"([A-Za-z][A-Za-z0-9]*\.[A-Za-z][A-Za-z0-9]*)");
    for (std::string_view id : progid::kAll)
        EXPECT_TRUE(std::regex_match(std::string(id), form)) << id;
}

// Reads the header named by QUENTA_PROG_IDS_HEADER and collects the value of each declaration the
// pattern matches. It then requires that set to equal kAll's. The size check catches a value
// listed twice in kAll, which the set would otherwise hide.
TEST(ProgIdsTest, EveryConstantOfTheHeaderIsListed) {
    std::ifstream in(QUENTA_PROG_IDS_HEADER);
    ASSERT_TRUE(in) << QUENTA_PROG_IDS_HEADER;
    std::stringstream text;
    text << in.rdbuf();
    const std::string header = text.str();
    // Group 2 is the quoted value. Only declarations written exactly as "inline constexpr
    // std::string_view kName = ..." are seen.
    const std::regex constant(R"re(inline constexpr std::string_view (k\w+) = "([^"]+)")re");
    std::set<std::string> declared;
    for (auto it = std::sregex_iterator(header.begin(), header.end(), constant); it != std::sregex_iterator(); ++it)
        declared.insert((*it)[2]);
    std::set<std::string> listed(progid::kAll.begin(), progid::kAll.end());
    EXPECT_EQ(declared, listed);
    EXPECT_EQ(listed.size(), progid::kAll.size());
}

// Each of these four ids must begin with "Quenta." in any case.
TEST(ProgIdsTest, TheLibrarysOwnIdsCarryItsName) {
    for (std::string_view id : {progid::kApplication, progid::kSubAppEvent, progid::kControlAppEvent, progid::kEnums})
        EXPECT_TRUE(runtime::text::StartsWithNoCase(id, "Quenta.")) << id;
}

}  // namespace
