// Level files read one after another, as a player goes from level to level: a file
// gives some members and keeps the rest as the files before it left them. The starting
// colours of each board are dealt as its file is read, from the shared random source.
// The sequence also knows where in the level set each mechanic first appears.
#pragma once

#include "game/core/first_appearances.h"
#include "game/core/level_file.h"
#include "game/level/level.h"
#include "game/level/random.h"

#include <optional>
#include <string>

// The starting colours of a board of cell codes, dealt cell by cell from the bottom row
// up with the no-three-in-a-line rule: every cell with a code other than 0 (no piece)
// draws one, except the visible rows of a tutorial board, which keep the file's colours.
CellCodeGrid dealStartColours(const CellCodeGrid& codes, bool tutorial,
                              model::RandomSource& random);

class LevelFileSequence {
public:
    // Reads the file at `path` as level `number` over what the earlier files said:
    // what the file gives replaces it (a short blocker grid or count list only as far as
    // it reaches), a new board gets its colours dealt. A file without a board plays the
    // last one again while no level has started from it. The file as read, or nothing
    // (one log line, and nothing here changes) when it is not a level.
    std::optional<LevelFile> read(const std::string& path, int number);

    // What a level started from the files read so far begins with.
    const model::LevelStart& levelStart() const { return start_; }
    // A level has started from the last board: a later file must bring its own.
    void dropBoard() { boardToPlay_ = false; }

    // Each mechanic's first level in the level set: read on the first call and kept
    // for the next ones (the tutorial cards ask it every level), read again only under
    // another asset folder.
    const FirstAppearances& firstAppearances();
    // Keeps what `earlier` read of the level set, for a sequence that starts afresh
    // (a harness a game then reads the 192 level files once, not once a game).
    void keepLevelSetOf(const LevelFileSequence& earlier);

private:
    std::optional<FirstAppearances> firstAppearances_;
    std::string scannedRoot_; // the asset folder firstAppearances_ was read under
    model::LevelStart start_;
    bool boardToPlay_ = false;
};
