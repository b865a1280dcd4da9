#pragma once
// Registers every stand-in of the sibling services under its programmatic identifier in the
// process registry; the factories capture the database.
#include <memory>

#include "services/database.h"

namespace services {

void RegisterServices(std::shared_ptr<Database> db);
// Removes them again (tests, shutdown).
void UnregisterServices();

}  // namespace services
