// The shipped language files against the keys the code looks up: every key in
// both files, the same keys in both, formats that take exactly what the code
// passes. Reads the real files from the program folder.

#include "core/base/ini_file.h"
#include "core/base/text.h"
#include "core/keys/key_buttons.h"
#include "core/keys/key_table.h"
#include "core/keys/media_keys.h"
#include "core/skin/language.h"
#include "core/skin/text_keys.h"
#include "testsupport/temp_dir.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace kw {
namespace {

// A section and key pair that must exist in each shipped language file.
struct LanguageKey {
    std::string section;
    std::string key;
};

// The name keys of the key tables (IDS_KEYBOARD_*, MEDIA_*), collected from
// the tables themselves.
std::vector<LanguageKey> keyTableNameKeys() {
    // Every name key from the tables belongs to the text section. Key rows with an empty name key
    // are skipped here, while the media and function key tables are taken whole.
    const std::string section(text_keys::kTextSection);
    std::vector<LanguageKey> keys;
    for (const auto& row : KeyTable()) {
        if (!row.nameKey.empty()) {
            keys.push_back({section, std::string(row.nameKey)});
        }
    }
    for (const auto& media : MediaKeyTable()) {
        keys.push_back({section, std::string(media.nameKey)});
    }
    for (const auto key : FunctionKeyTable()) {
        keys.push_back({section, std::string(key)});
    }
    return keys;
}

// Collects every key the code looks up: the text groups, the light keys, the effect modes and the
// key tables' name keys. Duplicates are kept, so a key listed in two places is simply checked
// twice.
std::vector<LanguageKey> keysTheCodeLooksUp() {
    namespace tk = text_keys;
    std::vector<LanguageKey> keys;
    for (const auto group : tk::kTextGroups) {
        for (const auto key : group) {
            keys.push_back({std::string(tk::kTextSection), std::string(key)});
        }
    }
    for (const auto key : tk::kLightKeys) {
        keys.push_back({std::string(tk::kLightSection), std::string(key)});
    }
    // Effect modes are keyed by the decimal code, the same std::to_string form the lighting
    // presenter passes to LookupModeText, and the range includes both ends.
    for (int code = tk::kFirstEffectCode; code <= tk::kLastEffectCode; ++code) {
        keys.push_back({std::string(tk::kModeSection), std::to_string(code)});
    }
    for (auto& key : keyTableNameKeys()) {
        keys.push_back(std::move(key));
    }
    return keys;
}

// The first file is English and serves as the reference in the comparisons below; the second is
// Portuguese.
const char* const kLanguageFiles[] = {"Lang0409.ini", "Lang0416.ini"};

IniDocument loadShipped(const char* name) {
    // Reads from the program folder, so these tests need the shipped files to be present there.
    return IniDocument::load(testing::programFolder() / name);
}

TEST(LanguageFiles, HoldEveryKeyTheCodeLooksUp) {
    for (const char* file : kLanguageFiles) {
        const auto doc = loadShipped(file);
        // A missing or unreadable file has no text section, and ASSERT ends this test at once
        // rather than reporting every key.
        ASSERT_TRUE(doc.hasSection(text_keys::kTextSection)) << file << " is missing";
        for (const auto& [section, key] : keysTheCodeLooksUp()) {
            const auto value = doc.value(section, key);
            // A key that is present but has an empty value fails just like a missing one.
            EXPECT_TRUE(value && !value->empty()) << file << ": [" << section << "] " << key;
        }
    }
}

TEST(LanguageFiles, BothLanguagesHaveTheSameKeys) {
    const auto english = loadShipped(kLanguageFiles[0]);
    const auto portuguese = loadShipped(kLanguageFiles[1]);
    for (const auto section :
         {text_keys::kTextSection, text_keys::kLightSection, text_keys::kModeSection}) {
        auto keySet = [&](const IniDocument& doc) {
            std::set<std::string> out;
            for (const auto& key : doc.keys(section)) {
                // Keys are compared lower-cased, so two keys that differ only in letter case count
                // as the same.
                out.insert(asciiLower(key));
            }
            return out;
        };
        EXPECT_EQ(keySet(english), keySet(portuguese)) << section;
        // Two equal sets would also pass if both were empty, which this check rules out.
        EXPECT_FALSE(keySet(english).empty()) << section;
    }
}

TEST(LanguageFiles, EnglishKeyNamesAreTheKeyTablesOwn) {
    const auto english = loadShipped(kLanguageFiles[0]);
    for (const auto& row : KeyTable()) {
        if (!row.nameKey.empty()) {
            // A missing key reads as empty and fails, because every English name in the table is
            // non-empty.
            EXPECT_EQ(english.value(text_keys::kTextSection, row.nameKey).value_or(""),
                      row.englishName)
                << row.nameKey;
        }
    }
}

// A user tells the drawn keys apart by their names: no two share one, none
// is a bare position number ("K45"), and the Win keys and the Win-lock
// function call the key the same.
TEST(LanguageFiles, DrawnKeysHaveNamesAUserRecognises) {
    for (const char* file : kLanguageFiles) {
        const auto doc = loadShipped(file);
        const auto name = [&](std::string_view key) {
            return doc.value(text_keys::kTextSection, key).value_or("");
        };
        std::set<std::string> seen;
        for (const KeyButton& button : KeyButtonTable()) {
            // Each button's key code must have a row, since its name key is read through the
            // pointer that KeyRowOf returns.
            const std::string text = name(KeyRowOf(button.code)->nameKey);
            EXPECT_TRUE(seen.insert(text).second) << file << ": two keys are called " << text;
            // Matches K followed only by digits: K45 counts, while K alone or Keypad does not.
            const bool positionNumber =
                text.size() > 1 && text[0] == 'K' &&
                text.find_first_not_of("0123456789", 1) == std::string::npos;
            EXPECT_FALSE(positionNumber) << file << ": " << button.label << " is " << text;
        }
        const std::string win = name("IDS_KEYBOARD_LWIN");
        // The left Win name must appear inside the right Win name and inside the Win-lock text;
        // for example, Win appears inside Right Win.
        EXPECT_NE(name("IDS_KEYBOARD_RWIN").find(win), std::string::npos) << file;
        EXPECT_NE(name("FUNC_KEY_DESC1").find(win), std::string::npos) << file;
    }
}

TEST(LanguageFiles, TextsAreValidUtf8AndNeverCut) {
    for (const char* file : kLanguageFiles) {
        const auto doc = loadShipped(file);
        for (const auto& section : doc.sections()) {
            for (const auto& key : doc.keys(section)) {
                const auto value = doc.value(section, key).value_or("");
                EXPECT_EQ(utf16ToUtf8(utf8ToUtf16(value)), value) << file << ": " << key;
                // Length is counted in UTF-16 units and must stay strictly below
                // kIniValueMaxChars.
                EXPECT_LT(utf8ToUtf16(value).size(), kIniValueMaxChars) << file << ": " << key;
            }
        }
    }
}

TEST(LanguageFiles, FormatsTakeExactlyTheirOneArgument) {
    for (const char* file : kLanguageFiles) {
        const auto doc = loadShipped(file);
        for (const auto key : text_keys::kIntegerFormats) {
            const auto format = doc.value(text_keys::kTextSection, key).value_or("");
            // Filled with 40000, a format with no placeholder lacks the number, and a format with
            // a second placeholder leaves a '%' behind; both cases fail.
            const auto filled = Language::formatWithNumber(format, 40000);
            EXPECT_NE(filled.find("40000"), std::string::npos) << file << ": " << key;
            EXPECT_EQ(filled.find('%'), std::string::npos) << file << ": " << key;
        }
        for (const auto key : text_keys::kTextFormats) {
            const auto format = doc.value(text_keys::kTextSection, key).value_or("");
            // The same two checks for text formats, this time filled with a path.
            const auto filled = Language::formatWithText(format, "/x/y.fwc");
            EXPECT_NE(filled.find("/x/y.fwc"), std::string::npos) << file << ": " << key;
            EXPECT_EQ(filled.find('%'), std::string::npos) << file << ": " << key;
        }
    }
}

TEST(LanguageFiles, TheRecordDelaySettingNameCanBeStored) {
    // The text names the stored record-delay entry, so it must be a valid key name.
    for (const char* file : kLanguageFiles) {
        const auto name = loadShipped(file)
                              .value(text_keys::kTextSection, text_keys::MACRO_ACTION_RECORD_DELAY)
                              .value_or("");
        IniDocument settings;
        // An empty settings document is enough here: the check is only whether set accepts the
        // text as a key name under PROFILES.
        EXPECT_TRUE(settings.set("PROFILES", name, "1")) << file << ": " << name;
    }
}

} // namespace
} // namespace kw
