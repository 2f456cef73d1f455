#pragma once

namespace transformer {

// How many cores this process may run on: those of its CPU affinity where the system tells them
// (taskset, a container's cpuset), else every core; 0 when unknown.
unsigned usableCores();

} // namespace transformer
