#pragma once
// Versioned schema: migration n brings the database from version n-1 to n.
#include <vector>

#include "db_impl.h"

namespace services {

using Migration = std::vector<const char*>;  // statements; "{C}" marks a byte-order text column
const std::vector<Migration>& Migrations();

// Applies the missing migrations in one transaction that holds the write lock from before the
// version is read; returns the version reached.
int Migrate(Database::Impl& d);

}  // namespace services
