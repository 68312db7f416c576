/*
 * Keeps the progress of one game run and moves it between three forms: the fields, a fixed 79-byte
 * record and the preference keys. Bytes packs the fields into the record. Both update and merge
 * check a record, parse it into a separate copy and apply the result last, so a refused record
 * changes nothing. The registry pair copies the fields from and to the keys; neither side is kept
 * in step automatically. The fields live in a module of the running engine, so reading or changing
 * them needs an engine.
 */
#include "mobile/SavedGameData.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <tuple>

#include "hero/DeathCause.h"
#include "mobile/ModuleOrder.h"
#include "platform/core/Text.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/EngineModule.h"
#include "platform/storage/Preferences.h"

namespace Zorvik {

using platform::Preferences;

// The order fixes each flag's byte in the record and the strings double as preference keys, so
// changing either would misread progress already stored.
const std::array<std::string, SavedGameData::TOTAL_LETTERS> SavedGameData::letterNames = {
    "oneOpen",   "twoOpen",   "threeOpen", "fourOpen", "fiveOpen",   "sixOpen",
    "sevenOpen", "eightOpen", "nineOpen",  "tenOpen",  "elevenOpen", "twelveOpen"};

namespace {

using Fields = SavedGameData::Fields;

// One engine is one run of the game: the record of a new engine starts from the start values.
struct RecordRun : platform::EngineModule {
    explicit RecordRun(platform::Engine&) {}
    Fields fields;
    platform::Bytes buffer; // what Bytes() hands out: one per run, refilled on every call
};
// Static initialisation adds the factory to the registry; the bool exists just to make that call
// happen.
const bool kRegistered =
    platform::ModuleRegistry::Add({"mobile.record", GameModuleOrder::Record,
                                   [](platform::Engine& e) { return std::make_unique<RecordRun>(e); }});

// Throws rather than returning null, so callers can use the reference without a test.
RecordRun& run() {
    auto* r = platform::Engine::Current().module<RecordRun>();
    if (!r) throw platform::MissingReference("The saved-game record is not part of this build");
    return *r;
}

constexpr const char* kTutorialKeys[5] = {"MoveTutorialCompleted", "JumpTutorialCompleted",
                                          "ShootTutorialCompleted", "GrabTuvoTutorialCompleted",
                                          "ZapTutorialCompleted"};
// Members in record order, paired by index with kTutorialKeys: entry 2 is the shoot flag, stored
// under ShootTutorialCompleted and at byte 42 of the record. Reordering one array alone would swap
// flags between keys; reordering both would still break stored records.
constexpr bool Fields::*kTutorialFields[5] = {&Fields::moveTutorActivated, &Fields::jumpTutorActivated,
                                              &Fields::shootTutorActivated, &Fields::grabTutorActivated,
                                              &Fields::zapTutorActivated};

std::string chapterKey(int i) {
    return platform::Format("Chapter_{0}_Unlocked", std::to_string(i));
}
// A missing key reads as false, and so does a stored number other than 1.
bool readFlag(std::string_view key) {
    return Preferences::GetInt(key, 0) == 1;
}

// Writers into the record buffer and readers from a record; each returns the offset after its value. A
// value that would not fit is not written, and reads as zero.
constexpr int kSize = SavedGameData::BUFFER_SIZE;

// The value's last byte is at offset + 3, so 75 is the highest offset at which an int32 still fits
// into 79 bytes.
int writeInt32(platform::Bytes& buf, int32_t value, int offset) {
    if (offset + 3 > kSize - 1) return offset;
    platform::WriteInt32LE(buf.data() + offset, value);
    return offset + SavedGameData::INT32_BYTES;
}

int writeBool(platform::Bytes& buf, bool value, int offset) {
    if (offset > kSize - 1) return offset;
    buf[static_cast<size_t>(offset)] = value ? 1 : 0;
    return offset + SavedGameData::BOOL_BYTES;
}

int writeSingle(platform::Bytes& buf, float value, int offset) {
    if (offset + 3 > kSize - 1) return offset;
    platform::WriteFloatLE(buf.data() + offset, value);
    return offset + SavedGameData::SINGLE_BYTES;
}

// All or nothing: a list that would run past the end is skipped whole, not cut short.
template <size_t N> int writeBoolArray(platform::Bytes& buf, const std::array<bool, N>& list, int offset) {
    if (offset + static_cast<int>(N) > kSize) return offset;
    for (bool b : list)
        offset = writeBool(buf, b, offset);
    return offset;
}

// Unlike the writers, the readers move the offset on even when the value lies outside the data, so
// later fields keep their own places instead of sliding onto earlier bytes.
int readInt32(std::span<const uint8_t> data, int32_t& value, int offset) {
    value = offset + 3 <= static_cast<int>(data.size()) - 1 ? platform::ReadInt32LE(data.data() + offset) : 0;
    return offset + SavedGameData::INT32_BYTES;
}

int readBool(std::span<const uint8_t> data, bool& value, int offset) {
    value = offset < static_cast<int>(data.size()) && data[static_cast<size_t>(offset)] != 0;
    return offset + SavedGameData::BOOL_BYTES;
}

int readSingle(std::span<const uint8_t> data, float& value, int offset) {
    value =
        offset + 3 <= static_cast<int>(data.size()) - 1 ? platform::ReadFloatLE(data.data() + offset) : 0.f;
    return offset + SavedGameData::SINGLE_BYTES;
}

template <size_t N> int readBoolArray(std::span<const uint8_t> data, std::array<bool, N>& list, int offset) {
    for (auto& b : list)
        offset = readBool(data, b, offset);
    return offset;
}

// Every field of a record but its version, read before any field of the run is touched.
Fields parse(std::span<const uint8_t> data) {
    Fields l;
    // Starts at byte 4, behind the version. The reads must follow the order of the writes in
    // Bytes(): position from 5, coins at 17, chapters from 21, letters from 28, tutorials from 40,
    // metTuvo at 45, haveTuvo at 46 and the death counters from 47.
    int at = readBool(data, l.canload, SavedGameData::INT32_BYTES);
    float x, y, z;
    at = readSingle(data, x, at);
    at = readSingle(data, y, at);
    at = readSingle(data, z, at);
    l.playerPos = Vector3(x, y, z);
    at = readInt32(data, l.coinCounter, at);
    at = readBoolArray(data, l.chapterFlags, at);
    at = readBoolArray(data, l.letterFlags, at);
    for (bool Fields::*t : kTutorialFields)
        at = readBool(data, l.*t, at);
    at = readBool(data, l.metTuvo, at);
    at = readBool(data, l.haveTuvo, at);
    for (const DeathCounter& d : kDeathCounters)
        at = readInt32(data, l.*d.record, at);
    return l;
}

// The run's fields take every field of `l` but the version.
void apply(const Fields& l) {
    Fields& f = run().fields;
    // The struct assignment below overwrites the version as well, and parse() leaves only the
    // default in it, so the run's own value is saved first and put back.
    const int32_t version = f.version;
    f = l;
    f.version = version;
}

bool finiteAndBounded(float v) {
    return std::isfinite(v) && std::fabs(v) <= SavedGameData::MAX_COORDINATE;
}

} // namespace

SavedGameData::Fields& SavedGameData::fields() {
    return run().fields;
}

// The 64-bit parameter lets a caller pass a sum that would overflow an int32. For example, -5
// becomes 0 and 2000000 becomes 1000000.
int32_t SavedGameData::boundedCounter(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, MAX_COUNTER));
}

// The reference is to the run's own buffer, which the next call overwrites; a caller that needs
// these bytes for longer must copy them.
const platform::Bytes& SavedGameData::Bytes() {
    RecordRun& r = run();
    platform::Bytes& buf = r.buffer;
    const Fields& f = r.fields;
    // Allocates on the first call only. Later calls write over the old bytes in place, which works
    // because the fields together cover the whole record.
    if (buf.size() != BUFFER_SIZE) buf.assign(BUFFER_SIZE, 0);
    int at = writeInt32(buf, f.version, 0);
    at = writeBool(buf, f.canload, at);
    at = writeSingle(buf, f.playerPos.x, at);
    at = writeSingle(buf, f.playerPos.y, at);
    at = writeSingle(buf, f.playerPos.z, at);
    // Bounded as written, so no device ever refuses what this one sends.
    at = writeInt32(buf, boundedCounter(f.coinCounter), at);
    at = writeBoolArray(buf, f.chapterFlags, at);
    at = writeBoolArray(buf, f.letterFlags, at);
    for (bool Fields::*t : kTutorialFields)
        at = writeBool(buf, f.*t, at);
    at = writeBool(buf, f.metTuvo, at);
    at = writeBool(buf, f.haveTuvo, at);
    for (const DeathCounter& d : kDeathCounters)
        at = writeInt32(buf, boundedCounter(f.*d.record), at);
    return buf;
}

// A result of 0 can mean a wrong size or a stored 0, so check() tests the size itself before it
// asks for the version.
int32_t SavedGameData::recordVersion(std::span<const uint8_t> data) {
    if (data.size() != BUFFER_SIZE) return 0;
    int32_t v = 0;
    readInt32(data, v, 0);
    return v;
}

// The order of tests matters: the size comes first so the reads stay inside the data, then the
// version, because the bytes of another version cannot be assumed to have this layout. Only then
// are values judged.
SavedGameData::RecordCheck SavedGameData::check(std::span<const uint8_t> data) {
    if (data.size() != BUFFER_SIZE) return RecordCheck::Malformed;
    int32_t v = recordVersion(data);
    if (v > RECORD_VERSION) return RecordCheck::NewerVersion;
    if (v != RECORD_VERSION) return RecordCheck::OlderVersion;
    float x, y, z;
    int32_t coins;
    // Byte 5 follows the 4-byte version and the 1-byte canload flag; canload and the other flags
    // need no range test, since any non-zero byte reads as true.
    int at = readSingle(data, x, 5);
    at = readSingle(data, y, at);
    at = readSingle(data, z, at);
    readInt32(data, coins, at);
    auto counterOk = [](int32_t c) { return c >= 0 && c <= MAX_COUNTER; };
    if (!finiteAndBounded(x) || !finiteAndBounded(y) || !finiteAndBounded(z) || !counterOk(coins))
        return RecordCheck::OutOfRange;
    // The death counters close the record.
    const int countersAt = BUFFER_SIZE - static_cast<int>(std::size(kDeathCounters)) * INT32_BYTES;
    // With eight counters the first is at 79 - 32 = 47 and the last at 75.
    for (int off = countersAt; off < BUFFER_SIZE; off += INT32_BYTES) {
        int32_t d;
        readInt32(data, d, off);
        if (!counterOk(d)) return RecordCheck::OutOfRange;
    }
    return RecordCheck::Valid;
}

// Replaces where merge() combines: a flag set in this run but clear in the record ends up clear.
bool SavedGameData::update(std::span<const uint8_t> data) {
    // Validated and parsed straight from the caller's bytes: the run's buffer may be the data of a
    // pending write, and a rejected record must never end up committed.
    if (check(data) != RecordCheck::Valid) return false;
    apply(parse(data));
    return true;
}

namespace {

// How far on a record's continue position is, for comparing two: a stored checkpoint beats none, then
// the furthest chapter reached, then the position further right (the levels run left to right).
std::tuple<bool, int, float> progressOf(const Fields& f) {
    // The highest set flag counts even with gaps below it; -1 stands for no chapter, ranking below
    // chapter 0.
    int furthest = -1;
    for (int i = 0; i < SavedGameData::TOTAL_CHAPTERS; ++i)
        if (f.chapterFlags[static_cast<size_t>(i)]) furthest = i;
    // Tuples compare from the left, so x matters only when the first two agree: {true, 2, 10}
    // beats {true, 1, 500}. Without a checkpoint x counts as 0, so a leftover position, such as
    // the one reset() keeps, gives no advantage.
    return {f.canload, furthest, f.canload ? f.playerPos.x : 0.f};
}

template <size_t N> void unionInto(std::array<bool, N>& into, const std::array<bool, N>& other) {
    for (size_t i = 0; i < N; ++i)
        into[i] = into[i] || other[i];
}

} // namespace

bool SavedGameData::merge(std::span<const uint8_t> data, PositionFrom* positionFrom) {
    if (check(data) != RecordCheck::Valid) return false;
    const Fields loaded = parse(data);
    // Works on a copy, which apply() writes back once everything is combined.
    Fields m = fields();
    // Must be decided before the chapter flags are united below; afterwards the local side would
    // be credited with the loaded chapters. The strict comparison keeps the local position on a
    // tie.
    const bool loadedAhead = progressOf(loaded) > progressOf(m);
    // The flag and the position move together, so one record's canload is never paired with the
    // other's coordinates.
    if (loadedAhead) {
        m.canload = loaded.canload;
        m.playerPos = loaded.playerPos;
    }
    // The larger count, not the sum: 10 here and 7 loaded give 10, so merging the same record
    // again adds nothing. The local value is bounded first; check() has already bounded the loaded
    // one.
    m.coinCounter = std::max(boundedCounter(m.coinCounter), loaded.coinCounter);
    unionInto(m.chapterFlags, loaded.chapterFlags);
    unionInto(m.letterFlags, loaded.letterFlags);
    for (bool Fields::*t : kTutorialFields)
        m.*t = m.*t || loaded.*t;
    m.metTuvo = m.metTuvo || loaded.metTuvo;
    m.haveTuvo = m.haveTuvo || loaded.haveTuvo;
    for (const DeathCounter& d : kDeathCounters)
        m.*d.record = std::max(boundedCounter(m.*d.record), loaded.*d.record);
    apply(m);
    // Written on success only; after a false return the caller's variable keeps its old value.
    if (positionFrom) *positionFrom = loadedAhead ? PositionFrom::Loaded : PositionFrom::Local;
    return true;
}

// Builds on a default Fields, so a field added to the struct is cleared without a change here. The
// preference keys keep the old progress until writeRegistry() runs.
void SavedGameData::reset() {
    Fields& f = fields();
    Fields cleared;
    cleared.version = f.version;
    cleared.playerPos = f.playerPos;
    f = cleared;
}

// Overwrites every field but the version, so progress not yet written to the keys is lost. Missing
// keys give false or 0, and counters are bounded on the way in.
void SavedGameData::readRegistry() {
    Fields& f = fields();
    f.canload = readFlag("canload");
    f.playerPos = Vector3(Preferences::GetFloat("x", 0.f), Preferences::GetFloat("y", 0.f),
                          Preferences::GetFloat("z", 0.f));
    f.coinCounter = boundedCounter(Preferences::GetInt("coinsSaved", 0));
    for (int i = 0; i < TOTAL_CHAPTERS; ++i)
        f.chapterFlags[static_cast<size_t>(i)] = readFlag(chapterKey(i));
    for (size_t i = 0; i < letterNames.size(); ++i)
        f.letterFlags[i] = readFlag(letterNames[i]);
    for (size_t i = 0; i < std::size(kTutorialFields); ++i)
        f.*kTutorialFields[i] = readFlag(kTutorialKeys[i]);
    f.metTuvo = readFlag("metTuvo");
    f.haveTuvo = readFlag("haveTuvo");
    for (const DeathCounter& d : kDeathCounters)
        f.*d.record = boundedCounter(Preferences::GetInt(d.key, 0));
}

// Writes clear flags as 0 instead of skipping them, so calling this after reset() also wipes flags
// stored earlier.
void SavedGameData::writeRegistry() {
    const Fields& f = fields();
    Preferences::SetInt("canload", f.canload ? 1 : 0);
    Preferences::SetFloat("x", f.playerPos.x);
    Preferences::SetFloat("y", f.playerPos.y);
    Preferences::SetFloat("z", f.playerPos.z);
    Preferences::SetInt("coinsSaved", f.coinCounter);
    for (int i = 0; i < TOTAL_CHAPTERS; ++i)
        Preferences::SetInt(chapterKey(i), f.chapterFlags[static_cast<size_t>(i)] ? 1 : 0);
    for (size_t i = 0; i < letterNames.size(); ++i)
        Preferences::SetInt(letterNames[i], f.letterFlags[i] ? 1 : 0);
    for (size_t i = 0; i < std::size(kTutorialFields); ++i)
        Preferences::SetInt(kTutorialKeys[i], f.*kTutorialFields[i] ? 1 : 0);
    Preferences::SetInt("metTuvo", f.metTuvo ? 1 : 0);
    Preferences::SetInt("haveTuvo", f.haveTuvo ? 1 : 0);
    for (const DeathCounter& d : kDeathCounters)
        Preferences::SetInt(d.key, f.*d.record);
}

// A name not in the list is ignored. Only the field is set; the keys and the record receive it at
// the next writeRegistry() or Bytes().
void SavedGameData::unlockLetter(std::string_view name) {
    for (size_t i = 0; i < letterNames.size(); ++i)
        if (letterNames[i] == name) {
            fields().letterFlags[i] = true;
            return;
        }
}

} // namespace Zorvik
