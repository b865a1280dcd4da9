#pragma once
// One error type for every failure, the way the console's components report them.
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace runtime {

class Error : public std::exception {
public:
    Error() = default;
    Error(int32_t number, std::string description, std::string source = {},
          std::string helpFile = {}, int32_t helpContext = 0);

    int32_t Number() const { return number_; }
    const std::string& Description() const { return description_; }
    const std::string& Source() const { return source_; }
    const std::string& HelpFile() const { return helpFile_; }
    int32_t HelpContext() const { return helpContext_; }
    void SetSource(std::string s) { source_ = std::move(s); }

    const char* what() const noexcept override { return description_.c_str(); }
    bool operator==(const Error& o) const;

private:
    int32_t number_ = 0;
    std::string description_, source_, helpFile_;
    int32_t helpContext_ = 0;
};

// Well-known error numbers.
namespace err {
constexpr int32_t kOverflow = 6;
constexpr int32_t kSubscript = 9;
constexpr int32_t kTypeMismatch = 13;
constexpr int32_t kInvalidCall = 5;
constexpr int32_t kObjectRequired = 424;
constexpr int32_t kCannotCreateObject = 429;
constexpr int32_t kNoRight = static_cast<int32_t>(0x80044010u);
constexpr int32_t kItemNotFound = 3265;   // unknown field
constexpr int32_t kNoCurrentRecord = 3021;
constexpr int32_t kBadArgument = 3001;    // malformed filter/sort
}  // namespace err

// Converts whatever is being handled (inside a catch block) into an Error.
Error CurrentExceptionAsError();

// The pending error of the current thread, the caller's error that lookups and the
// log must leave untouched. Operations that catch and go on record what they caught here.
std::optional<Error>& PendingError();

// Saves the pending error on construction and puts it back on destruction.
class PreserveError {
public:
    PreserveError() : saved_(PendingError()) {}
    ~PreserveError() { PendingError() = saved_; }
    PreserveError(const PreserveError&) = delete;
    PreserveError& operator=(const PreserveError&) = delete;

private:
    std::optional<Error> saved_;
};

using ErrorReporter = std::function<void(const Error&)>;

// Runs an operation at a user-facing boundary: an error ends it and is reported once.
// Returns true when the operation ran to its end.
template <class F>
bool ReportAtBoundary(const ErrorReporter& report, F&& body) {
    try {
        body();
        return true;
    } catch (...) {
        Error e = CurrentExceptionAsError();
        PendingError() = e;
        if (report) {
            try { report(e); } catch (...) {}
        }
        return false;
    }
}

// Runs one step whose failure is ignored; the next step goes on regardless.
template <class F>
bool IgnoreStep(F&& step) noexcept {
    try {
        step();
        return true;
    } catch (...) {
        return false;
    }
}

// Runs a lookup that must never throw nor disturb the caller's pending error;
// returns the fallback when the lookup fails.
template <class T, class F>
T Preserving(T fallback, F&& body) noexcept {
    PreserveError keep;
    try {
        return body();
    } catch (...) {
        return fallback;
    }
}

}  // namespace runtime
