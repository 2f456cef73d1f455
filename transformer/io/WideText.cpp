/*
 * Converts between UTF-8 and UTF-16 with the Windows conversion calls in two passes. The first
 * pass, given no buffer, returns the length needed, and the second fills a string of exactly that
 * length.
 */
#include "transformer/io/WideText.h"

#include <windows.h>

namespace transformer::wide {

std::string toUtf8(std::wstring_view text)
{
    // An empty input returns at once, because a length of zero makes both conversion calls fail.
    if (text.empty())
        return {};
    const int length = static_cast<int>(text.size());
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, result.data(), size, nullptr, nullptr);
    return result;
}

std::wstring fromUtf8(std::string_view text)
{
    if (text.empty())
        return {};
    const int length = static_cast<int>(text.size());
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring result(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), length, result.data(), size);
    return result;
}

} // namespace transformer::wide
