#pragma once
// The median of a benchmark's repeated runs (the upper one of an even number): on a shared machine one slow
// run says more about the machine than about the program.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace kestrova::bench {

inline double Median(std::vector<double> values) {
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

}  // namespace kestrova::bench
