// Fuzzes the scenario runner's language: any text as a script, run against the level
// harness on the headless clock.
#include "fuzz_support.h"

#include "sim/level_harness.h"
#include "sim/script.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream dumps, errors;
    sim::ScriptRunner runner(fuzz::sharedHarness(), dumps, errors);
    runner.run(script);
    fuzz::sharedHarness().takeEvents();
    return 0;
}
