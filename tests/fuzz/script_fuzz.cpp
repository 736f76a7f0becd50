// Fuzzes the scenario runner's language: any text as a script, run against the level
// harness on the headless clock.
#include "fuzz_support.h"

#include "sim/level_harness.h"
#include "sim/script.h"

#include <memory>
#include <sstream>

namespace {

sim::LevelHarness& harness() {
    static const std::unique_ptr<sim::LevelHarness> h = [] {
        fuzz::bootQuietly();
        return std::make_unique<sim::LevelHarness>();
    }();
    return *h;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream dumps, errors;
    sim::ScriptRunner runner(harness(), dumps, errors);
    runner.run(script);
    harness().takeEvents();
    return 0;
}
