#pragma once
// Moves the consolidation structure between a database and a group file. Objects are matched
// by number: a scheme type by its number, a scheme by its type and number, a company, a rate
// system and a currency scheme by their numbers, a scheme's company by both. Applying a file
// adds what the database lacks, all in one transaction, and leaves what it has as it is.
#include <cstddef>
#include <string>
#include <vector>

#include "services/database.h"
#include "wizards/group_file.h"

namespace platform::wizards {

enum class GroupPart { SchemeType, Scheme, Company, SchemeCompany, RateSystem, CurrencyScheme };

// One object of the file and what applying the file does with it.
struct PlanEntry {
    GroupPart part = GroupPart::SchemeType;
    std::string label;     // e.g. "合并方案 0101 集团合并"
    bool present = false;  // already in the database: skipped
    std::string note;      // how it is added when that differs from the file
};

struct ImportPlan {
    std::vector<PlanEntry> entries;  // parents before the objects below them
    std::size_t Added() const;
    std::size_t Skipped() const;
    // "新增 3 项，跳过 12 项（已存在）"
    std::string Summary() const;
};

class GroupExchange {
public:
    explicit GroupExchange(services::DatabaseRef db);

    // The whole structure of the database, ordered by number.
    GroupFile Snapshot() const;
    // Writes Snapshot() to path and returns what it wrote.
    GroupFile Export(const std::string& path) const;

    // What Import would do, without changing anything. Raises runtime::Error when the file
    // refers to a number that neither the file nor the database holds.
    ImportPlan Plan(const GroupFile& file) const;
    // Adds what the plan adds in one transaction; on any error nothing is changed.
    ImportPlan Import(const GroupFile& file);

private:
    services::DatabaseRef db_;
};

// "合并方案类型 2 个，合并方案 6 个，..." for the user.
std::string DescribeContents(const GroupFile& file);

}  // namespace platform::wizards
