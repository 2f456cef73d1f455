#include "engine/EmbeddedTransformer.h"

#include "common/AppError.h"

#include <QResource>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <unistd.h>
#endif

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

namespace {

QResource transformerResource()
{
    static const bool registered = (registerEmbeddedTransformer(), true);
    Q_UNUSED(registered)
    return QResource(QStringLiteral(":/engine/transformer"));
}

} // namespace

QByteArray embeddedTransformer()
{
    // Stored uncompressed, so this is the program's own copy, not a new one on the heap.
    const QByteArray bytes = transformerResource().uncompressedData();
    if (bytes.isEmpty()) {
        throw common::AppError(common::AppError::FileNotFound,
                               QStringLiteral("The program's built-in transformer is missing."));
    }
    return bytes;
}

void releaseEmbeddedTransformer()
{
#ifdef Q_OS_LINUX
    const QResource resource = transformerResource();
    if (resource.compressionAlgorithm() != QResource::NoCompression)
        return;
    // Whole pages inside the resource only: its first and last pages hold other data too.
    const auto page = static_cast<quintptr>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<quintptr>(resource.data());
    const quintptr first = (start + page - 1) & ~(page - 1);
    const quintptr end = (start + static_cast<quintptr>(resource.size())) & ~(page - 1);
    if (end > first)
        ::madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
#endif
}

} // namespace engine
