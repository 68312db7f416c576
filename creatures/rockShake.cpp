/*
 * Drops a burst of rock pairs within one physics step once releaseRocks is set. spawned then holds
 * the burst at its limit until the flag clears and zeroes the count for the next one.
 */
#include "creatures/rockShake.h"

#include <algorithm>
#include <string>

#include "creatures/bossOne.h"

PLATFORM_REGISTER(rockShake, platform::Behaviour,
                  FIELDS(numToSpawn, position, Bigrock, Littlerock, spawned, bossScene))

void rockShake::OnCreated() {
    // A value out of range is reported and then clamped: -3 becomes 0 and 80 becomes 50.
    if (numToSpawn >= 0 && numToSpawn <= kMostPairs) return;
    Debug::Error("rockShake: numToSpawn " + std::to_string(numToSpawn) + " is outside 0.." +
                     std::to_string(kMostPairs) + "; it drops " + std::to_string(kMostPairs) + " at most",
                 this);
    numToSpawn = std::clamp(numToSpawn, 0, kMostPairs);
}

void rockShake::OnStep() {
    if (!bossScene->Need<bossOne>().releaseRocks) {
        spawned = 0;
        return;
    }
    // Both counts are scene fields: the loop keeps to the bound whatever they were set to.
    const int pairs = std::clamp(numToSpawn, 0, kMostPairs);
    // A negative count would add pairs: from -5 with 10 wanted, the loop would run 15 times.
    spawned = std::max(spawned, 0);
    while (spawned < pairs) {
        const Vector3 local(Random::Range(1850.f, 1920.f), Random::Range(50.f, 60.f), 3);
        position = transform().TransformPoint(local);
        platform::Instantiate(*Bigrock, position, Quaternion::identity());
        platform::Instantiate(*Littlerock, position, Quaternion::identity());
        ++spawned;
    }
}
