#pragma once

#include <cstdlib>

// scripts/test's smoke pass of the benchmarks sets VANTO_BENCH_SMOKE: each case runs once with its rounds and fixed
// waits cut short, only to show that it runs and that its checks hold (its figures then mean nothing). It is read
// when the cases are registered too, so that their counts of rounds can follow it.
namespace vanto::bench {

inline bool isSmokePass() {
    return std::getenv("VANTO_BENCH_SMOKE") != nullptr;
}

// `measured` when measuring, `smoke` in the smoke pass.
template <typename Value>
Value measuredOr(Value measured, Value smoke) {
    return isSmokePass() ? smoke : measured;
}

}  // namespace vanto::bench
