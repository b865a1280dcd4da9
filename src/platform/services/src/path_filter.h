#pragma once
// Reads the shape of the filter texts the services receive, to choose an index: a
// "FFullPath Like 'p\%'" filter narrows to the path range of p, a "FPathID=n" criterion to one
// id. The text itself is always applied by the record-set engine afterwards; these readers
// only pick candidates and never reach SQL.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace services {

// The lower-cased literal start every match of a lone "<field> Like '...'" has (wildcards
// % and *, [c] for a literal c, '' for a quote); nullopt for any other shape or no literal start.
std::optional<std::string> LikePrefix(std::string_view filter, std::string_view field);

// n of a lone "<field> = n" with an integer n.
std::optional<int32_t> EqualsInteger(std::string_view criterion, std::string_view field);

}  // namespace services
