#pragma once
// Counts heap allocations made through the global operator new, so benchmarks can report
// allocations per iteration. A benchmark program that includes this links
// tl_count_allocations (bench/CMakeLists.txt), which holds the counting operators.

// Allocations made since the program started.
long long AllocationCount();
