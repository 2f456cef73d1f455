/*
 * Stores the busy state and shows it at once on the window's pointer through UiServices.
 */
#include "common/BusyFlag.h"

#include "common/UiServices.h"

namespace common {

BusyFlag::BusyFlag(UiServices& ui, QObject& window)
    : m_ui(ui)
    , m_window(window)
{}

void BusyFlag::set(bool busy)
{
    m_set = busy;
    m_ui.setPointer(&m_window, busy ? Pointer::Busy : Pointer::Default);
}

} // namespace common
