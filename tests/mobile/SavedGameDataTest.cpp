#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "mobile/RegKeys.h"
#include "mobile/SavedGameData.h"
#include "platform/core/Text.h"
#include "platform/storage/Preferences.h"
#include "platform/testing/World.h"

using platform::Bytes;
using platform::Preferences;
using Zorvik::SavedGameData;

namespace {

std::string hex(const Bytes& b) {
    static const char* d = "0123456789ABCDEF";
    std::string s;
    for (size_t i = 0; i < b.size(); ++i) {
        if (i) s += ' ';
        s += d[b[i] >> 4];
        s += d[b[i] & 15];
    }
    return s;
}

Bytes fromHex(const std::string& text) {
    Bytes out;
    for (size_t i = 0; i + 1 < text.size() + 1; i += 3)
        out.push_back(static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return out;
}

// A worked record: canload, position (1, -2.5, 100), 7 shards, chapters 0 and 3, letters 0 and 11, the
// move and zap tutorials, the dog owned, one fall and 258 burns.
const std::string kWorked = "17 27 00 00 01 00 00 80 3F 00 00 20 C0 00 00 C8 42 07 00 00 00 "
                            "01 00 00 01 00 00 00 "
                            "01 00 00 00 00 00 00 00 00 00 00 01 "
                            "01 00 00 00 01 00 01 "
                            "01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                            "00 00 00 00 02 01 00 00";

void setWorkedFields() {
    SavedGameData::canload = true;
    SavedGameData::playerPos = Vector3(1.f, -2.5f, 100.f);
    SavedGameData::coinCounter = 7;
    SavedGameData::chapterFlags[0] = SavedGameData::chapterFlags[3] = true;
    SavedGameData::letterFlags[0] = SavedGameData::letterFlags[11] = true;
    SavedGameData::moveTutorActivated = true;
    SavedGameData::zapTutorActivated = true;
    SavedGameData::haveTuvo = true;
    SavedGameData::deathFall = 1;
    SavedGameData::deathFire = 258;
}

class SavedGameDataTest : public ::testing::Test {
protected:
    void SetUp() override { SavedGameData::resetForNewRun(); }
    void TearDown() override { SavedGameData::resetForNewRun(); }
};

} // namespace

TEST_F(SavedGameDataTest, StartStateIsVersionFollowedByZeros) {
    Bytes b = SavedGameData::Bytes();
    ASSERT_EQ(b.size(), 79u);
    EXPECT_EQ(hex(Bytes(b.begin(), b.begin() + 4)), "17 27 00 00");
    for (size_t i = 4; i < b.size(); ++i)
        EXPECT_EQ(b[i], 0) << "offset " << i;
}

TEST_F(SavedGameDataTest, WorkedRecordLayout) {
    ASSERT_EQ(fromHex(kWorked).size(), 79u);
    setWorkedFields();
    EXPECT_EQ(hex(SavedGameData::Bytes()), kWorked);

    // The same bytes read back into a fresh state give every field again.
    SavedGameData::resetForNewRun();
    ASSERT_TRUE(SavedGameData::update(fromHex(kWorked)));
    EXPECT_TRUE(SavedGameData::canload);
    EXPECT_EQ(SavedGameData::playerPos.y, -2.5f);
    EXPECT_EQ(SavedGameData::coinCounter, 7);
    EXPECT_TRUE(SavedGameData::chapterFlags[3]);
    EXPECT_FALSE(SavedGameData::chapterFlags[2]);
    EXPECT_TRUE(SavedGameData::letterFlags[11]);
    EXPECT_TRUE(SavedGameData::zapTutorActivated);
    EXPECT_FALSE(SavedGameData::metTuvo);
    EXPECT_TRUE(SavedGameData::haveTuvo);
    EXPECT_EQ(SavedGameData::deathFire, 258);
    EXPECT_EQ(hex(SavedGameData::Bytes()), kWorked);
}

TEST_F(SavedGameDataTest, CanloadAndUnitX) {
    SavedGameData::canload = true;
    SavedGameData::playerPos.x = 1.f;
    const Bytes& b = SavedGameData::Bytes();
    EXPECT_EQ(hex(Bytes(b.begin() + 4, b.begin() + 9)), "01 00 00 80 3F");
}

TEST_F(SavedGameDataTest, RejectedRecordsChangeNoField) {
    Bytes good = fromHex(kWorked);
    auto with = [&](int offset, std::initializer_list<uint8_t> bytes) {
        Bytes b = good;
        int i = offset;
        for (uint8_t v : bytes)
            b[static_cast<size_t>(i++)] = v;
        return b;
    };
    auto withFloat = [&](int offset, float f) {
        Bytes b = good;
        platform::WriteFloatLE(b.data() + offset, f);
        return b;
    };
    struct Case {
        const char* what;
        Bytes data;
        SavedGameData::RecordCheck expected;
    };
    const Case cases[] = {
        {"78 bytes", Bytes(good.begin(), good.end() - 1), SavedGameData::RecordCheck::Malformed},
        {"80 bytes",
         [&] {
             Bytes b = good;
             b.push_back(0);
             return b;
         }(),
         SavedGameData::RecordCheck::Malformed},
        {"empty", Bytes{}, SavedGameData::RecordCheck::Malformed},
        {"version 10006", with(0, {0x16, 0x27, 0, 0}), SavedGameData::RecordCheck::OlderVersion},
        {"version 10008", with(0, {0x18, 0x27, 0, 0}), SavedGameData::RecordCheck::NewerVersion},
        {"x is NaN", withFloat(5, std::numeric_limits<float>::quiet_NaN()),
         SavedGameData::RecordCheck::OutOfRange},
        {"y is infinite", withFloat(9, -std::numeric_limits<float>::infinity()),
         SavedGameData::RecordCheck::OutOfRange},
        {"z far away", withFloat(13, 2.0e6f), SavedGameData::RecordCheck::OutOfRange},
        {"negative shards", with(17, {0xFF, 0xFF, 0xFF, 0xFF}), SavedGameData::RecordCheck::OutOfRange},
        {"negative falls", with(47, {0xFE, 0xFF, 0xFF, 0xFF}), SavedGameData::RecordCheck::OutOfRange},
        {"negative burns", with(75, {0x00, 0x00, 0x00, 0x80}), SavedGameData::RecordCheck::OutOfRange},
    };
    // A local state that differs from the worked record everywhere it can.
    SavedGameData::playerPos = Vector3(3.f, 4.f, 5.f);
    SavedGameData::coinCounter = 2;
    SavedGameData::letterFlags[5] = true;
    SavedGameData::metTuvo = true;
    SavedGameData::deathEaten = 9;
    const std::string before = hex(SavedGameData::Bytes());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SavedGameData::check(c.data), c.expected);
        EXPECT_FALSE(SavedGameData::update(c.data));
        EXPECT_EQ(SavedGameData::coinCounter, 2);
        EXPECT_EQ(hex(SavedGameData::Bytes()), before);
    }
    EXPECT_EQ(SavedGameData::check(good), SavedGameData::RecordCheck::Valid);
}

TEST_F(SavedGameDataTest, RejectedRecordNeverReachesTheSharedBuffer) {
    SavedGameData::coinCounter = 4;
    const Bytes& shared = SavedGameData::Bytes();
    Bytes older = fromHex(kWorked);
    older[0] = 0x16;
    EXPECT_FALSE(SavedGameData::update(older));
    // The buffer a pending write holds still carries the local record, not the rejected bytes.
    EXPECT_EQ(shared[0], 0x17);
    EXPECT_EQ(shared[17], 4);
}

TEST_F(SavedGameDataTest, NonZeroBoolByteReadsTrueAndIsWrittenAsOne) {
    Bytes b = SavedGameData::Bytes();
    b[40] = 2;
    ASSERT_TRUE(SavedGameData::update(b));
    EXPECT_TRUE(SavedGameData::moveTutorActivated);
    EXPECT_EQ(SavedGameData::Bytes()[40], 1);
}

TEST_F(SavedGameDataTest, BytesReturnsOneSharedBufferRefilledEachCall) {
    const Bytes& first = SavedGameData::Bytes();
    SavedGameData::coinCounter = 300;
    const Bytes& second = SavedGameData::Bytes();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first[17], 0x2C);
    EXPECT_EQ(first[18], 0x01);
}

TEST_F(SavedGameDataTest, UnlockLetterMatchesExactNamesOnly) {
    SavedGameData::unlockLetter("twelveOpen");
    EXPECT_TRUE(SavedGameData::letterFlags[11]);
    const std::string once = hex(SavedGameData::Bytes());
    SavedGameData::unlockLetter("twelveOpen");
    SavedGameData::unlockLetter("TwelveOpen");
    SavedGameData::unlockLetter("thirteenOpen");
    SavedGameData::unlockLetter("");
    EXPECT_EQ(hex(SavedGameData::Bytes()), once);
}

TEST_F(SavedGameDataTest, ResetKeepsVersionAndPosition) {
    setWorkedFields();
    SavedGameData::metTuvo = true;
    SavedGameData::reset();
    const Bytes& b = SavedGameData::Bytes();
    EXPECT_EQ(hex(Bytes(b.begin(), b.begin() + 17)), "17 27 00 00 00 00 00 80 3F 00 00 20 C0 00 00 C8 42");
    for (size_t i = 17; i < b.size(); ++i)
        EXPECT_EQ(b[i], 0) << "offset " << i;
}

TEST_F(SavedGameDataTest, RegistryRoundTripAndTheExactlyOneRule) {
    platform::testing::World world;
    setWorkedFields();
    SavedGameData::writeRegistry();
    EXPECT_EQ(Preferences::GetInt("canload"), 1);
    EXPECT_EQ(Preferences::GetFloat("y"), -2.5f);
    EXPECT_EQ(Preferences::GetInt("y", -7), -7); // the position is stored as floats, the rest as integers
    EXPECT_EQ(Preferences::GetFloat("canload", -7.f), -7.f);
    EXPECT_EQ(Preferences::GetInt("coinsSaved"), 7);
    EXPECT_EQ(Preferences::GetInt("Chapter_3_Unlocked"), 1);
    EXPECT_EQ(Preferences::GetInt("Chapter_2_Unlocked", -1), 0);
    EXPECT_EQ(Preferences::GetInt("twelveOpen"), 1);
    EXPECT_EQ(Preferences::GetInt(RegKeys::ZapTutorialCompleted), 1);
    EXPECT_EQ(Preferences::GetInt("JumpTutorialCompleted", -1), 0);
    EXPECT_EQ(Preferences::GetInt("haveTuvo"), 1);
    EXPECT_EQ(Preferences::GetInt("deathFire"), 258);

    SavedGameData::resetForNewRun();
    SavedGameData::readRegistry();
    EXPECT_EQ(hex(SavedGameData::Bytes()), kWorked);

    // A flag counts only when its key holds exactly 1; absent numbers read 0.
    Preferences::SetInt("canload", 2);
    Preferences::SetInt("metTuvo", -1);
    Preferences::DeleteKey("x");
    Preferences::DeleteKey("deathFire");
    SavedGameData::readRegistry();
    EXPECT_FALSE(SavedGameData::canload);
    EXPECT_FALSE(SavedGameData::metTuvo);
    EXPECT_EQ(SavedGameData::playerPos.x, 0.f);
    EXPECT_EQ(SavedGameData::deathFire, 0);
}

TEST_F(SavedGameDataTest, AcceptedRecordWithClearFlagsClearsEveryMirroredKey) {
    platform::testing::World world;
    for (const char* key : {"MoveTutorialCompleted", "ShootTutorialCompleted", "oneOpen",
                            "Chapter_0_Unlocked", "canload", "haveTuvo"})
        Preferences::SetInt(key, 1);
    SavedGameData::readRegistry();
    Bytes clean(79, 0);
    clean[0] = 0x17;
    clean[1] = 0x27;
    ASSERT_TRUE(SavedGameData::update(clean));
    SavedGameData::writeRegistry();
    for (const char* key : {"MoveTutorialCompleted", "ShootTutorialCompleted", "oneOpen",
                            "Chapter_0_Unlocked", "canload", "haveTuvo", "deathSquash", "coinsSaved"}) {
        EXPECT_TRUE(Preferences::HasKey(key)) << key;
        EXPECT_EQ(Preferences::GetInt(key, -1), 0) << key;
    }
}

TEST(RegKeysTest, KeysAreTheStoredNames) {
    EXPECT_STREQ(RegKeys::ShootLevitatedTutorialCompleted, "ShootLevitaedTutoralCompleted");
    EXPECT_EQ(platform::Format(RegKeys::CheckpointUnlockedTemplate, "CheckPoint12"),
              "Checkpoint_CheckPoint12_Unlocked");
    EXPECT_EQ(platform::Format(RegKeys::ChapterUnlockedTemplate, "4"), "Chapter_4_Unlocked");
}
