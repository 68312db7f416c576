/*
 * Pins down the saved game record: its exact 79-byte layout, which records are accepted, and how
 * the shared fields move between memory, record and preferences. Bytes() packs the fields into one
 * shared buffer, update() replaces them from a record and merge() combines them with one, while
 * readRegistry() and writeRegistry() mirror them in Preferences. The fields are shared state, so
 * tests compare whole records as hex text to catch a change in any byte. A copy of the buffer has
 * to be taken before the fields are set again if the old bytes are still needed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "mobile/RegKeys.h"
#include "mobile/SavedGameData.h"
#include "platform/core/Text.h"
#include "platform/storage/Preferences.h"
#include "platform/testing/World.h"

using platform::Bytes;
using platform::Preferences;
using Zorvik::SavedGameData;

namespace {

// Upper-case pairs with one space between and none at the end, the same form as kWorked, so the
// two can be compared as strings.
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

// Reads two digits at every third character, so it relies on single spaces between pairs. Text of
// n bytes is 3n - 1 characters long, which puts the last start at 3n - 3; empty text gives no
// bytes.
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

// Has to stay in step with kWorked: the layout test expects these fields to pack into exactly
// those bytes. Fields not named here keep their value, so callers start from a fresh state.
void setWorkedFields() {
    SavedGameData::fields().canload = true;
    SavedGameData::fields().playerPos = Vector3(1.f, -2.5f, 100.f);
    SavedGameData::fields().coinCounter = 7;
    SavedGameData::fields().chapterFlags[0] = SavedGameData::fields().chapterFlags[3] = true;
    SavedGameData::fields().letterFlags[0] = SavedGameData::fields().letterFlags[11] = true;
    SavedGameData::fields().moveTutorActivated = true;
    SavedGameData::fields().zapTutorActivated = true;
    SavedGameData::fields().haveTuvo = true;
    SavedGameData::fields().deathFall = 1;
    SavedGameData::fields().deathFire = 258;
}

// The record belongs to the running engine: each test is a run of its own.
class SavedGameDataTest : public ::testing::Test {
protected:
    platform::testing::World world;
};

} // namespace

TEST_F(SavedGameDataTest, StartStateIsVersionFollowedByZeros) {
    Bytes b = SavedGameData::Bytes();
    // 4 version + 1 canload + 12 position + 4 shards + 7 chapters + 12 letters + 7 flags + 8
    // counters of 4 bytes = 79. The parts follow each other without padding.
    ASSERT_EQ(b.size(), 79u);
    // The version is a little-endian integer: 17 27 00 00 is 0x2717, or 10007.
    EXPECT_EQ(hex(Bytes(b.begin(), b.begin() + 4)), "17 27 00 00");
    for (size_t i = 4; i < b.size(); ++i)
        EXPECT_EQ(b[i], 0) << "offset " << i;
}

// Checks both directions against fixed bytes. A round trip alone would also pass if writer and
// reader shared the same wrong order.
TEST_F(SavedGameDataTest, WorkedRecordLayout) {
    ASSERT_EQ(fromHex(kWorked).size(), 79u);
    setWorkedFields();
    EXPECT_EQ(hex(SavedGameData::Bytes()), kWorked);

    // The same bytes read back into a fresh state give every field again.
    SavedGameData::fields() = {};
    // The fields were cleared just before, so the values checked below can only come from the
    // record.
    ASSERT_TRUE(SavedGameData::update(fromHex(kWorked)));
    EXPECT_TRUE(SavedGameData::fields().canload);
    EXPECT_EQ(SavedGameData::fields().playerPos.y, -2.5f);
    EXPECT_EQ(SavedGameData::fields().coinCounter, 7);
    EXPECT_TRUE(SavedGameData::fields().chapterFlags[3]);
    // A clear flag beside a set one shows that the flags have not slipped by a byte; metTuvo, at
    // offset 45 between two set flags, serves the same purpose.
    EXPECT_FALSE(SavedGameData::fields().chapterFlags[2]);
    EXPECT_TRUE(SavedGameData::fields().letterFlags[11]);
    EXPECT_TRUE(SavedGameData::fields().zapTutorActivated);
    EXPECT_FALSE(SavedGameData::fields().metTuvo);
    EXPECT_TRUE(SavedGameData::fields().haveTuvo);
    EXPECT_EQ(SavedGameData::fields().deathFire, 258);
    EXPECT_EQ(hex(SavedGameData::Bytes()), kWorked);
}

TEST_F(SavedGameDataTest, CanloadAndUnitX) {
    SavedGameData::fields().canload = true;
    SavedGameData::fields().playerPos.x = 1.f;
    const Bytes& b = SavedGameData::Bytes();
    // The float starts at offset 5, straight after the one-byte flag. 1.0f is 0x3F800000, stored
    // low byte first as 00 00 80 3F.
    EXPECT_EQ(hex(Bytes(b.begin() + 4, b.begin() + 9)), "01 00 00 80 3F");
}

// Each case damages one property of a good record, so the expected verdict has a single cause.
// Both check() and update() are asked, and update() has to leave the fields alone even where the
// bytes before the bad one were fine.
TEST_F(SavedGameDataTest, RejectedRecordsChangeNoField) {
    Bytes good = fromHex(kWorked);
    // Takes a fresh copy of the good record and overwrites bytes from the offset on, so the cases
    // do not affect each other.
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
    auto withInt = [&](int offset, int32_t v) {
        Bytes b = good;
        platform::WriteInt32LE(b.data() + offset, v);
        return b;
    };
    struct Case {
        const char* what;
        Bytes data;
        SavedGameData::RecordCheck expected;
    };
    // Offsets used here: 0 version, 5, 9 and 13 for x, y and z, 17 shards, 47 falls, 71 drownings,
    // 75 burns. FE FF FF FF reads as -2, and 00 00 00 80 as the lowest 32-bit integer. One version
    // down and one up give different verdicts, so the caller can tell an old record from one
    // written by a newer game.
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
        {"shards above the maximum", withInt(17, SavedGameData::MAX_COUNTER + 1),
         SavedGameData::RecordCheck::OutOfRange},
        {"falls at 2^31-1", withInt(47, INT32_MAX), SavedGameData::RecordCheck::OutOfRange},
        {"drownings above the maximum", withInt(71, SavedGameData::MAX_COUNTER + 1),
         SavedGameData::RecordCheck::OutOfRange},
    };
    // A local state that differs from the worked record everywhere it can.
    SavedGameData::fields().playerPos = Vector3(3.f, 4.f, 5.f);
    SavedGameData::fields().coinCounter = 2;
    SavedGameData::fields().letterFlags[5] = true;
    SavedGameData::fields().metTuvo = true;
    SavedGameData::fields().deathEaten = 9;
    // Taken before the loop and compared after each case, so a partly applied record shows up in
    // the case that caused it.
    const std::string before = hex(SavedGameData::Bytes());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SavedGameData::check(c.data), c.expected);
        EXPECT_FALSE(SavedGameData::update(c.data));
        EXPECT_EQ(SavedGameData::fields().coinCounter, 2);
        EXPECT_EQ(hex(SavedGameData::Bytes()), before);
    }
    EXPECT_EQ(SavedGameData::check(good), SavedGameData::RecordCheck::Valid);
    for (int offset : {17, 47, 75}) // the maximum itself is a count like any other
        EXPECT_EQ(SavedGameData::check(withInt(offset, SavedGameData::MAX_COUNTER)),
                  SavedGameData::RecordCheck::Valid)
            << offset;
}

// Counters are bounded at two places, on reading preferences and on packing a record. Values below
// zero become 0, those above the maximum become MAX_COUNTER, and values between, such as 12, pass
// unchanged.
TEST_F(SavedGameDataTest, CountersFromOutsideAreBoundedBeforeTheyReachARecord) {
    EXPECT_GE(SavedGameData::MAX_COUNTER, 1000000);
    // The product is taken in 64 bits, since in 32 bits it could overflow before the comparison is
    // made.
    EXPECT_LE(int64_t(SavedGameData::MAX_COUNTER) * 8, INT32_MAX) << "eight counters sum inside an int";
    Preferences::SetInt("coinsSaved", INT32_MAX);
    Preferences::SetInt("deathFall", -5);
    Preferences::SetInt("deathFire", SavedGameData::MAX_COUNTER + 1);
    Preferences::SetInt("deathBird", 12);
    SavedGameData::readRegistry();
    EXPECT_EQ(SavedGameData::fields().coinCounter, SavedGameData::MAX_COUNTER);
    EXPECT_EQ(SavedGameData::fields().deathFall, 0);
    EXPECT_EQ(SavedGameData::fields().deathFire, SavedGameData::MAX_COUNTER);
    EXPECT_EQ(SavedGameData::fields().deathBird, 12);
    // A field set out of range in play is written bounded: the record stays one every device takes.
    SavedGameData::fields().deathSquash = INT32_MAX;
    SavedGameData::fields().deathTuvo = INT32_MIN;
    SavedGameData::fields().coinCounter = -3;
    const Bytes b = SavedGameData::Bytes();
    EXPECT_EQ(SavedGameData::check(b), SavedGameData::RecordCheck::Valid);
    // Offsets 17, 63 and 67 hold shards, deathSquash and deathTuvo: -3 is written as 0, the
    // highest integer as MAX_COUNTER and the lowest as 0.
    EXPECT_EQ(platform::ReadInt32LE(b.data() + 17), 0);
    EXPECT_EQ(platform::ReadInt32LE(b.data() + 63), SavedGameData::MAX_COUNTER);
    EXPECT_EQ(platform::ReadInt32LE(b.data() + 67), 0);
}

namespace {

// A record built from a description of its fields.
struct Side {
    bool canload = false;
    float x = 0, y = 0;
    int32_t coins = 0;
    std::vector<int> chapters, letters;
    bool moveTutor = false, haveTuvo = false;
    int32_t falls = 0, burns = 0;
};

void setFields(const Side& s) {
    // Clears everything first, so nothing from the previous case leaks into this one.
    SavedGameData::fields() = {};
    SavedGameData::fields().canload = s.canload;
    SavedGameData::fields().playerPos = Vector3(s.x, s.y, 0.5f);
    SavedGameData::fields().coinCounter = s.coins;
    for (int c : s.chapters)
        SavedGameData::fields().chapterFlags[size_t(c)] = true;
    for (int l : s.letters)
        SavedGameData::fields().letterFlags[size_t(l)] = true;
    SavedGameData::fields().moveTutorActivated = s.moveTutor;
    SavedGameData::fields().haveTuvo = s.haveTuvo;
    SavedGameData::fields().deathFall = s.falls;
    SavedGameData::fields().deathFire = s.burns;
}

// Overwrites the shared fields as a side effect and returns a copy of the shared buffer, so the
// result stays valid when other fields are packed later.
Bytes recordOf(const Side& s) {
    setFields(s);
    return SavedGameData::Bytes();
}

} // namespace

// Flags, chapters and letters are united, and each counter takes the larger value rather than the
// sum: 1 and 20 shards give 20. The position is taken whole from one side. A stored checkpoint
// goes before none, then the higher chapter, then the larger x. With chapters 0 and 3 against 0
// and 1, the local x of 50 is kept although the other side stands at 2000.
TEST_F(SavedGameDataTest, AMergeKeepsEverythingEitherRecordHolds) {
    struct Case {
        const char* what;
        Side local, loaded;
        Side expected;
        SavedGameData::PositionFrom from;
    };
    using From = SavedGameData::PositionFrom;
    const Case cases[] = {
        {"the cloud is further on",
         {true, 40.f, 1.f, 1, {0}, {2}, true, false, 3, 0},
         {true, 900.f, 1.f, 20, {0, 1, 2}, {0}, false, true, 1, 4},
         {true, 900.f, 1.f, 20, {0, 1, 2}, {0, 2}, true, true, 3, 4},
         From::Loaded},
        {"the local record is further on",
         {true, 50.f, 1.f, 7, {0, 3}, {}, false, false, 0, 9},
         {true, 2000.f, 1.f, 3, {0, 1}, {11}, false, false, 5, 2},
         {true, 50.f, 1.f, 7, {0, 1, 3}, {11}, false, false, 5, 9},
         From::Local},
        {"same chapter: the checkpoint further right",
         {true, 100.f, 1.f, 0, {1}, {}, false, false, 0, 0},
         {true, 300.f, 1.f, 0, {1}, {}, false, false, 0, 0},
         {true, 300.f, 1.f, 0, {1}, {}, false, false, 0, 0},
         From::Loaded},
        {"a tie keeps the local position",
         {true, 100.f, 1.f, 2, {1}, {}, false, false, 0, 0},
         {true, 100.f, 7.f, 5, {1}, {}, false, false, 0, 0},
         {true, 100.f, 1.f, 5, {1}, {}, false, false, 0, 0},
         From::Local},
        {"a stored checkpoint beats none",
         {false, 0.f, 1.f, 0, {4}, {}, false, false, 0, 0},
         {true, 10.f, 1.f, 0, {0}, {}, false, false, 0, 0},
         {true, 10.f, 1.f, 0, {0, 4}, {}, false, false, 0, 0},
         From::Loaded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both records are built before the local fields are set, because recordOf replaces those
        // fields.
        const Bytes loaded = recordOf(c.loaded);
        const Bytes expected = recordOf(c.expected);
        setFields(c.local);
        From from{};
        ASSERT_TRUE(SavedGameData::merge(loaded, &from));
        EXPECT_EQ(from, c.from);
        EXPECT_EQ(hex(SavedGameData::Bytes()), hex(expected));
        // The same the other way round, but for the position on a tie.
        if (c.from == From::Local && c.local.x == c.loaded.x) continue;
        const Bytes local = recordOf(c.local);
        setFields(c.loaded);
        // Also covers the call without the second argument, which is optional.
        ASSERT_TRUE(SavedGameData::merge(local));
        EXPECT_EQ(hex(SavedGameData::Bytes()), hex(expected));
    }

    // An invalid record merges nothing.
    setFields(cases[0].local);
    const std::string before = hex(SavedGameData::Bytes());
    Bytes newer = recordOf(cases[0].loaded);
    newer[0] = 0x18;
    // Building the newer record replaced the fields, so the local state is set again before the
    // merges that must not alter it.
    setFields(cases[0].local);
    EXPECT_FALSE(SavedGameData::merge(newer));
    // One byte short of a record, so it is refused for its length.
    EXPECT_FALSE(SavedGameData::merge(Bytes(78, 0)));
    EXPECT_EQ(hex(SavedGameData::Bytes()), before);
}

TEST_F(SavedGameDataTest, RejectedRecordNeverReachesTheSharedBuffer) {
    SavedGameData::fields().coinCounter = 4;
    // Bytes() is called only this once. Another call would refill the buffer and hide rejected
    // bytes that had been copied into it.
    const Bytes& shared = SavedGameData::Bytes();
    Bytes older = fromHex(kWorked);
    older[0] = 0x16;
    EXPECT_FALSE(SavedGameData::update(older));
    // The buffer a pending write holds still carries the local record, not the rejected bytes.
    EXPECT_EQ(shared[0], 0x17);
    EXPECT_EQ(shared[17], 4);
}

// Offset 40 is the move tutorial flag. The value 2 is accepted as true but not kept: the next
// record holds 1, so equal states give equal bytes.
TEST_F(SavedGameDataTest, NonZeroBoolByteReadsTrueAndIsWrittenAsOne) {
    Bytes b = SavedGameData::Bytes();
    b[40] = 2;
    ASSERT_TRUE(SavedGameData::update(b));
    EXPECT_TRUE(SavedGameData::fields().moveTutorActivated);
    EXPECT_EQ(SavedGameData::Bytes()[40], 1);
}

TEST_F(SavedGameDataTest, BytesReturnsOneSharedBufferRefilledEachCall) {
    const Bytes& first = SavedGameData::Bytes();
    SavedGameData::fields().coinCounter = 300;
    const Bytes& second = SavedGameData::Bytes();
    EXPECT_EQ(&first, &second);
    // The first reference sees the new count without being fetched again: 300 is 0x012C, stored as
    // 2C 01.
    EXPECT_EQ(first[17], 0x2C);
    EXPECT_EQ(first[18], 0x01);
}

// The comparison is case-sensitive, and an unknown or empty name is ignored. Unlocking the same
// letter twice leaves the record as it was.
TEST_F(SavedGameDataTest, UnlockLetterMatchesExactNamesOnly) {
    SavedGameData::unlockLetter("twelveOpen");
    EXPECT_TRUE(SavedGameData::fields().letterFlags[11]);
    const std::string once = hex(SavedGameData::Bytes());
    SavedGameData::unlockLetter("twelveOpen");
    SavedGameData::unlockLetter("TwelveOpen");
    SavedGameData::unlockLetter("thirteenOpen");
    SavedGameData::unlockLetter("");
    EXPECT_EQ(hex(SavedGameData::Bytes()), once);
}

TEST_F(SavedGameDataTest, ResetKeepsVersionAndPosition) {
    setWorkedFields();
    SavedGameData::fields().metTuvo = true;
    SavedGameData::reset();
    const Bytes& b = SavedGameData::Bytes();
    // The canload byte at offset 4 is cleared while the twelve position bytes after it stay, so
    // the old coordinates remain without counting as a stored checkpoint.
    EXPECT_EQ(hex(Bytes(b.begin(), b.begin() + 17)), "17 27 00 00 00 00 00 80 3F 00 00 20 C0 00 00 C8 42");
    for (size_t i = 17; i < b.size(); ++i)
        EXPECT_EQ(b[i], 0) << "offset " << i;
}

TEST_F(SavedGameDataTest, RegistryRoundTripAndTheExactlyOneRule) {
    setWorkedFields();
    SavedGameData::writeRegistry();
    EXPECT_EQ(Preferences::GetInt("canload"), 1);
    EXPECT_EQ(Preferences::GetFloat("y"), -2.5f);
    // Reading a key as the other type gives the default, here -7, as if the key were absent.
    EXPECT_EQ(Preferences::GetInt("y", -7), -7); // the position is stored as floats, the rest as integers
    EXPECT_EQ(Preferences::GetFloat("canload", -7.f), -7.f);
    EXPECT_EQ(Preferences::GetInt("coinsSaved"), 7);
    EXPECT_EQ(Preferences::GetInt("Chapter_3_Unlocked"), 1);
    // The default of -1 tells a stored 0 from a missing key: clear flags are written, not skipped.
    EXPECT_EQ(Preferences::GetInt("Chapter_2_Unlocked", -1), 0);
    EXPECT_EQ(Preferences::GetInt("twelveOpen"), 1);
    EXPECT_EQ(Preferences::GetInt(RegKeys::ZapTutorialCompleted), 1);
    EXPECT_EQ(Preferences::GetInt("JumpTutorialCompleted", -1), 0);
    EXPECT_EQ(Preferences::GetInt("haveTuvo"), 1);
    EXPECT_EQ(Preferences::GetInt("deathFire"), 258);

    SavedGameData::fields() = {};
    SavedGameData::readRegistry();
    EXPECT_EQ(hex(SavedGameData::Bytes()), kWorked);

    // A flag counts only when its key holds exactly 1; absent numbers read 0.
    Preferences::SetInt("canload", 2);
    Preferences::SetInt("metTuvo", -1);
    Preferences::DeleteKey("x");
    Preferences::DeleteKey("deathFire");
    SavedGameData::readRegistry();
    EXPECT_FALSE(SavedGameData::fields().canload);
    EXPECT_FALSE(SavedGameData::fields().metTuvo);
    EXPECT_EQ(SavedGameData::fields().playerPos.x, 0.f);
    EXPECT_EQ(SavedGameData::fields().deathFire, 0);
}

// A record replaces the stored state, so flags that were 1 have to be overwritten with 0. If
// writeRegistry skipped clear flags, the old unlocks would return at the next readRegistry.
TEST_F(SavedGameDataTest, AcceptedRecordWithClearFlagsClearsEveryMirroredKey) {
    for (const char* key : {"MoveTutorialCompleted", "ShootTutorialCompleted", "oneOpen",
                            "Chapter_0_Unlocked", "canload", "haveTuvo"})
        Preferences::SetInt(key, 1);
    SavedGameData::readRegistry();
    Bytes clean(79, 0);
    // 17 27 is the accepted version, 10007; with zeros throughout, update() would refuse the
    // record.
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

// Compares the text of the keys letter by letter, even where it differs from the constant's name,
// since a changed key would no longer find values stored under the old one.
TEST(RegKeysTest, KeysAreTheStoredNames) {
    EXPECT_STREQ(RegKeys::ShootLevitatedTutorialCompleted, "ShootLevitaedTutoralCompleted");
    EXPECT_EQ(platform::Format(RegKeys::CheckpointUnlockedTemplate, "CheckPoint12"),
              "Checkpoint_CheckPoint12_Unlocked");
    EXPECT_EQ(platform::Format(RegKeys::ChapterUnlockedTemplate, "4"), "Chapter_4_Unlocked");
}
