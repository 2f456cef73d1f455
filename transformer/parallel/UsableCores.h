#pragma once

namespace transformer {

// How many cores this process may run on: those of its CPU affinity where the system tells them
// (taskset, a container's cpuset), else every core; 0 when unknown.
unsigned usableCores();

// How many threads a conversion may keep busy at once, decided once: QUILLSTRIP_THREADS where it is
// set, so that tests and benchmarks can choose, else usableCores(); at least 1. At 1 no thread is
// started besides the program's own. Throws std::runtime_error for a setting that is no count.
unsigned threadBudget();

} // namespace transformer
