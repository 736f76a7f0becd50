// Boards written as text for the level model's tests, and events written back as text,
// so a table row reads like the board it is about and the events it expects.
#pragma once

#include "game/level/events.h"
#include "game/level/level.h"

#include <sstream>
#include <string>
#include <vector>

namespace leveltest {

// Eight rows, top row first, eight tokens each separated by spaces:
//   1..5   a plain piece of that colour        6..8  a level item
//   B      a colour bomb                       -     an empty cell   .  a gap
//   #, #3  a stone with 1 (or 3) hits left
// A colour may carry one suffix: r / c / t a row, column or T/L special; ~ chained;
// * frozen; + one ice layer under it (++ two); ^ one layer over it.
// The reservoir (rows 8..15) holds empty cells unless `reservoir` gives its rows too.
inline void setBoard(model::Level& level, const std::vector<std::string>& visibleTopFirst,
                     const std::vector<std::string>& reservoirTopFirst = {}) {
    model::Board& b = level.board();
    for (int r = 0; r < model::kRows; ++r) {
        for (int c = 0; c < model::kColumns; ++c) {
            b[r][c] = model::Cell{model::kEmpty, 0, model::kPlainCell, 0, false, false};
        }
    }
    const auto fill = [&b](const std::vector<std::string>& rows, int bottomRow) {
        const int top = bottomRow + static_cast<int>(rows.size()) - 1;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            std::istringstream in(rows[i]);
            std::string t;
            for (int c = 0; c < model::kColumns && in >> t; ++c) {
                model::Cell& cell = b[top - static_cast<int>(i)][c];
                if (t == ".") {
                    cell = model::Cell{model::kNoPiece, 0, model::kGap, 0, false, false};
                } else if (t == "-") {
                    cell.color = model::kEmpty;
                } else if (t[0] == '#') {
                    cell.color = model::kStone;
                    cell.stone = t.size() > 1 ? std::stoi(t.substr(1)) : 1;
                    cell.drawn = true;
                } else if (t[0] == 'B') {
                    cell.color = model::kColourBomb;
                    cell.special = model::code(model::Special::ColourBomb);
                    cell.drawn = true;
                } else {
                    cell.color = t[0] - '0';
                    cell.drawn = true;
                    const std::string suffix = t.substr(1);
                    if (suffix == "r") {
                        cell.special = model::code(model::Special::Row);
                    } else if (suffix == "c") {
                        cell.special = model::code(model::Special::Column);
                    } else if (suffix == "t") {
                        cell.special = model::code(model::Special::TL);
                    } else if (suffix == "~") {
                        cell.kind = model::kChained;
                    } else if (suffix == "*") {
                        cell.kind = model::kFrozen;
                    } else if (suffix == "+") {
                        cell.kind = 2;
                    } else if (suffix == "++") {
                        cell.kind = 3;
                    } else if (suffix == "^") {
                        cell.kind = -3;
                    }
                }
            }
        }
    };
    fill(visibleTopFirst, 0);
    fill(reservoirTopFirst, model::kVisibleRows);
}

// The visible board written back in the same tokens (specials and ground left out).
inline std::vector<std::string> colours(const model::Level& level) {
    std::vector<std::string> out;
    for (int r = model::kVisibleRows - 1; r >= 0; --r) {
        std::string line;
        for (int c = 0; c < model::kColumns; ++c) {
            const model::Cell& cell = level.cell(r, c);
            std::string t = cell.color == model::kEmpty        ? "-"
                            : cell.color == model::kNoPiece    ? "."
                            : cell.color == model::kStone      ? "#"
                            : cell.color == model::kColourBomb ? "B"
                                                               : std::to_string(cell.color);
            line += (c ? " " : "") + t;
        }
        out.push_back(line);
    }
    return out;
}

inline std::string cellText(model::Pos p) {
    return std::to_string(p.row) + "," + std::to_string(p.column);
}

inline const char* specialName(int kind) {
    static const char* names[] = {"plain", "row", "column", "tl", "bomb"};
    return kind >= 0 && kind <= 4 ? names[kind] : "?";
}

// One event as text: "fired row 3,4", "hit cleared 3,4", "booked 14 3,4", "scored 140",
// "star 1", "made tl 2,2", "given row 5,5", "ray 5,5", "held 0.4", "badge 1,1".
inline std::string text(const model::Event& e) {
    std::ostringstream out;
    switch (e.kind) {
    case model::EventKind::Hit: {
        static const char* steps[] = {"chain",    "frozen",  "layer",      "ice",
                                      "last-ice", "cleared", "stone-worn", "stone-broken"};
        out << "hit " << steps[static_cast<int>(e.hit.step)] << " " << cellText(e.hit.at);
        break;
    }
    case model::EventKind::HitEnded:
        out << "hit-ended " << cellText(e.at);
        break;
    case model::EventKind::Booked:
        out << "booked " << e.value << " " << cellText(e.at);
        break;
    case model::EventKind::Scored:
        out << "scored " << e.value;
        break;
    case model::EventKind::StarLit:
        out << "star " << e.value;
        break;
    case model::EventKind::Fired:
        out << "fired " << specialName(e.special) << " " << cellText(e.at);
        break;
    case model::EventKind::SpecialMade:
        out << "made " << specialName(e.special) << " " << cellText(e.at)
            << (e.remade ? " remade" : "");
        break;
    case model::EventKind::SpecialGiven:
        out << "given " << specialName(e.special) << " " << cellText(e.at);
        break;
    case model::EventKind::BadgeAttached:
        out << "badge " << cellText(e.at);
        break;
    case model::EventKind::GravityHeld:
        out << "held " << e.seconds;
        break;
    case model::EventKind::RaySent:
        out << "ray " << cellText(e.at);
        break;
    case model::EventKind::ItemPlaced:
        out << "item " << e.value << " " << cellText(e.at);
        break;
    case model::EventKind::NoRoomForItem:
        out << "no-room " << e.value;
        break;
    case model::EventKind::ItemCollected:
        out << "collected " << e.value << " " << cellText(e.at);
        break;
    case model::EventKind::Dealt:
        out << "dealt " << e.colour << " " << cellText(e.at);
        break;
    case model::EventKind::Detected:
        out << "detected " << e.value;
        break;
    case model::EventKind::MatchesCleared:
        out << "clearing " << e.value;
        break;
    case model::EventKind::Fell:
        out << "fell " << cellText(e.from) << " " << cellText(e.at);
        break;
    }
    return out.str();
}

// The events of these kinds, as text, in order.
inline std::vector<std::string> texts(const std::vector<model::Event>& events,
                                      std::initializer_list<model::EventKind> kinds) {
    std::vector<std::string> out;
    for (const model::Event& e : events) {
        for (model::EventKind k : kinds) {
            if (e.kind == k) {
                out.push_back(text(e));
                break;
            }
        }
    }
    return out;
}

} // namespace leveltest
