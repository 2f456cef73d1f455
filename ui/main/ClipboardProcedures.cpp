#include "ui/main/ClipboardProcedures.h"

#include "common/UiServices.h"

#include <exception>
#include <functional>

namespace mainwin {

namespace {

void retryClipboard(const std::function<void()>& attempt)
{
    for (int attempts = 0; attempts < ClipboardAttempts; ++attempts) {
        try {
            attempt();
            return;
        } catch (const std::exception&) {
            // The holder may let go at any moment: try again.
        }
    }
}

} // namespace

void ClearClipboard(common::UiServices& ui)
{
    retryClipboard([&] { ui.clearClipboard(); });
}

void SetClipboardText(common::UiServices& ui, const QString& text)
{
    retryClipboard([&] { ui.setClipboardText(text); });
}

} // namespace mainwin
