#pragma once
// The identity of a database and the demo data a new one is seeded with.
#include <memory>
#include <string>

#include "services/database.h"

namespace services {

// Stores the configured name in a new database and seeds it (when the configuration asks);
// returns the name the database carries.
std::string EnsureIdentityAndSeed(const std::shared_ptr<Database>& db);

}  // namespace services
