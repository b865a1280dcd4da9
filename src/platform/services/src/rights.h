#pragma once
// The rights of the login's user, as stored in the database. A login without a user, or
// with a user the database does not know, holds no right.
#include <cstdint>
#include <optional>
#include <string>

#include "db_impl.h"

namespace services {

constexpr int32_t kRightsSubsystem = 64500;

struct UserInfo {
    int32_t id = 0;
    std::string login;
    bool admin = false;
};

std::optional<UserInfo> FindUser(Database::Impl& d, const std::string& props);
// Every bit of `kind` must be granted; kind 0 asks for nothing and is refused.
bool HasRight(Database::Impl& d, const std::string& props, int32_t subsystem, int32_t right, int32_t kind);
// Raises the no-right error (runtime::err::kNoRight) naming user, right and kind.
void DemandRight(Database::Impl& d, const std::string& props, int32_t subsystem, int32_t right, int32_t kind);
bool HasClassRight(Database::Impl& d, const std::string& props, int32_t schemeId);

}  // namespace services
