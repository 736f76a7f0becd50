// One play of a level: the object that owns its state (the board with every cell's
// piece, ground and blocker, the moves left, the score and the stars, the swap being
// resolved) and whose operations are the rules: a hit, the clearing of what detection
// matched, every special's effect, the specials made. Each operation changes the level
// and tells its sink what happened; the scene's piece and cell records are views bound
// to the level's cells, so whatever the rules change is what the scene shows.
#pragma once

#include "game/level/board.h"
#include "game/level/events.h"
#include "game/level/journal.h"
#include "game/level/random.h"
#include "game/level/rules.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace model {

// What one detection pass leaves for clearing, in the order clearing walks it: runs of
// five or more, crossing T/L shapes with the cells where their specials appear, the
// horizontal and vertical fours, the horizontal and vertical threes.
struct MatchLists {
    std::vector<Run> colourBombs;
    std::vector<Run> shapes;
    std::vector<Pos> crossings; // each is used up by the shape that makes its special
    std::vector<Run> horizontalFours;
    std::vector<Run> verticalFours;
    std::vector<Run> threes;
    std::vector<Run> verticalThrees;
};

// A starting colour for (row, column) that completes no three in a line with the two
// cells already dealt to its left or below it (`colours` holds what is dealt so far).
int dealStartColour(const std::array<std::array<int, kColumns>, kRows>& colours, int row,
                    int column, RandomSource& random);

// The lists one detection pass found, in clearing's order.
MatchLists listsOf(const Matches& found);

// What a colour bomb's ray does when it lands (the partner of the swap that fired it).
enum class RayMode : int {
    ClearColour = 0,     // a matched or plain-partnered bomb: clears (or fires) the piece
    MakeLine = 1,        // with a row eliminator: the piece becomes a row or column one, fires
    MakeLineToo = 2,     // with a column eliminator: the same
    MakeTL = 3,          // with a T/L bomb: the piece becomes a T/L bomb and fires
    ClearEverything = 4, // with another colour bomb: every piece is hit
};

// Levels 1 to 4 are the hand-made tutorial boards: their files give colours in place
// of cell codes.
inline constexpr int kLastTutorialLevel = 4;

// What a level starts from: the colours dealt to its cells (0: no piece), its cell codes
// and blocker codes, moves, target score and the 22 target counts, and its number
// (levels 1 to 4 are the tutorial's, without blockers or items).
struct LevelStart {
    int number = 0;
    std::array<std::array<int, kColumns>, kRows> colours{};
    std::array<std::array<int, kColumns>, kRows> kinds{};
    std::array<std::array<int, kColumns>, kVisibleRows> blockers{};
    int moves = 0;
    int targetScore = 0;
    std::array<int, 22> counts{};
};

// One of the level's three target counters: the kind it asks for (0: not in use) and
// how many are still to collect.
struct TargetSlot {
    int kind = 0;
    int remaining = 0;
};

class Level {
public:
    Board& board() { return board_; }
    const Board& board() const { return board_; }
    Cell& cell(int row, int column) { return board_[row][column]; }
    const Cell& cell(int row, int column) const { return board_[row][column]; }

    // Where the draws come from (the level's own source unless one is handed in).
    void useRandom(RandomSource* source) { handed_.source = source; }
    OwnRandom& ownRandom() { return ownRandom_; }
    RandomSource& random() { return handed_.source ? *handed_.source : ownRandom_; }
    // The level's own source starts again from `seed`.
    void seed(std::uint32_t seed);

    // From now on every operation asked of the level from outside goes into `journal`
    // (nullptr: none), which starts with a copy of the level as it is now. A copy of the
    // level keeps no journal.
    void keepJournal(Journal* journal);

    // The board and counters a level starts with: a piece on every cell dealt a colour,
    // then (past the tutorial) the blockers take effect and the level items stand where
    // their cell codes are.
    void start(const LevelStart& start);

    // --- the rules -----------------------------------------------------------------
    // One hit on the piece at `p`: the hit model, then the bookings and the score of a
    // cleared piece. False when there was no piece to hit.
    bool hit(Pos p, EventSink& sink);
    // The special `kind` at `p` goes off.
    void fire(int kind, Pos p, EventSink& sink);
    // Hits the piece and, if it was a special, fires its kind at its cell afterwards (the
    // effect finds its own cell already cleared).
    void hitAndFire(Pos p, EventSink& sink);
    // One step of a still board, the scene's tick and the model's settle alike: detect,
    // refill the reservoir (unless `refill` is false), then clear what was found (or end
    // the swap's clearing when nothing was). What detection found stays in
    // lastMatches(). True when something matched.
    bool resolveStep(EventSink& sink, bool refill = true);
    // A detection pass alone (kept in lastMatches()); true when something matched.
    bool detect() {
        findMatches(board_, found_);
        return found_.any();
    }
    const Matches& lastMatches() const { return found_; }
    // Clears what detection matched: the long runs' and shapes' specials are made, matched
    // specials fire, every other matched piece is hit. Ends the player swap's clearing.
    void clearMatches(MatchLists& lists, EventSink& sink);
    // A matched piece becomes a special (a special made special again fires first).
    void makeMatchSpecial(Pos p, int kind, int colour, EventSink& sink);
    // A special made without a match: a ray's conversion or the move bonus (800 points;
    // in the move bonus it also spends a move).
    void giveSpecial(Pos p, int kind, int colour, EventSink& sink);
    // A colour bomb's ray that was sent to (sentTo) lands on the piece now at `now`.
    void rayLands(Pos now, Pos sentTo, RayMode mode, EventSink& sink);
    // The effects of the specials.
    void clearRow(Pos p, EventSink& sink);
    void clearColumn(Pos p, EventSink& sink);
    // The square from (row - down, column - down) to (row + up - 1, column + up - 1).
    void explodeSquare(Pos p, int up, int down, EventSink& sink);
    void fireColourBomb(Pos p, int colour, RayMode mode, EventSink& sink);
    // Two swapped pieces set each other off (after the exchange, at swapTo and swapFrom):
    // the combination target is booked, then a colour bomb fires at its partner's colour
    // with its partner's kind, two T/L bombs explode in 4 x 4 squares, or two line
    // eliminators clear the row of one and the column of the other. A T/L bomb with a
    // line eliminator only books here: its clears come once the pieces around have
    // gathered (clearRow and clearColumn through every cell of tlLineSquare()).
    void bookCombination(EventSink& sink);
    void combineColourBomb(EventSink& sink);
    void combineTwoTL(EventSink& sink);
    void combineTwoLines(EventSink& sink);
    std::vector<Pos> tlLineSquare() const;
    // Every empty reservoir cell that exists gets a new piece of a random colour.
    void refillReservoir(EventSink& sink);
    // One gravity pass on the board: falls, slides and gap jumps, every step in order.
    void fall(std::vector<FallStep>& steps);
    void fall(std::vector<FallStep>& steps, EventSink& sink);
    // The plain pieces' colours dealt anew until a swap exists (a line left standing only
    // when no clean deal has one); false, with the colours as they were, when no deal of
    // `maxDeals` finds one.
    bool redeal(int maxDeals);
    // The hint search on the board as it stands: the swap the level would show the
    // player (the last pair of plain cells the search finds that makes a line), kept in
    // `hint`; false, and no hint, when there is none.
    bool findHint();
    // The move bonus's draws, all made first on the board as it stands: a kind (row,
    // column or T/L) for each move left and one more, each on a random plain piece; the
    // draws end early once no plain piece is left.
    struct BonusConversion {
        Pos at;
        int kind = 0;
    };
    std::vector<BonusConversion> drawMoveBonus();
    // The counters of the first three kinds the level's 22 counts ask for, in kind order.
    void setTargets(const std::array<int, 22>& counts);
    // One thing of target kind `kind` collected at `at`: every counter of that kind still
    // open counts it (a finished one ends the look); a level item counted brings the next
    // one into the top row.
    void book(int kind, Pos at, EventSink& sink);
    // A new level item in a random piece of the top row, while a counter still asks for it.
    void placeItem(int item, EventSink& sink);
    // The level items that reached the bottom row are collected.
    void collectItems(EventSink& sink);
    bool targetsDone() const;
    // Score reached and every counter done.
    bool isWon() const { return score >= targetScore && targetsDone(); }
    // One cleared piece's points (and the star they reach).
    void scorePiece(EventSink& sink);
    // Blocker codes take effect on the pieces they stand on: a collect badge (30) goes onto
    // the piece, a stone shows as a stone. `badged` gets the cells that took a badge.
    void settleBlockers(std::vector<Pos>* badged);

    // --- the player's swap and the moves -------------------------------------------
    // The swap of the selected cell `to` with its neighbour `from` is being resolved.
    void selectSwap(Pos to, Pos from);
    // The selected swap makes a line: its colour is the one a colour bomb would go for,
    // and the clearing that follows is the player's.
    void beginMatchSwap();
    // The pieces of two cells trade places (colour, special, and their pictures' flags).
    void exchange(Pos a, Pos b);
    // One move spent (never below zero), or `count` moves given.
    void spendMove();
    void addMoves(int count);
    // The move bonus starts: from now on its specials spend the moves left.
    void beginMoveBonus();

    // --- state ---------------------------------------------------------------------
    int moves = 0;
    int targetScore = 0;
    std::array<TargetSlot, 3> targets{};
    int score = 0;
    std::array<bool, 3> starPending{true, true, true};
    // The clearing being resolved comes from a player swap of these two cells.
    bool swapMade = false;
    Pos swapTo;   // the selected cell
    Pos swapFrom; // its neighbour
    // The colour a fired colour bomb goes for: the last swap's match colour, or the colour
    // of a colour-bomb swap's partner.
    int bombColour = 0;
    // The move bonus is turning moves into specials (each costs a move).
    bool moveBonusActive = false;
    // Items reached the bottom row as the board came to rest: the scene collects them a
    // moment later (0.4 s), after the next swap's first step if the player is quick.
    bool collectDue = false;
    // The swap the last hint search found, if any.
    std::optional<std::pair<Pos, Pos>> hint;

private:
    bool atSwapCell(Pos p) const { return p == swapTo || p == swapFrom; }
    void clearLine(Pos p, bool alongRow, EventSink& sink);
    void clearLongRuns(const std::vector<Run>& runs, int kind, int fixedColour, EventSink& sink);
    void fireIfSpecial(Pos p, EventSink& sink);
    void hitIfPlain(Pos p, EventSink& sink);

    // A source handed in from outside. A copy of the level plays on by itself: it draws
    // from its own source (a copy of the original's own one), never from the handed one.
    struct HandedSource {
        HandedSource() = default;
        HandedSource(const HandedSource&) {}
        HandedSource& operator=(const HandedSource&) {
            source = nullptr;
            return *this;
        }
        RandomSource* source = nullptr;
    };

    // The journal being kept, and how deep in an operation the level is (only the
    // outermost operation is a step of the journal). Not copied.
    struct JournalLink {
        JournalLink() = default;
        JournalLink(const JournalLink&) {}
        JournalLink& operator=(const JournalLink&) {
            journal = nullptr;
            depth = 0;
            return *this;
        }
        Journal* journal = nullptr;
        int depth = 0;
    };
    class Recording;
    friend class Recording;

    Board board_{};
    Matches found_;
    OwnRandom ownRandom_;
    HandedSource handed_;
    JournalLink journal_;
};

} // namespace model
