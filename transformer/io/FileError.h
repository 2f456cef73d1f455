#pragma once

#include <stdexcept>
#include <string>

namespace transformer {

// A failure to open, read or write a file, told as "<path>: <reason>".
class FileError : public std::runtime_error
{
public:
    FileError(const std::string& path, const std::string& reason)
        : std::runtime_error(path + ": " + reason)
    {}
};

} // namespace transformer
