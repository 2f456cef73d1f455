#pragma once

#include <QByteArray>
#include <QString>

namespace engine {

/// The file name the transformer is deployed under: the platform's executable suffix included.
QString transformerFileName();

/// The transformer's executable, exactly as built, read from the program's own resources.
/// Throws common::AppError (53) when the resource is missing.
QByteArray embeddedTransformer();

/// Once the transformer is deployed: lets the system drop the pages of the program's own image
/// that hold it, which are read from the program file again when next needed. A long batch would
/// otherwise keep those megabytes in memory for nothing.
void releaseEmbeddedTransformer();

} // namespace engine
