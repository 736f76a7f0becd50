// The scene shows the level's events as they come: each kind of event goes to the
// part of the scene that draws it (hits, bookings, score, specials, rays, the gravity
// hold). Nothing here decides a rule; the level already has.
#include "game/core/game_scene.h"
#include "game/core/utility.h"

#include "platform/base/log.h"

void GameScene::present(const model::Event& e) {
    if (eventListener) {
        eventListener(e);
    }
    switch (e.kind) {
    case model::EventKind::Hit:
        presentHit(e.hit);
        break;
    case model::EventKind::HitEnded:
        drawStones();
        break;
    case model::EventKind::BadgeAttached:
        attachBadge(e.at.row, e.at.column);
        break;
    case model::EventKind::Booked:
        targetBoard_.flyToCounter(static_cast<std::size_t>(e.mode), e.value, e.at.row, e.at.column);
        break;
    case model::EventKind::ItemPlaced:
        showItemPlaced(e);
        break;
    case model::EventKind::NoRoomForItem:
        engine::logf("no piece in the top row can take a new item %d; none is placed", e.value);
        break;
    case model::EventKind::ItemCollected:
        showItemCollected(e);
        break;
    case model::EventKind::Dealt:
        showDealt(e);
        break;
    case model::EventKind::Detected:
        Utility::showDetection(level().lastMatches());
        break;
    case model::EventKind::MatchesCleared:
    case model::EventKind::Fell:
        break; // the scene moves its pictures along the fall plan itself
    case model::EventKind::Scored:
        scoreBar_.showScore(e.mode);
        break;
    case model::EventKind::StarLit:
        scoreBar_.earnStar(e.value);
        break;
    case model::EventKind::Fired:
        switch (model::specialFromCode(e.special)) {
        case model::Special::Row:
            launchBeams(e.at.row, e.at.column, e.colour, true);
            break;
        case model::Special::Column:
            launchBeams(e.at.row, e.at.column, e.colour, false);
            break;
        case model::Special::TL:
            playEffect("sound/bombexplode.ogg");
            break;
        case model::Special::ColourBomb:
            playEffect("sound/match5.ogg");
            break;
        case model::Special::None:
            break;
        }
        break;
    case model::EventKind::SpecialMade:
        showSpecialMade(e);
        break;
    case model::EventKind::SpecialGiven:
        showSpecialGiven(e);
        break;
    case model::EventKind::GravityHeld:
        holdGravity(e.seconds);
        break;
    case model::EventKind::RaySent:
        sendRay(e);
        break;
    }
}
