// Input scripts: any bytes are read as a script and, when accepted, replayed for a few frames over a
// small scene whose fields the script may write. A LoadError is a refused script; anything else thrown
// (the program does not catch it either), a crash or a sanitizer report is a fault.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/Prelude.h"
#include "platform/core/Trace.h"
#include "platform/runtime/InputScript.h"
#include "platform/scene/SceneLoader.h"

namespace {

enum class Mood { Calm, Wary, Angry };

// Fields of every kind a "set" entry can write.
class FuzzProbe : public Behaviour {
public:
    int count = 0;
    uint8_t small = 0;
    unsigned wide = 0;
    float speed = 0;
    double precise = 0;
    bool flag = false;
    std::string label;
    Vector2 aim;
    Vector3 offset;
    Color tint;
    Mood mood = Mood::Calm;
    std::vector<int> list;
    Ref<GameObject> target;
    void OnUpdate() override {
        if (flag) ++count;
    }
};
PLATFORM_REGISTER(FuzzProbe, platform::Behaviour,
                  FIELDS(count, small, wide, speed, precise, flag, label, aim, offset, tint, mood, list,
                         target))

constexpr const char* kScene = R"({"objects": [
    {"name": "Probe", "components": [{"type": "FuzzProbe"}], "children": [{"name": "Child"}]},
    {"name": "Box", "position": [0, 2, 0],
     "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}]}]})";
constexpr int kFrames = 6;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        auto engine = fuzz::MakeEngine();
        engine->LoadSceneJson(platform::SceneLoader::ParseText(kScene, "probe.json"), "probe.json");
        platform::InputScript script;
        try {
            script = platform::InputScript::Parse(platform::SceneLoader::ParseText(text, "fuzz.json"),
                                                  "fuzz.json");
        } catch (const platform::LoadError&) {
            script = {};
        }
        for (int f = 1; f <= kFrames; ++f) {
            platform::Trace::SetFrame(f);
            script.Apply(f);
            engine->Frame(1.0 / 30.0);
        }
    }
    fuzz::ClearDataDir();
    return 0;
}
