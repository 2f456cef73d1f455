#include "common/EventPump.h"

#include <QCoreApplication>

namespace common {

void HandlePendingEvents()
{
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::processEvents();
}

} // namespace common
