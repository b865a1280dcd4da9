#pragma once
// Calendar date with time of day, second resolution, proleptic Gregorian.
#include <cstdint>
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace runtime {

class Date {
public:
    Date() = default;  // 1899-12-30 00:00:00, the zero date of the platform
    Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    static Date Today();
    static Date Now();
    // Accepts "yyyy-mm-dd", "yyyy-mm-dd hh:mm[:ss]", "yyyy/mm/dd" and "yyyy-m-d".
    static std::optional<Date> Parse(std::string_view text);
    static Date FromSerial(double serial);  // days since 1899-12-30, fraction = time of day

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int DayOfWeek() const;  // 1 = Sunday ... 7 = Saturday

    Date DateOnly() const;
    Date AddDays(int64_t days) const;
    Date AddMonths(int months) const;  // day clamped to the last day of the target month
    double Serial() const;
    int64_t DayNumber() const { return secs_ / 86400 - (secs_ % 86400 < 0 ? 1 : 0); }

    std::string ToDateString() const;      // yyyy-mm-dd
    std::string ToDateTimeString() const;  // yyyy-mm-dd hh:mm:ss

    static bool IsValid(int year, int month, int day);
    static int DaysInMonth(int year, int month);

    auto operator<=>(const Date&) const = default;

private:
    int64_t secs_ = 0;  // seconds since 1899-12-30 00:00:00
};

}  // namespace runtime
