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

    // `program` starts each error line: the runner's name, or the game's when the
    // desktop game plays a script.
    ScriptRunner(LevelHarness& harness, std::ostream& dumps, std::ostream& errors,
                 std::string program = "isles-sim");
    // Runs every line of the script; stops at the first failing line.
    Status run(std::istream& script);
    // Runs one line (lineNumber is used in messages).
    Status runLine(const std::string& line, int lineNumber);

private:
    LevelHarness& harness_;
    std::ostream& dumps_;
    std::ostream& errors_;
    std::string program_;
};

} // namespace sim
