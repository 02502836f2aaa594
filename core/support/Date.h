#pragma once

#include <compare>

namespace vanto {

// A point in time: seconds since 2001-01-01 00:00:00 UTC, the form the item JSON stores.
struct Date {
    // Seconds between 1970-01-01 and 2001-01-01.
    static constexpr double unixEpochOffset = 978307200.0;

    double seconds = 0;

    static constexpr Date fromUnix(double unixSeconds) { return Date{unixSeconds - unixEpochOffset}; }
    constexpr double unixSeconds() const { return seconds + unixEpochOffset; }

    constexpr Date operator+(double s) const { return Date{seconds + s}; }
    constexpr Date operator-(double s) const { return Date{seconds - s}; }
    constexpr double operator-(Date other) const { return seconds - other.seconds; }

    friend constexpr bool operator==(Date, Date) = default;
    friend constexpr auto operator<=>(Date, Date) = default;
};

}  // namespace vanto
