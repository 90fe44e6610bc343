/*
 * Parses title patterns into case-folded code points, with sentinel tokens for '*' and '?', and
 * matches window titles against them. Titles are decoded and folded the same way, so both sides
 * compare code point by code point. A pattern without wildcards is a substring search. One with
 * wildcards must fit the whole title, through a matcher that backtracks only to the last '*'.
 */
#include "core/autoprofile/title_pattern.h"

namespace kw {

namespace {

// Outside the range of code points, so no title character can be taken for them.
constexpr char32_t kAnyRun = 0xFFFFFFFF;
constexpr char32_t kAnyOne = 0xFFFFFFFE;
constexpr char32_t kReplacement = 0xFFFD;

// Lowers capitals only in ASCII, Latin-1, Latin Extended-A, basic Greek and Cyrillic; every other
// code point passes unchanged. For example 'É' (0xC9) becomes 0xE9.
char32_t fold(char32_t c) {
    if (c >= U'A' && c <= U'Z') {
        return c + 32;
    }
    if (c < 0xC0) {
        return c;
    }
    if (c <= 0xDE) {
        return c == 0xD7 ? c : c + 32; // Latin-1 capitals, but not '×'
    }
    // Latin Extended-A: capitals and small letters alternate, with two shifts of the pairing.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) {
        // In these ranges capitals are even, so setting the low bit gives the small letter: 0x100
        // becomes 0x101, and 0x101 stays.
        return c | 1;
    }
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) {
        // Here capitals are odd: 0x139 becomes 0x13A.
        return (c & 1) ? c + 1 : c;
    }
    if (c == 0x178) {
        return 0xFF;
    }
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) {
        return c + 32; // Greek
    }
    if (c >= 0x410 && c <= 0x42F) {
        return c + 32; // Cyrillic
    }
    if (c >= 0x400 && c <= 0x40F) {
        // These capitals have small forms 80 higher: 0x401 becomes 0x451.
        return c + 80;
    }
    return c;
}

// Strict UTF-8; nullopt at the first invalid sequence.
std::optional<std::u32string> decode(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the length: 110xxxxx is 2, 1110xxxx is 3 and 11110xxx is
        // 4. Continuation bytes and 0xF8 and above give 0.
        int length = lead < 0x80         ? 1
                     : (lead >> 5) == 6  ? 2
                     : (lead >> 4) == 14 ? 3
                     : (lead >> 3) == 30 ? 4
                                         : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            return std::nullopt;
        }
        // 0x7F >> length masks the payload bits of the lead byte; for length 2 the mask is 0x1F.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                return std::nullopt;
            }
            c = (c << 6) | (next & 0x3F);
        }
        // Indexed by length, the smallest value each length may carry; anything lower could have
        // been encoded shorter.
        constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (c < kSmallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            return std::nullopt; // overlong, beyond Unicode or a surrogate
        }
        out.push_back(c);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

bool isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// The whole of `text` against the whole pattern; '*' backtracks to its last place.
bool fits(std::u32string_view pattern, std::u32string_view text) {
    std::size_t p = 0;
    std::size_t t = 0;
    std::size_t starAt = std::u32string_view::npos;
    std::size_t starText = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == kAnyRun) {
            starAt = p++;
            starText = t;
        } else if (p < pattern.size() && (pattern[p] == kAnyOne || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (starAt != std::u32string_view::npos) {
            p = starAt + 1;
            // On a mismatch after a '*', the star takes one more title character and matching
            // resumes just past it.
            t = ++starText;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == kAnyRun) {
        ++p;
    }
    return p == pattern.size();
}

} // namespace

std::u32string foldedCodePoints(std::string_view utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        // Decoded one sequence at a time, so one bad byte spoils only itself.
        std::size_t length = 1;
        // A span is the lead byte plus at most three continuation bytes after it. decode rejects a
        // span that is too short or invalid, and each rejected span becomes one U+FFFD.
        while (length < 4 && i + length < utf8.size() &&
               (static_cast<unsigned char>(utf8[i + length]) & 0xC0) == 0x80) {
            ++length;
        }
        const auto one = decode(utf8.substr(i, length));
        if (one && one->size() == 1) {
            out.push_back(fold(one->front()));
        } else {
            out.push_back(kReplacement);
        }
        i += length;
    }
    return out;
}

bool isPlainText(std::string_view utf8) {
    const auto characters = decode(utf8);
    if (!characters) {
        return false;
    }
    for (const char32_t c : *characters) {
        if (isControl(c)) {
            return false;
        }
    }
    return true;
}

std::optional<TitlePattern> TitlePattern::parse(std::string_view text, PatternProblem* problem) {
    // Stores the problem when asked and gives the empty result, so each failure path reports in
    // one line.
    const auto report = [problem](PatternProblem p) -> std::optional<TitlePattern> {
        if (problem) {
            *problem = p;
        }
        return std::nullopt;
    };
    const auto characters = decode(text);
    if (!characters) {
        return report(PatternProblem::NotText);
    }
    // The limit counts decoded code points, not bytes, and includes the backslashes of escapes.
    if (characters->size() > kTitlePatternMaxChars) {
        return report(PatternProblem::TooLong);
    }
    TitlePattern pattern;
    for (std::size_t i = 0; i < characters->size(); ++i) {
        const char32_t c = (*characters)[i];
        if (isControl(c)) {
            return report(PatternProblem::NotText);
        }
        if (c == U'\\') {
            if (++i == characters->size()) {
                return report(PatternProblem::DanglingEscape);
            }
            const char32_t escaped = (*characters)[i];
            if (isControl(escaped)) {
                return report(PatternProblem::NotText);
            }
            // An escaped character is always a literal, even '*' or '?', and is folded like any
            // other.
            pattern.tokens_.push_back(fold(escaped));
        } else if (c == U'*' || c == U'?') {
            pattern.tokens_.push_back(c == U'*' ? kAnyRun : kAnyOne);
            pattern.wildcards_ = true;
        } else {
            pattern.tokens_.push_back(fold(c));
        }
    }
    if (problem) {
        *problem = PatternProblem::None;
    }
    return pattern;
}

bool TitlePattern::matches(std::string_view title) const {
    // An empty pattern, from the default or from parsing "", matches without decoding the title.
    if (tokens_.empty()) {
        return true;
    }
    const std::u32string folded = foldedCodePoints(title);
    if (!wildcards_) {
        return folded.find(tokens_) != std::u32string::npos;
    }
    // With wildcards the whole title must fit, so "edit*" matches "Editor" but "itor*" does not.
    return fits(tokens_, folded);
}

} // namespace kw
