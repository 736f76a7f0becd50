// The tutorial cards on the target intro: the first level to bring a mechanic shows its
// card with the intro and takes it away with it, a starred level shows none, and the
// intro keeps its timing either way.
#include "core_fixture.h"

#include "game/core/controller.h"
#include "game/tutorial/mechanic_cards.h"
#include "platform/engine/director.h"

namespace coretest {
namespace {

int cardsUnder(const engine::Node* node) {
    if (node == nullptr) {
        return 0;
    }
    int n = node->getName() == isles::kTutorialCardName ? 1 : 0;
    for (const engine::Node* child : node->getChildren()) {
        n += cardsUnder(child);
    }
    return n;
}

class IntroCardsTest : public CoreTest {
protected:
    int cardsOnScreen() const {
        return cardsUnder(engine::Director::getInstance()->getRunningScene());
    }
    // Frames from the level's entry until input is on (the intro has gone).
    int framesUntilInput() {
        for (int frame = 1; frame <= 600; ++frame) {
            harness->step(1);
            if (GameScene::isInputEnabled()) {
                return frame;
            }
        }
        return -1;
    }
};

TEST_F(IntroCardsTest, TheFirstLevelOfEachMechanicTeachesItDuringTheIntroOnly) {
    const FirstAppearances& first = Controller::levelFiles.firstAppearances();
    for (int i = 0; i < model::kMechanicCount; ++i) {
        const auto m = static_cast<model::Mechanic>(i);
        const int level = first.firstLevelWith(m);
        SCOPED_TRACE("mechanic " + std::to_string(i) + ", level " + std::to_string(level));
        ASSERT_GT(level, 4) << "the level set brings every mechanic after the tutorial";
        ASSERT_TRUE(harness->startLevel(level));
        harness->step(60);
        EXPECT_EQ(cardsOnScreen(), int(first.introducedBy(level).size()));
        ASSERT_NE(harness->game(), nullptr);
        EXPECT_EQ(cardsUnder(harness->game()->panelLayer), cardsOnScreen())
            << "on the intro's layer, so they leave with it";
        harness->wait(3.0);
        EXPECT_EQ(cardsOnScreen(), 0);
    }
    // A level bringing nothing new shows no card.
    ASSERT_TRUE(harness->startLevel(first.firstLevelWith(model::Mechanic::Ice) + 30));
    harness->step(60);
    EXPECT_EQ(cardsOnScreen(), 0);
}

TEST_F(IntroCardsTest, AStarredLevelShowsNoCardAndTheIntroKeepsItsTimingEitherWay) {
    const int level =
        Controller::levelFiles.firstAppearances().firstLevelWith(model::Mechanic::Stones);
    ASSERT_TRUE(harness->startLevel(level));
    const int withCard = framesUntilInput();
    ASSERT_GT(withCard, 0);

    harness->progress().stars[static_cast<std::size_t>(level - 1)] = 2;
    ASSERT_TRUE(harness->startLevel(level));
    harness->step(60);
    EXPECT_EQ(cardsOnScreen(), 0);
    ASSERT_TRUE(harness->startLevel(level));
    EXPECT_EQ(framesUntilInput(), withCard);
}

} // namespace
} // namespace coretest
