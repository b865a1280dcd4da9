#include "display_bar.h"

#include "runtime/text.h"

namespace platform::console {

namespace {

// Position of a shown (non-separator) tool of that name in the row, or -1.
int IndexOf(const std::vector<std::shared_ptr<w::ITool>>& row, const std::string& name) {
    for (std::size_t i = 0; i < row.size(); ++i)
        if (!row[i]->IsSeparator() && runtime::text::EqualsNoCase(row[i]->Name(), name)) return static_cast<int>(i);
    return -1;
}

// Drops separators at either end and separators that follow another one.
void TidySeparators(std::vector<std::shared_ptr<w::ITool>>& row) {
    std::vector<std::shared_ptr<w::ITool>> out;
    for (auto& t : row) {
        if (t->IsSeparator() && (out.empty() || out.back()->IsSeparator())) continue;
        out.push_back(std::move(t));
    }
    while (!out.empty() && out.back()->IsSeparator()) out.pop_back();
    row = std::move(out);
}

}  // namespace

std::vector<std::shared_ptr<w::ITool>> ShownToolRow(const w::IToolbar& bar) {
    std::vector<std::shared_ptr<w::ITool>> row;
    for (const auto& band : bar.Bands()) {
        if (!band || band->Kind() != w::BandKind::Toolbar || !band->Visible()) continue;
        int after = -1;                       // row position of this band's last tool seen
        std::shared_ptr<w::ITool> separator;  // this band's separator since that tool
        for (const auto& tool : band->Tools()) {
            if (!tool || !tool->Visible()) continue;
            if (tool->IsSeparator()) {
                separator = tool;
                continue;
            }
            int at = IndexOf(row, tool->Name());
            if (at < 0) {
                auto pos = after >= 0 ? static_cast<std::size_t>(after + 1) : row.size();
                // A band that starts its own group at the row's end is parted from the one before.
                if (!separator && after < 0 && !row.empty()) separator = bar.CreateTool(w::kSeparatorName);
                if (separator) row.insert(row.begin() + static_cast<std::ptrdiff_t>(pos++), separator);
                row.insert(row.begin() + static_cast<std::ptrdiff_t>(pos), tool);
                at = static_cast<int>(pos);
            }
            after = at;
            separator = nullptr;
        }
    }
    TidySeparators(row);
    return row;
}

}  // namespace platform::console
