/*
 * Runs one uchardet detector over the whole text in a single call and returns the name it settles
 * on.
 */
#include "transformer/CharsetDetector.h"

#include <memory>
#include <uchardet/uchardet.h>

namespace transformer {

std::string detectCharset(std::string_view text)
{
    const std::unique_ptr<std::remove_pointer_t<uchardet_t>, decltype(&uchardet_delete)> detector(
        uchardet_new(), &uchardet_delete);
    // A detector that cannot be created or that refuses the data gives "" rather than a partial
    // guess.
    if (detector == nullptr || uchardet_handle_data(detector.get(), text.data(), text.size()) != 0)
        return {};
    uchardet_data_end(detector.get());
    return uchardet_get_charset(detector.get());
}

bool hasCharsetDetector()
{
    return true;
}

} // namespace transformer
