#include "mobile/SavedGameData.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>

#include "platform/core/Text.h"
#include "platform/runtime/EngineModule.h"
#include "platform/storage/Preferences.h"

namespace Zorvik {

using platform::Preferences;

int32_t SavedGameData::version = RECORD_VERSION;
bool SavedGameData::canload = false;
Vector3 SavedGameData::playerPos{0.f, 0.f, 0.f};
int32_t SavedGameData::coinCounter = 0;
std::array<bool, SavedGameData::TOTAL_CHAPTERS> SavedGameData::chapterFlags{};
std::array<bool, SavedGameData::TOTAL_LETTERS> SavedGameData::letterFlags{};
bool SavedGameData::moveTutorActivated = false;
bool SavedGameData::jumpTutorActivated = false;
bool SavedGameData::shootTutorActivated = false;
bool SavedGameData::grabTutorActivated = false;
bool SavedGameData::zapTutorActivated = false;
bool SavedGameData::metTuvo = false;
bool SavedGameData::haveTuvo = false;
int32_t SavedGameData::deathFall = 0;
int32_t SavedGameData::deathImpale = 0;
int32_t SavedGameData::deathEaten = 0;
int32_t SavedGameData::deathBird = 0;
int32_t SavedGameData::deathSquash = 0;
int32_t SavedGameData::deathTuvo = 0;
int32_t SavedGameData::deathDrown = 0;
int32_t SavedGameData::deathFire = 0;
const std::array<std::string, SavedGameData::TOTAL_LETTERS> SavedGameData::letterNames = {
    "oneOpen",   "twoOpen",   "threeOpen", "fourOpen", "fiveOpen",   "sixOpen",
    "sevenOpen", "eightOpen", "nineOpen",  "tenOpen",  "elevenOpen", "twelveOpen"};
platform::Bytes SavedGameData::_dataBuffer;

namespace {

// One engine is one run of the game: the record starts from its start values with each.
struct RecordRun : platform::EngineModule {
    explicit RecordRun(platform::Engine&) { SavedGameData::resetForNewRun(); }
};
const bool kRegistered = platform::ModuleRegistry::Add(
    {"mobile.record", 899, [](platform::Engine& e) { return std::make_unique<RecordRun>(e); }});

// Death counter keys in record order.
constexpr const char* kDeathKeys[8] = {"deathFall",   "deathImpale", "deathEaten", "deathBird",
                                       "deathSquash", "deathTuvo",   "deathDrown", "deathFire"};
constexpr const char* kTutorialKeys[5] = {"MoveTutorialCompleted", "JumpTutorialCompleted",
                                          "ShootTutorialCompleted", "GrabTuvoTutorialCompleted",
                                          "ZapTutorialCompleted"};

std::array<int32_t*, 8> deathFields() {
    return {&SavedGameData::deathFall,  &SavedGameData::deathImpale, &SavedGameData::deathEaten,
            &SavedGameData::deathBird,  &SavedGameData::deathSquash, &SavedGameData::deathTuvo,
            &SavedGameData::deathDrown, &SavedGameData::deathFire};
}
std::array<bool*, 5> tutorialFields() {
    return {&SavedGameData::moveTutorActivated, &SavedGameData::jumpTutorActivated,
            &SavedGameData::shootTutorActivated, &SavedGameData::grabTutorActivated,
            &SavedGameData::zapTutorActivated};
}

std::string chapterKey(int i) {
    return platform::Format("Chapter_{0}_Unlocked", std::to_string(i));
}
bool readFlag(std::string_view key) {
    return Preferences::GetInt(key, 0) == 1;
}

} // namespace

// Everything a record holds besides its version, read before any field is touched.
struct SavedGameData::Loaded {
    bool canload = false;
    float x = 0, y = 0, z = 0;
    int32_t coinCounter = 0;
    std::array<bool, SavedGameData::TOTAL_CHAPTERS> chapters{};
    std::array<bool, SavedGameData::TOTAL_LETTERS> letters{};
    std::array<bool, 5> tutorials{};
    bool metTuvo = false, haveTuvo = false;
    std::array<int32_t, 8> deaths{};
};

int32_t SavedGameData::boundedCounter(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, MAX_COUNTER));
}

void SavedGameData::_allocateDataBuffer() {
    _dataBuffer.assign(BUFFER_SIZE, 0);
}

int SavedGameData::_writeInt32(int32_t value, int offset) {
    if (offset + 3 > BUFFER_SIZE - 1) return offset;
    platform::WriteInt32LE(_dataBuffer.data() + offset, value);
    return offset + INT32_BYTES;
}

int SavedGameData::_writeBool(bool value, int offset) {
    if (offset > BUFFER_SIZE - 1) return offset;
    _dataBuffer[static_cast<size_t>(offset)] = value ? 1 : 0;
    return offset + BOOL_BYTES;
}

int SavedGameData::_writeSingle(float value, int offset) {
    if (offset + 3 > BUFFER_SIZE - 1) return offset;
    platform::WriteFloatLE(_dataBuffer.data() + offset, value);
    return offset + SINGLE_BYTES;
}

template <size_t N> int SavedGameData::_writeBoolArray(const std::array<bool, N>& list, int offset) {
    if (offset + static_cast<int>(N) > BUFFER_SIZE) return offset;
    for (bool b : list)
        offset = _writeBool(b, offset);
    return offset;
}

int SavedGameData::_readInt32(std::span<const uint8_t> data, int32_t& value, int offset) {
    value = offset + 3 <= static_cast<int>(data.size()) - 1 ? platform::ReadInt32LE(data.data() + offset) : 0;
    return offset + INT32_BYTES;
}

int SavedGameData::_readBool(std::span<const uint8_t> data, bool& value, int offset) {
    value = offset < static_cast<int>(data.size()) && data[static_cast<size_t>(offset)] != 0;
    return offset + BOOL_BYTES;
}

int SavedGameData::_readSingle(std::span<const uint8_t> data, float& value, int offset) {
    value =
        offset + 3 <= static_cast<int>(data.size()) - 1 ? platform::ReadFloatLE(data.data() + offset) : 0.f;
    return offset + SINGLE_BYTES;
}

template <size_t N>
int SavedGameData::_readBoolArray(std::span<const uint8_t> data, std::array<bool, N>& list, int offset) {
    for (auto& b : list)
        offset = _readBool(data, b, offset);
    return offset;
}

const platform::Bytes& SavedGameData::Bytes() {
    if (_dataBuffer.size() != BUFFER_SIZE) _allocateDataBuffer();
    int at = _writeInt32(version, 0);
    at = _writeBool(canload, at);
    at = _writeSingle(playerPos.x, at);
    at = _writeSingle(playerPos.y, at);
    at = _writeSingle(playerPos.z, at);
    // Bounded as written, so no device ever refuses what this one sends.
    at = _writeInt32(boundedCounter(coinCounter), at);
    at = _writeBoolArray(chapterFlags, at);
    at = _writeBoolArray(letterFlags, at);
    for (bool* t : tutorialFields())
        at = _writeBool(*t, at);
    at = _writeBool(metTuvo, at);
    at = _writeBool(haveTuvo, at);
    for (int32_t* d : deathFields())
        at = _writeInt32(boundedCounter(*d), at);
    return _dataBuffer;
}

int32_t SavedGameData::recordVersion(std::span<const uint8_t> data) {
    if (data.size() != BUFFER_SIZE) return 0;
    int32_t v = 0;
    _readInt32(data, v, 0);
    return v;
}

namespace {

bool finiteAndBounded(float v) {
    return std::isfinite(v) && std::fabs(v) <= SavedGameData::MAX_COORDINATE;
}

} // namespace

SavedGameData::RecordCheck SavedGameData::check(std::span<const uint8_t> data) {
    if (data.size() != BUFFER_SIZE) return RecordCheck::Malformed;
    int32_t v = recordVersion(data);
    if (v > version) return RecordCheck::NewerVersion;
    if (v != version) return RecordCheck::OlderVersion;
    float x, y, z;
    int32_t coins;
    int at = _readSingle(data, x, 5);
    at = _readSingle(data, y, at);
    at = _readSingle(data, z, at);
    _readInt32(data, coins, at);
    auto counterOk = [](int32_t c) { return c >= 0 && c <= MAX_COUNTER; };
    if (!finiteAndBounded(x) || !finiteAndBounded(y) || !finiteAndBounded(z) || !counterOk(coins))
        return RecordCheck::OutOfRange;
    for (int off = 47; off < BUFFER_SIZE; off += INT32_BYTES) {
        int32_t d;
        _readInt32(data, d, off);
        if (!counterOk(d)) return RecordCheck::OutOfRange;
    }
    return RecordCheck::Valid;
}

void SavedGameData::_parse(std::span<const uint8_t> data, Loaded& l) {
    int at = _readBool(data, l.canload, INT32_BYTES);
    at = _readSingle(data, l.x, at);
    at = _readSingle(data, l.y, at);
    at = _readSingle(data, l.z, at);
    at = _readInt32(data, l.coinCounter, at);
    at = _readBoolArray(data, l.chapters, at);
    at = _readBoolArray(data, l.letters, at);
    at = _readBoolArray(data, l.tutorials, at);
    at = _readBool(data, l.metTuvo, at);
    at = _readBool(data, l.haveTuvo, at);
    for (auto& d : l.deaths)
        at = _readInt32(data, d, at);
}

SavedGameData::Loaded SavedGameData::_current() {
    Loaded l;
    l.canload = canload;
    l.x = playerPos.x;
    l.y = playerPos.y;
    l.z = playerPos.z;
    l.coinCounter = coinCounter;
    l.chapters = chapterFlags;
    l.letters = letterFlags;
    auto tutorials = tutorialFields();
    for (size_t i = 0; i < tutorials.size(); ++i)
        l.tutorials[i] = *tutorials[i];
    l.metTuvo = metTuvo;
    l.haveTuvo = haveTuvo;
    auto deaths = deathFields();
    for (size_t i = 0; i < deaths.size(); ++i)
        l.deaths[i] = *deaths[i];
    return l;
}

void SavedGameData::_apply(const Loaded& l) {
    canload = l.canload;
    playerPos = Vector3(l.x, l.y, l.z);
    coinCounter = l.coinCounter;
    chapterFlags = l.chapters;
    letterFlags = l.letters;
    auto tutorials = tutorialFields();
    for (size_t i = 0; i < tutorials.size(); ++i)
        *tutorials[i] = l.tutorials[i];
    metTuvo = l.metTuvo;
    haveTuvo = l.haveTuvo;
    auto deaths = deathFields();
    for (size_t i = 0; i < deaths.size(); ++i)
        *deaths[i] = l.deaths[i];
}

bool SavedGameData::update(std::span<const uint8_t> data) {
    // Validated and parsed straight from the caller's bytes: the shared buffer may be the data of a
    // pending write, and a rejected record must never end up committed.
    if (check(data) != RecordCheck::Valid) return false;
    Loaded l;
    _parse(data, l);
    _apply(l);
    return true;
}

namespace {

// How far on a record's continue position is, for comparing two: a stored checkpoint beats none, then
// the furthest chapter reached, then the position further right (the levels run left to right).
std::tuple<bool, int, float> progressOf(bool canload,
                                        const std::array<bool, SavedGameData::TOTAL_CHAPTERS>& ch, float x) {
    int furthest = -1;
    for (int i = 0; i < SavedGameData::TOTAL_CHAPTERS; ++i)
        if (ch[static_cast<size_t>(i)]) furthest = i;
    return {canload, furthest, canload ? x : 0.f};
}

template <size_t N> void unionInto(std::array<bool, N>& into, const std::array<bool, N>& other) {
    for (size_t i = 0; i < N; ++i)
        into[i] = into[i] || other[i];
}

} // namespace

bool SavedGameData::merge(std::span<const uint8_t> data, PositionFrom* positionFrom) {
    if (check(data) != RecordCheck::Valid) return false;
    Loaded loaded;
    _parse(data, loaded);
    Loaded m = _current();
    const bool loadedAhead =
        progressOf(loaded.canload, loaded.chapters, loaded.x) > progressOf(m.canload, m.chapters, m.x);
    if (loadedAhead) {
        m.canload = loaded.canload;
        m.x = loaded.x;
        m.y = loaded.y;
        m.z = loaded.z;
    }
    m.coinCounter = std::max(boundedCounter(m.coinCounter), loaded.coinCounter);
    unionInto(m.chapters, loaded.chapters);
    unionInto(m.letters, loaded.letters);
    unionInto(m.tutorials, loaded.tutorials);
    m.metTuvo = m.metTuvo || loaded.metTuvo;
    m.haveTuvo = m.haveTuvo || loaded.haveTuvo;
    for (size_t i = 0; i < m.deaths.size(); ++i)
        m.deaths[i] = std::max(boundedCounter(m.deaths[i]), loaded.deaths[i]);
    _apply(m);
    if (positionFrom) *positionFrom = loadedAhead ? PositionFrom::Loaded : PositionFrom::Local;
    return true;
}

void SavedGameData::reset() {
    canload = false;
    coinCounter = 0;
    chapterFlags.fill(false);
    letterFlags.fill(false);
    for (bool* t : tutorialFields())
        *t = false;
    metTuvo = false;
    haveTuvo = false;
    for (int32_t* d : deathFields())
        *d = 0;
}

void SavedGameData::readRegistry() {
    canload = readFlag("canload");
    playerPos = Vector3(Preferences::GetFloat("x", 0.f), Preferences::GetFloat("y", 0.f),
                        Preferences::GetFloat("z", 0.f));
    coinCounter = boundedCounter(Preferences::GetInt("coinsSaved", 0));
    for (int i = 0; i < TOTAL_CHAPTERS; ++i)
        chapterFlags[static_cast<size_t>(i)] = readFlag(chapterKey(i));
    for (size_t i = 0; i < letterNames.size(); ++i)
        letterFlags[i] = readFlag(letterNames[i]);
    auto tutorials = tutorialFields();
    for (size_t i = 0; i < tutorials.size(); ++i)
        *tutorials[i] = readFlag(kTutorialKeys[i]);
    metTuvo = readFlag("metTuvo");
    haveTuvo = readFlag("haveTuvo");
    auto deaths = deathFields();
    for (size_t i = 0; i < deaths.size(); ++i)
        *deaths[i] = boundedCounter(Preferences::GetInt(kDeathKeys[i], 0));
}

void SavedGameData::writeRegistry() {
    Preferences::SetInt("canload", canload ? 1 : 0);
    Preferences::SetFloat("x", playerPos.x);
    Preferences::SetFloat("y", playerPos.y);
    Preferences::SetFloat("z", playerPos.z);
    Preferences::SetInt("coinsSaved", coinCounter);
    for (int i = 0; i < TOTAL_CHAPTERS; ++i)
        Preferences::SetInt(chapterKey(i), chapterFlags[static_cast<size_t>(i)] ? 1 : 0);
    for (size_t i = 0; i < letterNames.size(); ++i)
        Preferences::SetInt(letterNames[i], letterFlags[i] ? 1 : 0);
    auto tutorials = tutorialFields();
    for (size_t i = 0; i < tutorials.size(); ++i)
        Preferences::SetInt(kTutorialKeys[i], *tutorials[i] ? 1 : 0);
    Preferences::SetInt("metTuvo", metTuvo ? 1 : 0);
    Preferences::SetInt("haveTuvo", haveTuvo ? 1 : 0);
    auto deaths = deathFields();
    for (size_t i = 0; i < deaths.size(); ++i)
        Preferences::SetInt(kDeathKeys[i], *deaths[i]);
}

void SavedGameData::unlockLetter(std::string_view name) {
    for (size_t i = 0; i < letterNames.size(); ++i)
        if (letterNames[i] == name) {
            letterFlags[i] = true;
            return;
        }
}

void SavedGameData::resetForNewRun() {
    version = RECORD_VERSION;
    playerPos = Vector3(0.f, 0.f, 0.f);
    reset();
    _dataBuffer.clear();
}

} // namespace Zorvik
