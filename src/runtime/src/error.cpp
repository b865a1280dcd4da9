/*
 * Defines the runtime's error value and two helpers around it. `CurrentExceptionAsError` turns the
 * exception being handled into an `Error`. `PendingError` gives each thread its own optional slot
 * for an `Error` to be held until later.
 */
#include "runtime/error.h"

#include <new>
#include <stdexcept>

namespace runtime {

Error::Error(int32_t number, std::string description, std::string source, std::string helpFile,
             int32_t helpContext)
    : number_(number),
      description_(std::move(description)),
      source_(std::move(source)),
      helpFile_(std::move(helpFile)),
      helpContext_(helpContext) {}

// Two errors are equal only when all five fields match, including help file and help context.
bool Error::operator==(const Error& o) const {
    return number_ == o.number_ && description_ == o.description_ && source_ == o.source_ &&
           helpFile_ == o.helpFile_ && helpContext_ == o.helpContext_;
}

// Must run inside a catch handler, since the bare rethrow needs an active exception. Memory
// exhaustion maps to number 7; other standard exceptions and unknown throws map to 51.
Error CurrentExceptionAsError() {
    try {
        throw;
    } catch (const Error& e) {
        return e;
    } catch (const std::bad_alloc&) {
        return Error(7, "Out of memory");
    } catch (const std::exception& e) {
        return Error(51, e.what());  // internal error
    } catch (...) {
        return Error(51, "Unknown error");
    }
}

std::optional<Error>& PendingError() {
    // `thread_local` gives each thread its own slot, so an error parked on one thread is never
    // seen by another.
    thread_local std::optional<Error> pending;
    return pending;
}

}  // namespace runtime
