#pragma once
// Counts every heap allocation of the benchmark executable, so a benchmark can report how
// many its measured loop made.

namespace canopy::bench {

long allocationCount();

} // namespace canopy::bench
