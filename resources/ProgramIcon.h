#pragma once

#include <QIcon>

namespace resources {

// The program's icon in every size it ships; PNGs only, so no SVG plugin is needed at run time.
QIcon programIcon();

} // namespace resources
