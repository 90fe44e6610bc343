/*
 * Maps the window's key buttons to keyboard key codes, editor key indexes and skin entry names.
 * KeyButtonTable pairs each button's control id with a key code and a label. GKeyButtonTable lists
 * the G-key button ids, and an id's position there is its G-key ordinal. Every lookup is a linear
 * scan of these two fixed tables, and EditorKeyIndexOf and KeyCodeOfButton try the G-key ids
 * before the key buttons. ClickedKeyButton folds two control ids onto other buttons' ids and
 * passes every other id through unchanged.
 */
#include "core/keys/key_buttons.h"

#include <cstdio>

namespace kw {

// Each row is {control id, key code, label}. A row's position here is the row number that
// KeyButtonRowOf returns and KeyButtonSkinKey takes, so reordering rows changes those numbers. The
// table is a function-local static, so the returned reference stays valid for the program's life.
const std::array<KeyButton, kKeyButtonCount>& KeyButtonTable() {
    static constexpr std::array<KeyButton, kKeyButtonCount> table{{
        {1058, 0x01E, "A"},
        {1075, 0x030, "B"},
        {1073, 0x02E, "C"},
        {1060, 0x020, "D"},
        {1046, 0x012, "E"},
        {1061, 0x021, "F"},
        {1062, 0x022, "G"},
        {1063, 0x023, "H"},
        {1051, 0x017, "I"},
        {1064, 0x024, "J"},
        {1065, 0x025, "K"},
        {1066, 0x026, "L"},
        {1077, 0x032, "M"},
        {1076, 0x031, "N"},
        {1052, 0x018, "O"},
        {1053, 0x019, "P"},
        {1044, 0x010, "Q"},
        {1047, 0x013, "R"},
        {1059, 0x01F, "S"},
        {1048, 0x014, "T"},
        {1050, 0x016, "U"},
        {1074, 0x02F, "V"},
        {1045, 0x011, "W"},
        {1072, 0x02D, "X"},
        {1049, 0x015, "Y"},
        {1071, 0x02C, "Z"},
        {1030, 0x002, "1"},
        {1031, 0x003, "2"},
        {1032, 0x004, "3"},
        {1033, 0x005, "4"},
        {1034, 0x006, "5"},
        {1035, 0x007, "6"},
        {1036, 0x008, "7"},
        {1037, 0x009, "8"},
        {1038, 0x00A, "9"},
        {1039, 0x00B, "0"},
        {1070, 0x01C, "Enter"},
        {1022, 0x001, "Esc"},
        {1043, 0x00E, "Backspace"},
        {1056, 0x00F, "Tab"},
        {1090, 0x039, "Space"},
        {1040, 0x00C, "minus"},
        {1041, 0x00D, "equals"},
        {1054, 0x01A, "left bracket"},
        {1055, 0x01B, "right bracket"},
        {1042, 0x02B, "backslash"},
        {1067, 0x027, "semicolon"},
        {1068, 0x028, "quote"},
        {1029, 0x029, "grave"},
        {1078, 0x033, "comma"},
        {1079, 0x034, "period"},
        {1080, 0x035, "slash"},
        {1010, 0x03B, "F1"},
        {1011, 0x03C, "F2"},
        {1012, 0x03D, "F3"},
        {1013, 0x03E, "F4"},
        {1014, 0x03F, "F5"},
        {1015, 0x040, "F6"},
        {1023, 0x041, "F7"},
        {1024, 0x042, "F8"},
        {1025, 0x043, "F9"},
        {1026, 0x044, "F10"},
        {1027, 0x057, "F11"},
        {1028, 0x058, "F12"},
        {1091, 0x137, "Print Screen"},
        {1093, 0x045, "Pause"},
        {1094, 0x152, "Insert"},
        {1097, 0x153, "Delete"},
        {1095, 0x147, "Home"},
        {1098, 0x14F, "End"},
        {1096, 0x149, "Page Up"},
        {1099, 0x151, "Page Down"},
        {1103, 0x148, "Up"},
        {1101, 0x150, "Down"},
        {1100, 0x14B, "Left"},
        {1102, 0x14D, "Right"},
        {1092, 0x046, "Scroll Lock"},
        {1069, 0x03A, "Caps Lock"},
        {1088, 0x15D, "Menu"},
        {1083, 0x01D, "left Ctrl"},
        {1089, 0x11D, "right Ctrl"},
        {1082, 0x02A, "left Shift"},
        {1081, 0x036, "right Shift"},
        {1085, 0x038, "left Alt"},
        {1086, 0x138, "right Alt"},
        {1084, 0x15B, "left Win"},
        {1087, 0x15C, "right Win"},
        {1115, 0x04F, "keypad 1"},
        {1116, 0x050, "keypad 2"},
        {1117, 0x051, "keypad 3"},
        {1112, 0x04B, "keypad 4"},
        {1113, 0x04C, "keypad 5"},
        {1114, 0x04D, "keypad 6"},
        {1108, 0x047, "keypad 7"},
        {1109, 0x048, "keypad 8"},
        {1110, 0x049, "keypad 9"},
        {1120, 0x052, "keypad 0"},
        {1104, 0x145, "Num Lock"},
        {1118, 0x11C, "keypad Enter"},
        {1119, 0x053, "keypad period"},
        {1105, 0x135, "keypad slash"},
        {1106, 0x037, "keypad star"},
        {1107, 0x04A, "keypad minus"},
        {1111, 0x04E, "keypad plus"},
        {1222, 0x056, "extra key left of Z (K45)"},
        {1223, 0x073, "extra key right of slash (K56)"},
    }};
    return table;
}

// Position in this table is the 0-based G-key ordinal: 1000 is ordinal 0 and 1140 is ordinal 5.
// KeyCodeOfButton and GKeyButtonSkinKey both add one to it, so the first id becomes G-key 1.
const std::array<int, kGKeyCount>& GKeyButtonTable() {
    static constexpr std::array<int, kGKeyCount> table{1000, 1001, 1002, 1003, 1004,
                                                       1140, 1141, 1142, 1143};
    return table;
}

// The hidden Enter button answers as kEnterButton and the macro button as kMacroGKeyButton, and
// every other id comes back unchanged.
int ClickedKeyButton(int controlId) {
    switch (controlId) {
    case kHiddenEnterButton:
        return kEnterButton;
    case kMacroButton:
        return kMacroGKeyButton;
    default:
        return controlId;
    }
}

// Returns the first row whose control id matches, or -1 if none does; for example 1075 is found at
// row 1, the B key.
int KeyButtonRowOf(int controlId) {
    const auto& table = KeyButtonTable();
    for (int row = 0; row < kKeyButtonCount; ++row) {
        if (table[row].controlId == controlId) {
            return row;
        }
    }
    return -1;
}

int GKeyOrdinalOf(int controlId) {
    const auto& table = GKeyButtonTable();
    for (int ordinal = 0; ordinal < kGKeyCount; ++ordinal) {
        if (table[ordinal] == controlId) {
            return ordinal;
        }
    }
    return -1;
}

// Gives a G-key its ordinal counted past kFirstGKeyIndex, gives a key button the KeyIndexOf of its
// key code, and gives -1 for ids in neither table.
int EditorKeyIndexOf(int controlId) {
    // G-keys first: their ids are looked up before the key buttons'.
    if (int ordinal = GKeyOrdinalOf(controlId); ordinal >= 0) {
        // For example id 1002 is ordinal 2, so the index is kFirstGKeyIndex + 2.
        return kFirstGKeyIndex + ordinal;
    }
    if (int row = KeyButtonRowOf(controlId); row >= 0) {
        return KeyIndexOf(KeyButtonTable()[row].code);
    }
    return -1;
}

KeyCode KeyCodeOfButton(int controlId) {
    if (int ordinal = GKeyOrdinalOf(controlId); ordinal >= 0) {
        // GKeyCode counts from one, so ordinal 0 (id 1000) asks for GKeyCode(1).
        return GKeyCode(ordinal + 1);
    }
    if (int row = KeyButtonRowOf(controlId); row >= 0) {
        return KeyButtonTable()[row].code;
    }
    // Ids in neither table get kNoKey.
    return kNoKey;
}

// Formats the row's key index as at least three upper-case hex digits after KEY_, so an index of
// 0x1E gives KEY_01E. A row outside 0..kKeyButtonCount-1 gives an empty string.
std::string KeyButtonSkinKey(int row) {
    if (row < 0 || row >= kKeyButtonCount) {
        return {};
    }
    char key[16];
    // The 16-byte buffer holds KEY_, up to eleven digits and the terminator, and snprintf cuts
    // anything longer.
    std::snprintf(key, sizeof key, "KEY_%03X", KeyIndexOf(KeyButtonTable()[row].code));
    return key;
}

std::string GKeyButtonSkinKey(int ordinal) {
    if (ordinal < 0 || ordinal >= kGKeyCount) {
        return {};
    }
    // Ordinal 0 gives FUNC_G1 and ordinal 8 gives FUNC_G9; anything outside 0..kGKeyCount-1 was
    // already turned away as an empty string.
    return "FUNC_G" + std::to_string(ordinal + 1);
}

} // namespace kw
