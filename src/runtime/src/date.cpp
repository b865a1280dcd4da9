/*
 * Stores a date as a signed count of seconds from 1899-12-30 00:00:00. It converts to and from
 * civil fields through day counts from 1970-01-01, shifted by kEpochOffset. The field getters
 * split the seconds with floor division, so times before the zero date still give a time of day of
 * 0 to 86399 seconds. The constructor raises kInvalidCall on bad fields, while Parse validates
 * first and returns nullopt instead. FromSerial, AddDays and DateOnly work on the seconds
 * directly.
 */
#include "runtime/date.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "runtime/error.h"

namespace runtime {
namespace {

// Days from 1970-01-01 for a civil date (H. Hinnant's algorithm).
constexpr int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Counting the year from March puts February, and any leap day, at its end; doy then runs from
    // 0 for March 1 to 365 for February 29.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

// A constant, not a value computed at start-up: dates built by other libraries' static
// initializers read it before this file's own initializers may have run.
constexpr int64_t kEpochOffset = DaysFromCivil(1899, 12, 30);  // days from 1970 to the zero date
static_assert(kEpochOffset == -25569, "the zero date must stay a compile-time constant");

// Rounds toward negative infinity: FloorDiv(-1, 86400) is 0 - 1 = -1, so one second before the
// zero date falls on 1899-12-29.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

bool Date::IsValid(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month);
}

int Date::DaysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
    return kDays[month - 1];
}

Date::Date(int year, int month, int day, int hour, int minute, int second) {
    if (!IsValid(year, month, day) || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59)
        throw Error(err::kInvalidCall, "Invalid date or time");
    const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kEpochOffset;
    secs_ = days * 86400 + hour * 3600 + minute * 60 + second;
}

Date Date::Now() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return Date(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

Date Date::Today() { return Now().DateOnly(); }

std::optional<Date> Date::Parse(std::string_view text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    std::string t(text);
    // Trim blanks.
    size_t a = t.find_first_not_of(" \t"), b = t.find_last_not_of(" \t");
    if (a == std::string::npos) return std::nullopt;
    t = t.substr(a, b - a + 1);
    char sep1 = 0, sep2 = 0;
    int consumed = 0;
    // %n does not count toward the result, so 5 means the year, both separators, the month and the
    // day were read; consumed marks where a time may follow.
    if (std::sscanf(t.c_str(), "%d%c%d%c%d%n", &y, &sep1, &mo, &sep2, &d, &consumed) != 5) return std::nullopt;
    if (sep1 != sep2 || (sep1 != '-' && sep1 != '/')) return std::nullopt;
    std::string rest = t.substr(static_cast<size_t>(consumed));
    if (!rest.empty()) {
        int n = 0;
        // Example " 14:30": the three-field form reads only two values. s is then reset, because a
        // match with trailing text may have set it, and the two-field form must also reach the end
        // of rest.
        if (std::sscanf(rest.c_str(), " %d:%d:%d%n", &h, &mi, &s, &n) == 3 && static_cast<size_t>(n) == rest.size()) {
        } else if (s = 0, n = 0, std::sscanf(rest.c_str(), " %d:%d%n", &h, &mi, &n) == 2 &&
                                      static_cast<size_t>(n) == rest.size()) {
        } else {
            return std::nullopt;
        }
    }
    // Checked here so invalid input gives nullopt rather than the constructor's kInvalidCall.
    if (!IsValid(y, mo, d) || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return std::nullopt;
    return Date(y, mo, d, h, mi, s);
}

Date Date::FromSerial(double serial) {
    Date r;
    r.secs_ = static_cast<int64_t>(std::llround(serial * 86400.0));
    return r;
}

double Date::Serial() const { return static_cast<double>(secs_) / 86400.0; }

int Date::Year() const {
    int y, m, d;
    CivilFromDays(FloorDiv(secs_, 86400) + kEpochOffset, y, m, d);
    return y;
}
int Date::Month() const {
    int y, m, d;
    CivilFromDays(FloorDiv(secs_, 86400) + kEpochOffset, y, m, d);
    return m;
}
int Date::Day() const {
    int y, m, d;
    CivilFromDays(FloorDiv(secs_, 86400) + kEpochOffset, y, m, d);
    return d;
}
// Subtracting the floored start of the day leaves 0 to 86399 seconds; for example, secs_ = -1
// gives 86399, which is hour 23.
int Date::Hour() const { return static_cast<int>((secs_ - FloorDiv(secs_, 86400) * 86400) / 3600); }
int Date::Minute() const { return static_cast<int>((secs_ - FloorDiv(secs_, 86400) * 86400) % 3600 / 60); }
int Date::Second() const { return static_cast<int>((secs_ - FloorDiv(secs_, 86400) * 86400) % 60); }
int Date::DayOfWeek() const {
    // 1899-12-30 was a Saturday (7).
    const int64_t days = FloorDiv(secs_, 86400);
    // Day 0 is a Saturday: (0 + 7 + 6) % 7 + 1 = 7. Day 1 gives (1 + 13) % 7 + 1 = 1, Sunday. Day
    // -1 gives 12 % 7 + 1 = 6, so the + 7 keeps a negative remainder from going below zero.
    return static_cast<int>(((days % 7) + 7 + 6) % 7) + 1;
}

Date Date::DateOnly() const {
    Date r;
    r.secs_ = FloorDiv(secs_, 86400) * 86400;
    return r;
}

Date Date::AddDays(int64_t days) const {
    Date r;
    r.secs_ = secs_ + days * 86400;
    return r;
}

Date Date::AddMonths(int months) const {
    int y = Year(), m = Month(), d = Day();
    // Months are counted from year 0. For 2024-01-31 plus 1, total = 24289, which gives 2024-02,
    // and day 31 is clamped to 29. The constructor raises kInvalidCall when the year leaves 1 to
    // 9999.
    int total = y * 12 + (m - 1) + months;
    int ny = total / 12, nm = total % 12 + 1;
    if (d > DaysInMonth(ny, nm)) d = DaysInMonth(ny, nm);
    return Date(ny, nm, d, Hour(), Minute(), Second());
}

std::string Date::ToDateString() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", Year(), Month(), Day());
    return buf;
}

std::string Date::ToDateTimeString() const {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", Year(), Month(), Day(), Hour(), Minute(), Second());
    return buf;
}

}  // namespace runtime
