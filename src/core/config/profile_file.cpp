/*
 * Checks a profile file before it is loaded, and writes profile files. Validation returns the
 * first code that applies: a missing file or a bad size is invalid, and a file that cannot be
 * opened for reading and writing, or read, is unopenable. A file that is too large, or a failed
 * allocation, gives out of memory. Only a header that fails its checks also shows the format error
 * message.
 */
#include "core/config/profile_file.h"

#include "core/base/atomic_file.h"
#include "core/base/prompter.h"
#include "core/base/utf8_path.h"
#include "core/config/config_block_codec.h"
#include "core/config/config_file.h"
#include "core/skin/language.h"
#include "core/skin/text_keys.h"

#include <new>
#include <system_error>

namespace kw {

int ValidateProfileFile(const std::filesystem::path& file, Prompter& prompter,
                        const Language& language) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        return kProfileInvalid;
    }
    if (!openableForReadWrite(file)) {
        return kProfileUnopenable;
    }
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        return kProfileUnopenable;
    }
    // Sizes of 4 GiB and up, or smaller than one block, are invalid before the memory limit is
    // considered.
    if (size >= (std::uintmax_t{1} << 32) || size < kConfigBlockSize) {
        return kProfileInvalid;
    }
    if (size > kConfigurationFileMax) {
        return kProfileOutOfMemory;
    }
    try {
        const auto bytes = readFileBytes(file, kConfigurationFileMax);
        if (!bytes) {
            return kProfileUnopenable;
        }
        ConfigHeader header;
        // The header must describe the file truthfully: a file shorter than
        // its header declares, or with a record holding more actions than a
        // record can, would load as garbage or not at all.
        if (decodeConfigHeader(*bytes, header) && headerIsValid(header) &&
            configurationLayoutHolds(header, *bytes)) {
            return kProfileValid;
        }
    } catch (const std::bad_alloc&) {
        return kProfileOutOfMemory;
    }
    prompter.showMessage(
        Language::formatWithText(language.text(text_keys::PROFILE_FORMAT_ERROR), Utf8OfPath(file)));
    return kProfileInvalid;
}

int WriteProfileFile(ConfigImage& image, const std::filesystem::path& file) {
    return WriteConfigurationFile(image, file);
}

int WriteNewProfileFile(const std::filesystem::path& file) {
    // A new profile is exactly one default configuration block; the result is 1 on success and 0
    // when the atomic write fails.
    const auto block = makeDefaultBlock();
    std::vector<std::uint8_t> bytes;
    bytes.reserve(kConfigBlockSize);
    ByteWriter out(bytes);
    appendConfigBlock(out, *block);
    return writeFileAtomically(file, bytes) ? 1 : 0;
}

} // namespace kw
