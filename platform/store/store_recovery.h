// Getting back what still reads from a damaged store file: every entry is looked at on
// its own, so garbage in one entry or a file cut off in the middle loses only what the
// damage touched, not the whole save.
#pragma once

#include <map>
#include <string>

namespace engine {

struct RecoveredEntries {
    std::map<std::string, std::string> values;
    int damaged = 0; // entries seen that gave nothing back
};

// Reads each <entry key="...">value</entry> of `text` independently. An entry cut off
// by the damage keeps its value up to its last comma (stored lists are comma-separated,
// so every whole item before the cut survives); one without a comma is dropped.
RecoveredEntries recoverEntries(const std::string& text);

} // namespace engine
