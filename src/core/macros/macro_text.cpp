/*
 * Converts macro rows to and from typed text such as "A down 50, Page Up up 10". The text is split
 * into words. Each action is read as the fewest words naming a key, then down or up, then an
 * optional pause, with commas between actions. Key names come from the key list or from a "0x"
 * code that is its row's own code. ActionNameOf picks, for each code, a name that
 * KeyCodeOfActionName resolves back to that code, so formatted text parses to the same keys.
 * Parsing stops at the first fault with an error naming the 1-based action number.
 */
#include "core/macros/macro_text.h"

#include "core/base/text.h"
#include "core/keys/key_name_lookup.h"
#include "core/keys/key_table.h"
#include "core/macros/decimal_text.h"
#include "core/macros/macro_working_set.h"

#include <array>
#include <cstdio>
#include <optional>
#include <utility>

namespace kw {

namespace {

struct ArrowName {
    std::string_view name;
    KeyCode code;
};

// The arrows' own names are arrows; these are what a script can type back.
constexpr std::array kArrowNames = {ArrowName{"Up", 0x148}, ArrowName{"Down", 0x150},
                                    ArrowName{"Left", 0x14B}, ArrowName{"Right", 0x14D}};

// The most words a key name has ("Middle Button", "Page Up").
constexpr std::size_t kMaxNameWords = 2;
// Stripped from a row's name key to get its short name.
constexpr std::string_view kNameKeyPrefix = "IDS_KEYBOARD_";

// Reads "0x" or "0X" and at least one hex digit; leading zeros are allowed, so "0x064" gives 0x64.
// Testing the value before each multiply keeps it at most 0xFFFFF, so an overlong number is
// refused without overflow.
std::optional<KeyCode> codeOfHexName(std::string_view name) {
    if (name.size() < 3 || name[0] != '0' || (name[1] != 'x' && name[1] != 'X')) {
        return std::nullopt;
    }
    unsigned value = 0;
    for (const char c : name.substr(2)) {
        const int digit = (c >= '0' && c <= '9')   ? c - '0'
                          : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                          : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                   : -1;
        if (digit < 0 || value > 0xFFFF) {
            return std::nullopt;
        }
        value = value * 16 + static_cast<unsigned>(digit);
    }
    // Zero and codes past 16 bits name no key.
    if (value == 0 || value > 0xFFFF) {
        return std::nullopt;
    }
    const auto code = static_cast<KeyCode>(value);
    const KeyRow* row = KeyRowOf(code);
    // Only a code that is its row's own code (0x1A0 folds onto the row of D).
    if (row == nullptr || row->englishName.empty() || KeyCodeOfIndex(KeyIndexOf(code)) != code) {
        return std::nullopt;
    }
    return code;
}

// Writes isRelease only on a match. A value left by a failed try in the parser is either
// overwritten by a later match or dropped with the action.
bool isDirection(std::string_view word, std::uint16_t& isRelease) {
    if (equalsIgnoreCase(word, "down")) {
        isRelease = 0;
        return true;
    }
    if (equalsIgnoreCase(word, "up")) {
        isRelease = 1;
        return true;
    }
    return false;
}

// Words split at blanks; every comma is a word of its own.
std::vector<std::string> words(std::string_view text) {
    // Runs of blanks produce no empty words. For example, "page up DOWN 10,Right Shift up" gives
    // page, up, DOWN, 10, ",", Right, Shift, up.
    std::vector<std::string> out;
    std::string current;
    const auto flush = [&] {
        if (!current.empty()) {
            out.push_back(std::move(current));
            current.clear();
        }
    };
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            flush();
        } else if (c == ',') {
            flush();
            out.emplace_back(",");
        } else {
            current += c;
        }
    }
    flush();
    return out;
}

std::string joined(const std::vector<std::string>& w, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i) {
        out += (i == from ? "" : " ") + w[i];
    }
    return out;
}

std::string actionError(std::size_t number, std::string_view what) {
    return "action " + std::to_string(number) + ": " + std::string(what);
}

} // namespace

// The key list is asked first; only a name it does not know is tried as a hex code.
KeyCode KeyCodeOfActionName(std::string_view name) {
    if (const KeyCode code = KeyCodeOfListName(name); code != kNoKey) {
        return code;
    }
    return codeOfHexName(name).value_or(kNoKey);
}

std::string ActionNameOf(KeyCode code) {
    for (const ArrowName& a : kArrowNames) {
        if (a.code == code) {
            return std::string(a.name);
        }
    }
    if (const KeyRow* row = KeyRowOf(code)) {
        // The English name when a script can type it back as one; a printed
        // legend of several marks goes by its name key's short form ("K45").
        std::string_view shortName = row->nameKey;
        if (shortName.starts_with(kNameKeyPrefix)) {
            shortName.remove_prefix(kNameKeyPrefix.size());
        }
        // A candidate is taken only if it has at most two words, the most the parser tries, and
        // resolves back to this same code; otherwise the hex form follows.
        for (const std::string_view name : {row->englishName, shortName}) {
            if (words(name).size() <= kMaxNameWords && KeyCodeOfActionName(name) == code) {
                return std::string(name);
            }
        }
    }
    // At least three hex digits, so 0x64 prints as "0x064".
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%03X", static_cast<unsigned>(code));
    return hex;
}

ParsedMacroActions ParseMacroActions(std::string_view text) {
    ParsedMacroActions out;
    const std::vector<std::string> w = words(text);
    std::size_t i = 0;
    while (i < w.size()) {
        const std::size_t number = out.actions.size() + 1;
        // Reached only when another word follows, so exactly 2000 actions still pass.
        if (out.actions.size() == kMacroActionsMax) {
            out.error = "more than " + std::to_string(kMacroActionsMax) + " actions";
            return out;
        }
        // The key is the fewest words that name a key and are followed by down or up.
        MacroAction action;
        std::size_t nameWords = 0;
        // k stops short of the end, so a word always follows the name to test as a direction. With
        // "Roll Up down", k = 1 tries "Roll" before "Up"; if that fails, k = 2 tries "Roll Up"
        // before "down".
        for (std::size_t k = 1; k <= kMaxNameWords && i + k < w.size(); ++k) {
            if (isDirection(w[i + k], action.isRelease) &&
                (action.keyCode = KeyCodeOfActionName(joined(w, i, i + k))) != kNoKey) {
                nameWords = k;
                break;
            }
        }
        // No name fits, so the words are scanned to the next comma or direction word. Stopping at
        // a direction word means the words before it name no key ("Foo up" gives unknown key name
        // "Foo"). Reaching a comma or the end means no direction followed ("A 50").
        if (nameWords == 0) {
            std::size_t end = i + 1;
            std::uint16_t ignored = 0;
            while (end < w.size() && w[end] != "," && !isDirection(w[end], ignored)) {
                ++end;
            }
            const std::string name = joined(w, i, end);
            out.error = end < w.size() && w[end] != ","
                            ? actionError(number, "unknown key name \"" + name + "\"")
                            : actionError(number, "\"" + name + "\" needs down or up after it");
            return out;
        }
        // Skips the name and its direction word.
        i += nameWords + 1;
        if (i < w.size() && w[i] != ",") {
            // The pause is optional; when it is left out, the action keeps its default pause.
            const std::optional<long long> pause = ParseDecimal(w[i]);
            if (!pause) {
                out.error = actionError(number, "\"" + w[i] + "\" is not a pause in ms");
                return out;
            }
            // A pause of 40000 passes, while 15, -10 and 40010 fail here.
            if (*pause < 0 || *pause > kTypedDelayMaxMs || *pause % kTypedDelayStepMs != 0) {
                out.error = actionError(number, "a pause of " + w[i] +
                                                    " ms is not one of 0..40000 "
                                                    "in steps of 10");
                return out;
            }
            action.delayMs = static_cast<std::uint32_t>(*pause);
            ++i;
        }
        out.actions.push_back(action);
        // After an action only a comma may follow, and a comma must be followed by another action.
        // An empty text yields no actions and no error.
        if (i < w.size()) {
            if (w[i] != ",") {
                out.error = actionError(number, "expected a comma before \"" + w[i] + "\"");
                return out;
            }
            if (++i == w.size()) {
                out.error = actionError(number, "nothing follows the last comma");
                return out;
            }
        }
    }
    return out;
}

std::string FormatMacroActions(std::span<const MacroAction> actions) {
    std::string out;
    for (const MacroAction& a : actions) {
        if (!out.empty()) {
            out += ", ";
        }
        // Any isRelease other than 1 prints as down. The pause prints as stored, even one the
        // parser refuses, such as 3 or 70000.
        out += ActionNameOf(a.keyCode) + (a.isRelease == 1 ? " up " : " down ") +
               std::to_string(a.delayMs);
    }
    return out;
}

} // namespace kw
