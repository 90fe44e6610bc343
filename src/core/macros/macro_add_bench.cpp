// Adding a macro when the new names "Macro 1" … "Macro 99" are all taken: the
// next free name is found on the window's thread, so this is what a click on
// Add costs the window at worst.

#include "core/base/prompter.h"
#include "core/base/settings_store.h"
#include "core/macros/macro_working_set.h"
#include "core/skin/language.h"
#include "testsupport/temp_dir.h"

#include <benchmark/benchmark.h>
#include <fstream>
#include <string>

namespace {

class SilentPrompter : public kw::Prompter {
public:
    bool askYesNo(const std::string&) override { return false; }
    void showMessage(const std::string&) override {}
};

void BM_AddMacroAfterNinetyNineTakenNames(benchmark::State& state) {
    kw::testing::TempDir dir;
    std::ofstream(dir / "Lang0409.ini", std::ios::binary)
        << "[TEXT]\nMACRO_NEW_PREFIX=\"Macro \"\n";
    kw::SettingsStore settings(dir / "settings.ini");
    const kw::Language language(dir.path(), settings, [] { return std::uint16_t{1033}; });
    SilentPrompter prompter;
    kw::ConfigImage config;
    config.createDefaultBlock();
    const std::u16string prefix = u"Macro ";
    for (int i = 1; i < kw::kMacroListMax; ++i) {
        kw::MacroRecord m;
        const std::string number = std::to_string(i);
        m.setName(prefix + std::u16string(number.begin(), number.end()));
        m.macroId = static_cast<std::uint16_t>(i);
        m.repeatCount = 1;
        config.macros.push_back(m);
    }
    for (auto _ : state) {
        state.PauseTiming();
        kw::MacroWorkingSet set(config, language, prompter);
        set.LoadMacroList();
        state.ResumeTiming();
        if (set.AddMacro() != 1) {
            state.SkipWithError("the hundredth macro was not added");
            return;
        }
        benchmark::DoNotOptimize(set.macros().back().macroId);
    }
}
BENCHMARK(BM_AddMacroAfterNinetyNineTakenNames)->Unit(benchmark::kMillisecond);

} // namespace
