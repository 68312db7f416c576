// A chasing creature tags its own object "Enemy" as it is made, the tag the dog's hit zone reacts to.
#include <gtest/gtest.h>

#include "platform/testing/World.h"

TEST(EnemyTag, AChasingCreatureTagsItselfEnemyAtCreation) {
    platform::testing::World w(R"({"scene": "t", "objects": [
        {"name": "Wolf", "components": [{"type": "EnemyAI"}]}]})");
    EXPECT_EQ(w.Object("Wolf").tag, "Enemy");
    w.Step();
    EXPECT_EQ(w.Object("Wolf").tag, "Enemy");
}
