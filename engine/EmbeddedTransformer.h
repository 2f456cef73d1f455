#pragma once

#include <QByteArray>
#include <QString>

namespace engine {

/// The file name the transformer is deployed under: the platform's executable suffix included.
QString transformerFileName();

/// The transformer's executable, exactly as built, read from the program's own resources.
/// Throws common::AppError (53) when the resource is missing.
QByteArray embeddedTransformer();

} // namespace engine
