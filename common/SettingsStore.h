#pragma once

#include <QString>

namespace common {

// Per-user text values of application "Corvanta", section "Quillstrip Software", by key.
// There is no cache and no save step: a read sees the last write at once.
class SettingsStore
{
public:
    virtual ~SettingsStore() = default;

    // The stored text, or defaultText when the key is absent. Never creates anything.
    virtual QString read(const QString& key, const QString& defaultText) const = 0;

    // Stores the text at once. Raises common::AppError when the store cannot be written.
    virtual void write(const QString& key, const QString& text) = 0;
};

} // namespace common
