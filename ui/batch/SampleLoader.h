#pragma once

#include <QString>

namespace common {
class SettingsStore;
class UiServices;
} // namespace common

namespace batchwin {

class FileList;

// Appends, in order, each path of the installed sample list (setting "Snapshot") that exists and
// is not listed yet, then offers to open `samplesFolder`. Failures pass to the caller.
void LoadSampleFiles(FileList& list,
                     const common::SettingsStore& settings,
                     common::UiServices& ui,
                     const QString& samplesFolder);

} // namespace batchwin
