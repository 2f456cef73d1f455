/*
 * Finds how many cores the process may run on and fixes, once per process, how many threads a
 * conversion may use, from QUILLSTRIP_THREADS or that count.
 */
#include "transformer/parallel/UsableCores.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

namespace transformer {

namespace {

unsigned chosenBudget()
{
    constexpr const char* kVariable = "QUILLSTRIP_THREADS";
    const char* setting = std::getenv(kVariable);
    if (setting == nullptr || *setting == '\0')
        return std::max(usableCores(), 1u);
    char* end = nullptr;
    const unsigned long count = std::strtoul(setting, &end, 10);
    // Any trailing character, a count of 0 or above 1024, or a leading minus throws: "8x", "0" and
    // "-3" all fail.
    if (*end != '\0' || count < 1 || count > 1024 || setting[0] == '-')
        throw std::runtime_error(std::string(kVariable) + '=' + setting +
                                 ": not a count of threads from 1");
    return static_cast<unsigned>(count);
}

} // namespace

unsigned usableCores()
{
#ifdef __linux__
    cpu_set_t cores;
    if (::sched_getaffinity(0, sizeof cores, &cores) == 0)
        return static_cast<unsigned>(CPU_COUNT(&cores));
#endif
    return std::thread::hardware_concurrency();
}

unsigned threadBudget()
{
    // Set on the first call only; a setting that throws leaves it unset, so the next call reads
    // and throws again.
    static const unsigned budget = chosenBudget();
    return budget;
}

} // namespace transformer
