#pragma once

#include "transformer/ByteSink.h"
#include "transformer/io/InputFile.h"

#include <string>

namespace transformer {

// The output file. It is created or emptied only once it is known not to be the input file under
// another name (the same path, a symbolic or hard link), so the input can never be lost.
class OutputFile : public ByteSink
{
public:
    OutputFile(const char* path, const InputFile& input);
    ~OutputFile() override;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(const char* data, std::size_t size) override;
    // Closes the file, reporting a failure that only shows at closing.
    void close();

private:
    std::string m_path;
    int m_fd = -1;
};

} // namespace transformer
