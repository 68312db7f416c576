/*
 * Builds analytics events through one dispatcher and checks what comes out in the world's event
 * trace. Each test makes a World first, then begins an event, adds key and value pairs and ends
 * it, after which Sent reads the trace back in sending order. Beginning an event is what empties
 * the data of the one before, while ending it sends the data and keeps it. The checks cover the
 * exact key names, the value types and what a dispatcher carries over from one event to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "mobile/AnalyticsDispatcher.h"
#include "mobile/AnalyticsKeys.h"
#include "platform/testing/World.h"

using Zorvik::AnalyticsDispatcher;
using Zorvik::AnalyticsKeys;

namespace {

// The analytics events of the run as the trace shows them.
std::vector<platform::Json> Sent(platform::testing::World& w) {
    // Copies only the payload of each entry, so the tests compare name and values and nothing else
    // that the trace records.
    std::vector<platform::Json> out;
    for (const auto& e : w.Events("analytics"))
        out.push_back(e.data);
    return out;
}

} // namespace

TEST(AnalyticsDispatcherTest, GameOverCarriesOnlyTheRisenCauseAndTheCheckpoint) {
    platform::testing::World world;
    AnalyticsDispatcher d;
    d.beginEvent(AnalyticsKeys::GameOverEvent);
    d.addEventData(AnalyticsKeys::CoDFire, 1);
    d.addEventData(AnalyticsKeys::CheckpointName, "CheckPoint12");
    d.addEventData(AnalyticsKeys::CheckpointIndex, 12.f);
    d.endEvent();
    auto sent = Sent(world);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["name"], "GameOver");
    const auto& v = sent[0]["values"];
    // Exactly three values: a cause of death that was not added must be absent, not sent as 0.
    EXPECT_EQ(v.size(), 3u);
    // The type is checked apart from the value, since a comparison of JSON numbers alone would not
    // tell 1 from 1.0.
    EXPECT_TRUE(v["DeathByFire"].is_number_integer());
    EXPECT_EQ(v["DeathByFire"], 1);
    EXPECT_TRUE(v["CheckpointName"].is_string());
    EXPECT_EQ(v["CheckpointName"], "CheckPoint12");
    EXPECT_TRUE(v["CheckpointIndex"].is_number_float());
    EXPECT_EQ(v["CheckpointIndex"], 12.0);
    // The value types reach the service as they were given.
    ASSERT_TRUE(std::holds_alternative<int>(d.eventData().at("DeathByFire")));
    ASSERT_TRUE(std::holds_alternative<float>(d.eventData().at("CheckpointIndex")));
}

TEST(AnalyticsDispatcherTest, CheckpointEventAndKeyNames) {
    platform::testing::World world;
    AnalyticsDispatcher d;
    d.beginEvent(AnalyticsKeys::CheckpointEvent);
    d.addEventData(AnalyticsKeys::CheckpointName, "CheckPoint3");
    d.addEventData(AnalyticsKeys::CheckpointIndex, 3.f);
    d.endEvent();
    // The same dispatcher goes on to a second event. The exact key list below therefore also shows
    // that the checkpoint's name and index did not leak into it.
    d.beginEvent(AnalyticsKeys::GameOverEvent);
    for (const char* key :
         {AnalyticsKeys::CoDFall, AnalyticsKeys::CoDImpale, AnalyticsKeys::CoDEaten, AnalyticsKeys::CoDBird,
          AnalyticsKeys::CoDSquash, AnalyticsKeys::CoDTuvo, AnalyticsKeys::CoDDrown, AnalyticsKeys::CoDFire})
        d.addEventData(key, 2);
    d.endEvent();
    auto sent = Sent(world);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0],
              (platform::Json{{"name", "Checkpoint"},
                              {"values", {{"CheckpointIndex", 3.0}, {"CheckpointName", "CheckPoint3"}}}}));
    std::vector<std::string> keys;
    for (auto it = sent[1]["values"].begin(); it != sent[1]["values"].end(); ++it)
        keys.push_back(it.key());
    // Sorted so that the comparison does not depend on the order in which the values are stored.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"DeathByBird", "DeathByDrowing", "DeathByEaten",
                                              "DeathByFalling", "DeathByFire", "DeathByImpaling",
                                              "DeathByKillingTuvo", "DeathBySquashing"}));
}

TEST(AnalyticsDispatcherTest, DataIsReplacedKeptAndClearedAsBuilt) {
    platform::testing::World world;
    AnalyticsDispatcher d;
    d.beginEvent("GameOver");
    d.addEventData("DeathByBird", 1);
    d.addEventData("DeathByBird", 4); // the second value stands
    d.addEventData("Flagged");        // present: the integer 1
    d.endEvent();
    d.endEvent(); // sends the same data again
    d.sendEventWithoutData("Ping");
    // sendEventWithoutData emptied the data but left the stored event name alone, so this sends
    // GameOver with an empty object, not a second Ping.
    d.endEvent(); // the earlier name, now with no data
    auto sent = Sent(world);
    ASSERT_EQ(sent.size(), 4u);
    const platform::Json built{{"DeathByBird", 4}, {"Flagged", 1}};
    EXPECT_EQ(sent[0]["values"], built);
    EXPECT_EQ(sent[1], sent[0]);
    EXPECT_EQ(sent[2], (platform::Json{{"name", "Ping"}, {"values", platform::Json::object()}}));
    EXPECT_EQ(sent[3], (platform::Json{{"name", "GameOver"}, {"values", platform::Json::object()}}));
    EXPECT_EQ(d.eventName(), "GameOver");
}
