#pragma once
// Registers the shared property store, the diagnostics log, the help component and the tips
// window under their programmatic identifiers in the process registry.
namespace platform::support {

void RegisterSupport();

}  // namespace platform::support
