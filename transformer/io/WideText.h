#pragma once

#include <string>
#include <string_view>

// Windows names files in UTF-16; the transformer carries paths as UTF-8 and converts only at the
// system call, so no name is narrowed to the ANSI code page.
namespace transformer::wide {

std::string toUtf8(std::wstring_view text);
std::wstring fromUtf8(std::string_view text);

} // namespace transformer::wide
