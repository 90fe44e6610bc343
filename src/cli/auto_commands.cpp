// auto list | add | remove | default | on | off | focus: the automatic
// profiles from the command line. They live in the settings store the
// running program reads; after a change the program is told over its socket
// and takes the new rules at once.

#include "cli/command_functions.h"
#include "core/autoprofile/auto_profile_settings.h"
#include "core/autoprofile/focus_source_choice.h"
#ifndef _WIN32
#include "platform/linux_instance_notice.h"
#include "platform/wlr_focus_reader.h"
#include "platform/x11_focus_reader.h"
#endif

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>

namespace kw::cli {

namespace {

// The running program's answer to "FOCUS" comes within this time or not at all.
constexpr int kAskTimeoutMs = 2000;

#ifndef _WIN32
// Turns an unset variable into an empty string, because building a std::string from the null
// pointer getenv returns would be undefined.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}
#endif

// Reads the rules and prints one warning per rule that loading set aside, prefixed with the
// settings file's path. It then returns the whole result, so a damaged entry never stops the
// command: with Rule2Profile=9 the test expects "rule 2 skipped" on stderr and exit 0.
LoadedAutoProfiles load(Context& context, const SettingsStore& store) {
    LoadedAutoProfiles loaded = loadAutoProfiles(store);
    for (const SkippedRule& skipped : loaded.skipped) {
        context.err << "keyweave-cli: warning: " << store.file().string() << ": "
                    << describeSkipped(skipped) << '\n';
    }
    return loaded;
}

// The write comes first and the notice second, so the running program rereads only after the store
// holds the new rules. On a failed write nothing is sent and the usage exit code is returned.
int save(Context& context, SettingsStore& store, const AutoProfileSettings& settings) {
    if (!saveAutoProfiles(store, settings)) {
        return fail(context, kExitUsage, "cannot write " + store.file().string());
    }
#ifndef _WIN32
    // A program that is not running reads the rules when it starts.
    notifyRunningWindow("AUTO");
#endif
    return kExitOk;
}

// kStayOnProfile prints as the word "stay" and any other value as its number, so readers see
// either "noRule": "stay" or "noRule": 1.
nlohmann::ordered_json profileJson(int profile) {
    return profile == kStayOnProfile ? nlohmann::ordered_json("stay")
                                     : nlohmann::ordered_json(profile);
}

// Rules are numbered from 1 in store order. These are the numbers auto remove takes and focus
// prints as "rule".
int list(Context& context, const SettingsStore& store) {
    const LoadedAutoProfiles loaded = load(context, store);
    nlohmann::ordered_json rules = nlohmann::ordered_json::array();
    int number = 1;
    for (const AutoProfileRule& rule : loaded.settings.rules) {
        rules.push_back({{"number", number++},
                         {"app", rule.appId},
                         {"title", rule.titlePattern},
                         {"profile", rule.profile}});
    }
    nlohmann::ordered_json out = {{"enabled", loaded.settings.enabled},
                                  {"noRule", profileJson(loaded.settings.noRuleProfile)},
                                  {"rules", rules}};
    // error_handler_t::replace makes dump put U+FFFD in place of invalid UTF-8 in an app id or
    // title, instead of throwing.
    context.out << out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    return kExitOk;
}

// Options and positionals may come in any order. --title takes the next argument, every other
// argument is positional, and exactly two positionals (APP, PROFILE) must remain.
int add(Context& context, SettingsStore& store, std::span<const std::string> args) {
    AutoProfileRule rule;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--title") {
            // "auto add --title" with nothing after it is refused here, before args is indexed
            // past its end.
            if (i + 1 >= args.size()) {
                return fail(context, kExitUsage, "auto add: --title needs a pattern");
            }
            rule.titlePattern = args[++i];
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 2) {
        return fail(context, kExitUsage, "usage: auto add [--title PATTERN] APP PROFILE");
    }
    rule.appId = positional[0];
    // Only 0, 1 or 2 parse. "3" and "-1" give the profile message the tests look for.
    const auto profile = parseNumber(positional[1], 0, 2);
    if (!profile) {
        return fail(context, kExitUsage, "auto add: the profile is not 0, 1 or 2");
    }
    rule.profile = *profile;
    // The argument checks and checkRule all run before the store is loaded, so refused input exits
    // before anything is read or written.
    if (const RuleCheck check = checkRule(rule); !check) {
        return fail(context, kExitUsage, "auto add: " + describeRuleProblem(check));
    }
    AutoProfileSettings settings = load(context, store).settings;
    // The cap is checked against the loaded rules. With kAutoProfileMaxRules rules already stored,
    // the add is refused and the store is not rewritten.
    if (settings.rules.size() >= kAutoProfileMaxRules) {
        return fail(context, kExitUsage,
                    "auto add: there are " + std::to_string(kAutoProfileMaxRules) +
                        " rules already; remove one first");
    }
    settings.rules.push_back(rule);
    return save(context, store, settings);
}

// The accepted range comes from the current rule count. With one rule only "1" parses, so "auto
// remove 2" and "auto remove x" both report (1..1).
int remove(Context& context, SettingsStore& store, std::span<const std::string> args) {
    AutoProfileSettings settings = load(context, store).settings;
    const auto number = args.size() == 1
                            ? parseNumber(args[0], 1, static_cast<int>(settings.rules.size()))
                            : std::nullopt;
    if (!number) {
        return fail(context, kExitUsage,
                    "auto remove: N is the number of a rule as auto list shows it (" +
                        (settings.rules.empty() ? std::string("there are none")
                                                : "1.." + std::to_string(settings.rules.size())) +
                        ")");
    }
    // N is 1-based, hence the -1. Removing rule 1 erases index 0, and the former rule 2 becomes
    // rule 1 in the next list.
    settings.rules.erase(settings.rules.begin() + (*number - 1));
    return save(context, store, settings);
}

// Exactly one argument is taken. "stay" maps to kStayOnProfile and anything else must parse as
// 0..2; zero or two arguments give nullopt and the usage message.
int setDefault(Context& context, SettingsStore& store, std::span<const std::string> args) {
    const std::optional<int> profile = args.size() != 1    ? std::nullopt
                                       : args[0] == "stay" ? std::optional<int>(kStayOnProfile)
                                                           : parseNumber(args[0], 0, 2);
    if (!profile) {
        return fail(context, kExitUsage, "usage: auto default 0|1|2|stay");
    }
    AutoProfileSettings settings = load(context, store).settings;
    settings.noRuleProfile = *profile;
    return save(context, store, settings);
}

// Only the enabled flag changes. The rules and the no-rule profile are written back as they were
// loaded.
int setEnabled(Context& context, SettingsStore& store, bool enabled) {
    AutoProfileSettings settings = load(context, store).settings;
    settings.enabled = enabled;
    return save(context, store, settings);
}

#ifndef _WIN32
// The desktop asked directly, for when no program runs: possible where the
// focus source is a connection of our own (X11, wlroots).
std::optional<nlohmann::json> askDesktop(Context& context, FocusSourceKind kind) {
    // Only X11 and wlroots get a reader of their own. None means no display variables at all; any
    // other kind is a desktop whose focus only the running program can report. Each of those two
    // cases fails with its own message.
    std::unique_ptr<FocusReader> reader;
    if (kind == FocusSourceKind::X11) {
        reader = std::make_unique<X11FocusReader>();
    } else if (kind == FocusSourceKind::Wlroots) {
        reader = std::make_unique<WlrFocusReader>();
    } else if (kind == FocusSourceKind::None) {
        fail(context, kExitNegative,
             "auto focus: no graphical session here (XDG_SESSION_TYPE, WAYLAND_DISPLAY and "
             "DISPLAY name none)");
        return std::nullopt;
    } else {
        fail(context, kExitNegative,
             "auto focus: Keyweave is not running, and on this desktop (" +
                 std::string(focusSourceName(kind)) +
                 ") only the running program hears which window is in front; start keyweave");
        return std::nullopt;
    }
    // connect must succeed before current is asked. A reader that connects but reports no window
    // in front also fails, using the reader's own problem text.
    if (!reader->connect() || !reader->current()) {
        fail(context, kExitNegative, "auto focus: " + reader->problem());
        return std::nullopt;
    }
    // The reply uses the same appId, title and source keys as the running program's answer, so
    // focus reads both the same way.
    return nlohmann::json{{"appId", reader->current()->appId},
                          {"title", reader->current()->title},
                          {"source", focusSourceName(kind)}};
}
#endif

// store is used only off Windows, hence [[maybe_unused]].
int focus(Context& context, [[maybe_unused]] const SettingsStore& store) {
#ifdef _WIN32
    return fail(context, kExitNegative, "auto focus: not available on Windows");
#else
    std::optional<nlohmann::json> seen;
    // Records who answered: "keyweave" when the running program's reply is used, "desktop" when
    // askDesktop supplies it.
    std::string from = "keyweave";
    const SessionEnvironment session{environment("XDG_SESSION_TYPE"),
                                     environment("XDG_CURRENT_DESKTOP"),
                                     environment("WAYLAND_DISPLAY"), environment("DISPLAY")};
    const FocusSourceKind kind = chooseFocusSource(session);
    // With switching off the program's source rests; X11 and wlroots can be asked directly.
    const bool direct = kind == FocusSourceKind::X11 || kind == FocusSourceKind::Wlroots;
    // The running program is always asked first. If no reply comes within kAskTimeoutMs, seen
    // stays empty and the desktop is asked instead.
    if (const auto answer = askRunningWindow("FOCUS", kAskTimeoutMs)) {
        // With exceptions off, parse yields a discarded value on bad text, so "OK not json"
        // becomes a failure message rather than a throw.
        seen = nlohmann::json::parse(*answer, nullptr, false);
        if (seen->is_discarded() || !seen->is_object()) {
            return fail(context, kExitNegative,
                        "auto focus: the running Keyweave answered "
                        "something else than expected");
        }
        // A stopped program on X11 or wlroots is set aside and the desktop is asked directly.
        // Stopped on any other desktop, or unavailable for another reason, the program's source
        // and problem are reported.
        if (seen->value("stopped", false) && direct) {
            seen.reset();
        } else if (!seen->value("available", false)) {
            return fail(context, kExitNegative,
                        "auto focus: the running Keyweave has no focus source (" +
                            seen->value("source", std::string("none")) +
                            "): " + seen->value("problem", std::string()));
        }
    }
    if (!seen) {
        from = "desktop";
        seen = askDesktop(context, kind);
        if (!seen) {
            return kExitNegative;
        }
    }
    // A missing appId or title reads as an empty string.
    const FocusedWindow window{seen->value("appId", std::string()),
                               seen->value("title", std::string())};
    const LoadedAutoProfiles loaded = load(context, store);
    // target.rule is a zero-based index and is printed +1 to match auto list, so a match on the
    // first rule prints "rule": 1. With no target profile, the output shows "stay".
    const AutoProfileTarget target = autoProfileTarget(loaded.settings, window);
    nlohmann::ordered_json out = {
        {"appId", window.appId},
        {"title", window.title},
        {"source", seen->value("source", std::string("none"))},
        {"from", from},
        {"rule", target.rule ? nlohmann::ordered_json(*target.rule + 1) : nullptr},
        {"profile", target.profile ? profileJson(*target.profile) : profileJson(kStayOnProfile)},
        {"enabled", loaded.settings.enabled}};
    context.out << out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    return kExitOk;
#endif
}

} // namespace

// Each run opens the default settings path. sub is empty when no arguments are given, which falls
// through to the usage message at the end.
int runAuto(Context& context, std::span<const std::string> args) {
    SettingsStore store(SettingsStore::defaultPath());
    const std::string sub = args.empty() ? std::string() : args[0];
    const auto rest = args.empty() ? args : args.subspan(1);
    // Wraps a handler that accepts no further arguments, so "auto on now" gets "takes no
    // arguments" instead of running.
    const auto noArguments = [&](int (*run)(Context&, SettingsStore&, bool), bool value) {
        return rest.empty() ? run(context, store, value)
                            : fail(context, kExitUsage, "auto " + sub + " takes no arguments");
    };
    // list and focus with extra arguments are not matched here. They reach the general usage
    // message, not the "takes no arguments" one.
    if (sub == "list" && rest.empty()) {
        return list(context, store);
    }
    if (sub == "add") {
        return add(context, store, rest);
    }
    if (sub == "remove") {
        return remove(context, store, rest);
    }
    if (sub == "default") {
        return setDefault(context, store, rest);
    }
    if (sub == "on" || sub == "off") {
        return noArguments(setEnabled, sub == "on");
    }
    if (sub == "focus" && rest.empty()) {
        return focus(context, store);
    }
    return fail(context, kExitUsage,
                "usage: auto list | add [--title PATTERN] APP PROFILE | remove N | default "
                "PROFILE|stay | on | off | focus");
}

} // namespace kw::cli
