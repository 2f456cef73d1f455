#pragma once

#include <string>

namespace fold {

// A new file written beside a regular file and renamed over it, so that the file holds either all
// of its old bytes or all of the new ones. Dropped before commit(), the new file is removed and
// the original stays as it was.
class ReplacementFile
{
public:
    // Creates the new file in path's folder, with path's permissions and, where the system
    // allows, its group. Throws FileError when path is no regular file (a symbolic link, say) or
    // its folder takes no new file.
    explicit ReplacementFile(std::string path);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    int descriptor() const { return m_fd; }

    // Closes the new file and renames it over the original; with a backup suffix, the original
    // is first renamed to its name followed by the suffix. Throws FileError, the original then
    // still under its name.
    void commit(const std::string& backupSuffix);

private:
    std::string m_path;
    std::string m_newPath; // empty once renamed
    int m_fd = -1;
};

} // namespace fold
