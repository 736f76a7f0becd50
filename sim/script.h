// The scenario language of isles-sim: one command per line ("level 3", "swipe 2 1 up",
// "wait 1.5", "dump", ...), run against a level harness. Dumps go to the output
// stream; a bad line stops the run with a message naming its line number.
#pragma once

#include "sim/level_harness.h"

#include <iosfwd>
#include <string>

namespace sim {

class ScriptRunner {
public:
    enum Status { Ok = 0, LevelNotLoaded = 1, ScriptError = 2 };

    ScriptRunner(LevelHarness& harness, std::ostream& dumps, std::ostream& errors);
    // Runs every line of the script; stops at the first failing line.
    Status run(std::istream& script);
    // Runs one line (lineNumber is used in messages).
    Status runLine(const std::string& line, int lineNumber);

private:
    LevelHarness& harness_;
    std::ostream& dumps_;
    std::ostream& errors_;
};

} // namespace sim
