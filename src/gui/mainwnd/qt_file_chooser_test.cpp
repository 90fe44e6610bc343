/*
 * Covers each combination of a present or empty extension and description. With both empty, the
 * only choice left is "(*)".
 */
#include "gui/mainwnd/qt_file_chooser.h"

#include <gtest/gtest.h>

namespace kw::gui {
namespace {

TEST(FileFilterText, ReadsAsAUserExpects) {
    struct Case {
        FileFilter filter;
        const char* expected;
    };
    const Case cases[] = {
        {{"fwc", "Profile files", {}, {}}, "Profile files (*.fwc);;All files (*)"},
        {{{}, "Update programs", {}, {}}, "Update programs (*)"},
        {{"fwc", {}, {}, {}}, "(*.fwc);;All files (*)"},
        {{{}, {}, {}, {}}, "(*)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileFilterText(c.filter, QStringLiteral("All files")).toStdString(), c.expected);
    }
}

} // namespace
} // namespace kw::gui
