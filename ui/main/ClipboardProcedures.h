#pragma once

#include <QString>

namespace common {
class UiServices;
}

namespace mainwin {

// Another program may hold the clipboard for a moment, so each operation is tried up to 1000
// times without a pause and gives up silently.
inline constexpr int ClipboardAttempts = 1000;

void ClearClipboard(common::UiServices& ui);
void SetClipboardText(common::UiServices& ui, const QString& text);

} // namespace mainwin
