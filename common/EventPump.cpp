/*
 * Runs queued events only when an application object exists.
 */
#include "common/EventPump.h"

#include <QCoreApplication>

namespace common {

void handlePendingEvents()
{
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::processEvents();
}

} // namespace common
