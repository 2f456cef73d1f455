#pragma once

// Read-only data that a conversion with the default options never reads goes after all other
// read-only data of the program. A page fault maps the pages around the one read (up to 64 KiB
// of them) when the file's pages are cached, so cold data among the hot tables would be mapped,
// and counted as resident memory, on every run.
#if defined(__ELF__)
#define QUILLSTRIP_COLD_DATA [[gnu::section(".lrodata")]]
#else
#define QUILLSTRIP_COLD_DATA
#endif
