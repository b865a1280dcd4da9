#pragma once
// The group file: the consolidation structure of a database as a UTF-8 JSON document, every
// reference between its objects made by number, so that it can be applied to another database.
// Reading checks the form of the document only; references are resolved against a database
// when the file is applied (group_exchange.h).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/date.h"

namespace platform::wizards {

inline constexpr std::string_view kGroupFileFormat = "Quenta.GroupFile";
inline constexpr int kGroupFileVersion = 1;

struct GroupFile {
    struct SchemeType {
        std::string number, name;
    };
    struct Member {
        std::string company;  // company number
        int kind = 1;         // 1 company, 2 company of the second kind
        bool holding = false;
    };
    struct Scheme {
        std::string type;    // scheme type number
        std::string parent;  // number of the parent scheme of the same type; empty at the first level
        std::string number, name;
        runtime::Date validFrom;
        std::optional<runtime::Date> validTo;
        std::vector<Member> companies;
    };
    struct Company {
        std::string number, name;
    };
    struct RateSystem {
        std::string number, name, baseCurrencyName, baseCurrencyNumber, operatorName;
    };
    struct CurrencyScheme {
        std::string number, name, remark;
        std::string rateSystem;  // rate system number; empty when none
    };

    std::vector<SchemeType> schemeTypes;
    std::vector<Scheme> schemes;
    std::vector<Company> companies;
    std::vector<RateSystem> rateSystems;
    std::vector<CurrencyScheme> currencySchemes;
};

// Raise runtime::Error with a description for the user: unreadable file, not JSON, another
// format or version, a missing or mistyped field, a number given twice, parents in a circle.
GroupFile ParseGroupFile(std::string_view json);
GroupFile ReadGroupFile(const std::string& path);

std::string FormatGroupFile(const GroupFile& file);
// Replaces the file as a whole or leaves it as it was.
void WriteGroupFile(const GroupFile& file, const std::string& path);

}  // namespace platform::wizards
