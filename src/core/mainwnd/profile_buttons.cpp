#include "core/mainwnd/profile_buttons.h"

namespace kw {
namespace {
bool isProfile(int n) {
    return n >= 0 && n <= 2;
}
} // namespace

int SelectProfileButton(int n, const ProfileButtonSteps& steps) {
    if (!isProfile(n)) {
        return 0;
    }
    steps.showLighting(n);
    const int before = steps.activeProfile();
    if (before == n) {
        return 0;
    }
    // A refused switch (another program holds the keyboard, the edits could
    // not be written first) left the keyboard where it was; otherwise ask it.
    const int now = steps.selectProfile(n) == 1 ? steps.activeProfile() : before;
    if (now == n) {
        steps.markProfile(n);
        return 1;
    }
    // The marks and the lighting follow the keyboard's real profile, not the click.
    if (isProfile(now)) {
        steps.showLighting(now);
        steps.markProfile(now);
    }
    return 0;
}

int MarkProfileButtons(const ProfileButtonSteps& steps) {
    const int profile = steps.activeProfile();
    if (!isProfile(profile)) {
        return -1;
    }
    steps.markProfile(profile);
    steps.setLightingProfile(profile);
    return profile;
}

} // namespace kw
