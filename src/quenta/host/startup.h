#pragma once
// Start-up of the login context at every console call.

namespace quenta::host {

// Creates the system context on the first call, re-initialises the current period from the
// login and resets its cycle and date from the settings store, sets the help file, and shows
// the tips window for the console's opening call. Raises what its steps raise.
void InitializeSystem();

}  // namespace quenta::host
