/*
 * Implements SettingsStore on one INI file. Every read goes through CachedIniDocument, and single
 * writes go through writeProfileString after the folder is created. A section replacement loads,
 * edits and saves the whole document. Product-key values carry a type prefix, dword: or sz:, so
 * only values written as numbers read back as numbers.
 */
#include "core/base/settings_store.h"

#include "core/base/environment.h"
#include "core/base/ini_cache.h"
#include "core/base/ini_file.h"
#include "core/base/text.h"

#include <charconv>
#include <system_error>

namespace kw {

namespace {

// The registry values of the product key; the application-profile sections
// ("PROFILES", ...) sit beside it in the same file.
constexpr std::string_view kProductKeySection = "ProductKey";
constexpr std::string_view kDwordPrefix = "dword:";

} // namespace

std::filesystem::path SettingsStore::defaultPath() {
    return userConfigHome() / "keyweave" / "settings.ini";
}

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) {}

std::optional<std::uint32_t> SettingsStore::readDword(std::string_view name) const {
    // The value must be longer than the prefix, which matches in any case: DWORD:42 reads 42, and
    // a bare dword: reads nothing.
    const auto value = CachedIniDocument(file_)->value(kProductKeySection, name);
    if (!value || value->size() <= kDwordPrefix.size() ||
        !equalsIgnoreCase(std::string_view(*value).substr(0, kDwordPrefix.size()), kDwordPrefix)) {
        return std::nullopt;
    }
    const char* first = value->data() + kDwordPrefix.size();
    const char* last = value->data() + value->size();
    std::uint32_t number = 0;
    const auto [end, ec] = std::from_chars(first, last, number);
    // A sign, trailing text or a number above 4294967295 fails, so dword:12x and dword:4294967296
    // both read nullopt.
    if (ec != std::errc() || end != last) {
        return std::nullopt;
    }
    return number;
}

bool SettingsStore::writeDword(std::string_view name, std::uint32_t value) {
    return write(kProductKeySection, name, std::string(kDwordPrefix) + std::to_string(value));
}

bool SettingsStore::writeString(std::string_view name, std::string_view value) {
    return write(kProductKeySection, name, "sz:" + std::string(value));
}

std::string SettingsStore::readProfileString(std::string_view section, std::string_view key,
                                             std::string_view fallback) const {
    auto value = CachedIniDocument(file_)->value(section, key);
    return value ? std::move(*value) : std::string(fallback);
}

int SettingsStore::readProfileInt(std::string_view section, std::string_view key,
                                  int fallback) const {
    const auto value = CachedIniDocument(file_)->value(section, key);
    if (!value) {
        return fallback;
    }
    // Like the application-profile call: the leading number, 0 when there is none.
    const auto text = trimBlanks(*value);
    int number = 0;
    const char* first = text.data();
    if (!text.empty() && text.front() == '+') {
        ++first;
    }
    const auto [end, ec] = std::from_chars(first, text.data() + text.size(), number);
    return ec == std::errc() ? number : 0;
}

bool SettingsStore::writeProfileString(std::string_view section, std::string_view key,
                                       std::string_view value) {
    return write(section, key, value);
}

std::vector<std::string> SettingsStore::profileKeys(std::string_view section) const {
    return CachedIniDocument(file_)->keys(section);
}

bool SettingsStore::replaceProfileSection(
    std::string_view section, const std::vector<std::pair<std::string, std::string>>& entries) {
    auto document = IniDocument::loadForUpdate(file_);
    if (!document) {
        return false;
    }
    // keys returns its own vector, so removing entries does not disturb this loop.
    for (const std::string& key : document->keys(section)) {
        document->remove(section, key);
    }
    for (const auto& [key, value] : entries) {
        // Returning before save leaves the file as it was.
        if (!document->set(section, key, value)) {
            return false;
        }
    }
    std::error_code ec;
    // A folder that cannot be created is not reported here; the save then fails.
    std::filesystem::create_directories(file_.parent_path(), ec);
    return document->save(file_);
}

bool SettingsStore::write(std::string_view section, std::string_view key, std::string_view value) {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    return kw::writeProfileString(file_, section, key, value);
}

} // namespace kw
