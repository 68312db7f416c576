// A chasing creature tags its own object "Enemy" at start, the tag the dog's hit zone reacts to.
#include <gtest/gtest.h>

#include "platform/testing/World.h"

TEST(EnemyTag, AChasingCreatureTagsItselfEnemyAtStart) {
    platform::testing::World w(R"({"scene": "t", "objects": [
        {"name": "Wolf", "components": [{"type": "EnemyAI"}]}]})");
    EXPECT_EQ(w.Object("Wolf").tag, "Untagged");
    w.Step();
    EXPECT_EQ(w.Object("Wolf").tag, "Enemy");
}
