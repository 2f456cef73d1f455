#pragma once

#include <QString>

class QFontMetrics;

namespace batchwin {

// `path` shortened to fit `width`: the folder part loses its middle ("/home/…/Samples/") and the
// file name stays whole, since that is what the user looks for. Only a file name that is too wide
// by itself loses its own middle.
QString elidePathKeepingName(const QString& path, const QFontMetrics& metrics, int width);

} // namespace batchwin
