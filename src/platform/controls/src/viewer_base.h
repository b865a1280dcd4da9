#pragma once
// What both viewers share: the toolkit their dialogs are built with, the catalogue of the
// services' database, the log of what they showed and the system context they were handed.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/viewers.h"
#include "edit_dialog.h"
#include "quenta/contracts/consolidation.h"
#include "runtime/error.h"
#include "runtime/object.h"
#include "services/catalog.h"

namespace platform::controls {

class ViewerBase {
public:
    ViewerBase(std::shared_ptr<w::IToolkit> toolkit, services::DatabaseRef db, std::shared_ptr<ViewerLog> log)
        : toolkit_(std::move(toolkit)), db_(std::move(db)), log_(std::move(log)) {}

protected:
    struct Column {
        const char* caption;
        double width;
    };

    // Shows a modal dialog: a heading, a list of rows and a close button. The caption and the
    // column captions are base texts, shown translated; the heading is shown as given.
    void ShowList(const std::string& member, const char* formName, const std::string& caption,
                  const std::string& heading, const std::vector<Column>& columns,
                  const std::vector<std::vector<std::string>>& rows);

    // Shows an editing dialog the caller has filled; `store` writes what it holds. True when
    // it stored. Without a toolkit nobody can answer a dialog, so nothing is stored.
    bool Edit(const std::string& member, EditDialog& dialog, std::function<void()> store);
    // The caption is a base text, shown translated.
    std::unique_ptr<EditDialog> NewDialog(const char* formName, const char* caption);

    // The scheme a tag names (the tag of a scheme's record is its id), or none.
    std::optional<services::SchemeInfo> Scheme(double tag) const;
    services::SchemeInfo NeedScheme(double id) const;
    services::SchemeTypeInfo NeedSchemeType(double id) const;

    services::Catalog Catalog() const;

    std::shared_ptr<w::IToolkit> toolkit_;
    services::DatabaseRef db_;
    std::shared_ptr<ViewerLog> log_;
    quenta::contracts::SystemContextRef crWin_;
};

// An error of a viewer: `member` is where it was raised.
runtime::Error ViewerError(const std::string& member, const std::string& description);

// "<what> <id> 不存在。" in the console's language.
std::string MissingText(const std::string& what, int32_t id);

// The entry of `list` with that id; a missing one (deleted meanwhile, perhaps by another
// console) is reported as "<what> <id> 不存在。" from `source`.
template <class T>
T Existing(const std::vector<T>& list, int32_t id, const std::string& what, const std::string& source) {
    for (const auto& entry : list)
        if (entry.id == id) return entry;
    throw runtime::Error(runtime::err::kItemNotFound, MissingText(what, id), source);
}

// An object id handed over as a double: a whole number from 1 up, else an error naming it.
int32_t IdOf(double id, const char* what);

// How a company stands in a scheme, as the viewers' lists show it.
std::string KindText(const services::SchemeCompanyInfo& membership);

// A tag as the user reads it: whole numbers without a decimal part.
std::string TagText(double tag);

// Names compared as sibling names are: blanks around them and ASCII letter case do not count.
bool SameName(const std::string& a, const std::string& b);

runtime::ObjectRef MakeViewOrg(std::shared_ptr<w::IToolkit> toolkit, services::DatabaseRef db,
                               std::shared_ptr<ViewerLog> log);
runtime::ObjectRef MakeViewMain(std::shared_ptr<w::IToolkit> toolkit, services::DatabaseRef db,
                                std::shared_ptr<ViewerLog> log);

}  // namespace platform::controls
