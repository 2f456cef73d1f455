#include "engine/EmbeddedTransformer.h"

#include "common/AppError.h"

#include <QFile>

// The resource lives in a static library, so its registration must be pulled in by a call.
static void registerEmbeddedTransformer()
{
    Q_INIT_RESOURCE(EmbeddedTransformer);
}

namespace engine {

QString transformerFileName()
{
    return QStringLiteral(QUILLSTRIP_TRANSFORMER_FILE_NAME);
}

QByteArray embeddedTransformer()
{
    static const bool registered = (registerEmbeddedTransformer(), true);
    Q_UNUSED(registered)
    QFile resource(QStringLiteral(":/engine/transformer"));
    QByteArray bytes;
    if (resource.open(QIODevice::ReadOnly)) {
        bytes = resource.readAll();
    }
    if (bytes.isEmpty()) {
        throw common::AppError(common::AppError::FileNotFound,
                               QStringLiteral("The program's built-in transformer is missing."));
    }
    return bytes;
}

} // namespace engine
