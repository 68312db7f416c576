// Scene files: any bytes are loaded as a scene into a fresh engine. A LoadError is the loader doing its
// job, and then nothing of the scene may be left; anything else thrown, a crash or a sanitizer report
// is a fault.
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/core/Object.h"
#include "platform/scene/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        auto engine = fuzz::MakeEngine();
        const size_t before = platform::Object::LiveCount();
        try {
            engine->LoadSceneJson(platform::SceneLoader::ParseText(text, "fuzz.json"), "fuzz.json");
        } catch (const platform::LoadError&) {
            FUZZ_ASSERT(engine->objects().empty());
            FUZZ_ASSERT(engine->scenes().empty());
            FUZZ_ASSERT(platform::Object::LiveCount() == before);
        }
    }
    fuzz::ClearDataDir();
    return 0;
}
