#pragma once
// Paths from and to the UTF-8 text the program works in. On Windows a narrow
// string means neither UTF-8 to std::filesystem nor to the C run-time (it is
// widened byte by byte or read in the ANSI code page), so a folder named in
// letters outside ASCII would come out as another name; text becomes a path,
// and a path text, only through the u8 forms. Elsewhere both are the bytes.

#include <filesystem>
#include <string>
#include <string_view>

namespace kw {

inline std::filesystem::path PathFromUtf8(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string Utf8OfPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace kw
