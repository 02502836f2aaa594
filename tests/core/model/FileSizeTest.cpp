/*
 * Checks that byte counts print in decimal units, with more decimals as the unit grows.
 */
#include "core/model/FileSize.h"

#include <gtest/gtest.h>

namespace vanto {
namespace {

TEST(FileSizeTest, DecimalUnitsWithTheirPrecision) {
    // Rounding can carry into the next unit: 999,500 would round to 1000 KB, so it prints as 1 MB.
    // KB has no decimals, MB up to one and larger units up to two, with trailing zeros dropped.
    const struct {
        std::int64_t bytes;
        const char* text;
    } cases[] = {
        {0, "Zero KB"},
        {1, "1 byte"},
        {2, "2 bytes"},
        {845, "845 bytes"},
        {999, "999 bytes"},
        {1'000, "1 KB"},
        {1'234, "1 KB"},
        {1'500, "2 KB"},
        {1'499, "1 KB"},
        {999'499, "999 KB"},
        {999'500, "1 MB"},
        {1'000'000, "1 MB"},
        {1'050'000, "1.1 MB"},
        {1'049'999, "1 MB"},
        {12'345'678, "12.3 MB"},
        {999'950'000, "1 GB"},
        {1'234'567'890, "1.23 GB"},
        {1'205'000'000, "1.21 GB"},
        {1'500'000'000, "1.5 GB"},
        {2'000'000'000'000, "2 TB"},
        {3'456'000'000'000'000, "3.46 PB"},
        {9'223'372'036'854'775'807, "9.22 EB"},
        {-845, "-845 bytes"},
        {-1'234'567'890, "-1.23 GB"},
    };
    for (const auto& c : cases) EXPECT_EQ(FileSize::string(c.bytes), c.text) << c.bytes;
}

}  // namespace
}  // namespace vanto
