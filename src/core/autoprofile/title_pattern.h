#pragma once
// A window-title pattern of a rule: a plain piece of the title, or, with '*'
// (any run of characters) or '?' (one character), a pattern the whole title
// must fit. "\*", "\?" and "\\" stand for the characters themselves. Letters
// compare without case (Latin, Greek and Cyrillic), so "cliptube" finds
// "ClipTube — Browser".

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

// Longest pattern a rule keeps, in characters: the settings file holds it in
// one value of at most 259 UTF-16 units, whatever the characters are.
inline constexpr std::size_t kTitlePatternMaxChars = 120;

enum class PatternProblem {
    None,
    NotText,       // not UTF-8, or holds control characters
    TooLong,       // more than kTitlePatternMaxChars characters
    DanglingEscape // a '\' at the end escapes nothing
};

class TitlePattern {
public:
    // The empty pattern fits every title.
    TitlePattern() = default;
    static std::optional<TitlePattern> parse(std::string_view text,
                                             PatternProblem* problem = nullptr);

    bool matches(std::string_view title) const;
    bool empty() const { return tokens_.empty(); }

private:
    // Characters folded to one case; kAnyRun and kAnyOne stand for '*' and '?'.
    std::u32string tokens_;
    bool wildcards_ = false;
};

// Code points folded for comparisons without case; invalid UTF-8 becomes U+FFFD.
std::u32string foldedCodePoints(std::string_view utf8);
// Valid UTF-8 without control characters: text a settings line and a list row can hold.
bool isPlainText(std::string_view utf8);

} // namespace kw
