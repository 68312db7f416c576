// Numbers and nesting in the files the program reads: scenes, project settings, the audio catalogue and
// input scripts. A number no type can hold, or too deep a document, is a load error naming the file and
// the place; nothing is ever converted out of range.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/Prelude.h"
#include "platform/core/JsonRead.h"
#include "platform/runtime/InputScript.h"
#include "platform/scene/SceneLoader.h"
#include "platform/testing/World.h"

using platform::Json;
using platform::LoadError;
using platform::testing::World;
using platform::testing::WorldOptions;
namespace fs = std::filesystem;

namespace {

class Gauge : public Behaviour {
public:
    int count = 0;
    uint8_t level = 0;
    float speed = 0;
    double precise = 0;
    std::vector<int> list;
};
PLATFORM_REGISTER(Gauge, platform::Behaviour, FIELDS(count, level, speed, precise, list))

std::string Nested(int depth) {
    std::string s = R"({"name": "L1")";
    for (int i = 2; i <= depth; ++i)
        s += R"(, "children": [{"name": "L)" + std::to_string(i) + "\"";
    s += "}";
    for (int i = 2; i <= depth; ++i)
        s += "]}";
    return R"({"objects": [)" + s + "]}";
}

// The message of the LoadError `fn` throws; "" when it throws none.
template <class Fn> std::string LoadErrorOf(Fn&& fn) {
    try {
        fn();
    } catch (const LoadError& e) {
        return e.what();
    }
    return "";
}

TEST(JsonNumbers, AValueConvertsOnlyIntoATypeThatHoldsIt) {
    struct Case {
        const char* text;
        bool asInt, asByte, asUnsigned64, asFloat;
    };
    const Case cases[] = {
        {"0", true, true, true, true},
        {"3.0", true, true, true, true},
        {"2.5", false, false, false, true},
        {"255", true, true, true, true},
        {"256", true, false, true, true},
        {"-1", true, false, false, true},
        {"2147483647", true, false, true, true},
        {"2147483648", false, false, true, true},
        {"-2147483648", true, false, false, true},
        {"-2147483649", false, false, false, true},
        {"4294967301", false, false, true, true},
        {"18446744073709551615", false, false, true, true},
        {"18446744073709551616", false, false, false, true}, // beyond every integer: read as a double
        {"1e300", false, false, false, false},
        {"-1e300", false, false, false, false},
        {"3.4e38", false, false, false, true},
        {"\"7\"", false, false, false, false},
        {"true", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Json j = Json::parse(c.text);
        EXPECT_EQ(platform::NumberAs<int>(j).has_value(), c.asInt);
        EXPECT_EQ(platform::NumberAs<uint8_t>(j).has_value(), c.asByte);
        EXPECT_EQ(platform::NumberAs<uint64_t>(j).has_value(), c.asUnsigned64);
        EXPECT_EQ(platform::NumberAs<float>(j).has_value(), c.asFloat);
        EXPECT_EQ(platform::NumberAs<double>(j).has_value(), j.is_number());
    }
    EXPECT_EQ(*platform::NumberAs<int>(Json::parse("-2147483648")), INT32_MIN);
    EXPECT_EQ(*platform::NumberAs<uint64_t>(Json::parse("18446744073709551615")), UINT64_MAX);
}

TEST(JsonText, ParseErrorsNameTheLineAndQuoteOnlyAShortExcerpt) {
    struct Case {
        const char* name;
        std::string text;
        std::string where, what; // both must appear
    };
    const std::string tail(100000, 'x');
    const Case cases[] = {
        {"cut-off string", R"({"objects": [{"name": ")" + tail, "doc.json: line 1, column 100024: ",
         "malformed JSON (syntax error while parsing value - invalid string: missing closing quote) near \"" +
             std::string(20, 'x') + "\""},
        {"stray token in a long line", "{\"a\": [1, 2, " + tail + "]}",
         "line 1, column 14: ", "near \"{\"a\": [1, 2, xxxxxxx"},
        {"later line", "{\"a\": 1,\n \"b\": 2,\n \"c\": }" + std::string(5000, ' '),
         "line 3, column 7: ", "near \" \"c\": }"},
        {"number too large", "{\"a\": {\"b\": [1, 1e400]}}",
         "line 1, column 17: ", "a.b[1]: number out of range: 1e400"},
        {"negative number too large", "[-1e400]", "line 1, column 2: ", "[0]: number out of range: -1e400"},
        {"long number too large", "{\"k\": 1" + std::string(400, '0') + "}",
         "line 1, column 7: ", "k: number out of range: 1000"},
        {"deep arrays", std::string(200000, '['), "line 1, column 1025: ...[0]",
         "[0]: nested deeper than 1024 levels"},
        {"deep objects", "{\"k\": " + std::string(2000, '['),
         "line 1, column 1030: ", "nested deeper than 1024 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string what = LoadErrorOf([&] { platform::ParseJson(c.text, "doc.json"); });
        EXPECT_EQ(what.rfind("doc.json: ", 0), 0u) << what;
        EXPECT_NE(what.find(c.where), std::string::npos) << what;
        EXPECT_NE(what.find(c.what), std::string::npos) << what;
        EXPECT_LT(what.size(), 300u) << what;
    }
    // Comments are allowed, and a document just within the depth limit parses.
    EXPECT_EQ(platform::ParseJson("// settings\n{\"a\": /* one */ 1}", "c.json")["a"], 1);
    Json deep = platform::ParseJson(std::string(1024, '[') + std::string(1024, ']'), "deep.json");
    EXPECT_TRUE(deep.is_array());
}

TEST(SceneNumbers, BadNumbersAndDeepNestingAreLoadErrorsAndLeaveNothing) {
    struct Case {
        std::string scene;
        std::string expected;
    };
    auto gauge = [](const std::string& fields) {
        return R"({"objects": [{"name": "A", "components": [{"type": "Gauge", )" + fields + "}]}]}";
    };
    const std::string intRange = "whole number out of range (-2147483648 to 2147483647)";
    const Case cases[] = {
        {gauge(R"("speed": 1e400)"), "bad.json: line 1, column 70: objects[0].components[0].speed: "
                                     "number out of range: 1e400"},
        {gauge(R"("speed": -1e400)"), "objects[0].components[0].speed: number out of range: -1e400"},
        {gauge(R"("count": 1e300)"), "bad.json: A: Gauge.count: " + intRange},
        {gauge(R"("count": 4294967301)"), "bad.json: A: Gauge.count: " + intRange},
        {gauge(R"("count": -2147483649)"), "bad.json: A: Gauge.count: " + intRange},
        {gauge(R"("count": 18446744073709551615)"), "bad.json: A: Gauge.count: " + intRange},
        {gauge(R"("count": 2.5)"), "bad.json: A: Gauge.count: expected a whole number"},
        {gauge(R"("level": 256)"), "bad.json: A: Gauge.level: whole number out of range (0 to 255)"},
        {gauge(R"("level": -1)"), "bad.json: A: Gauge.level: whole number out of range (0 to 255)"},
        {gauge(R"("speed": 1e300)"), "bad.json: A: Gauge.speed: number out of range"},
        {gauge(R"("list": [1, 4294967296])"), "bad.json: A: Gauge.list[1]: " + intRange},
        {R"({"objects": [{"name": "A", "position": [1e300, 0, 0]}]})",
         "bad.json: A: position: number out of range"},
        {R"({"objects": [{"name": "A", "layer": 4294967301}]})", "bad.json: A: layer: layer must be 0 to 31"},
        {R"({"objects": [{"name": "A", "layer": 4294967296}]})", "bad.json: A: layer: layer must be 0 to 31"},
        {R"({"templates": [{"name": "T", "components": [{"type": "Gauge", "count": 1e300}]}]})",
         "bad.json: T: Gauge.count: " + intRange},
        {Nested(257), "bad.json: L1/L2/.../L255/L256: children: objects nested deeper than 256 levels"},
        {gauge(R"("list": )" + std::string(5000, '[')), "nested deeper than 1024 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        World w;
        const size_t live = platform::Object::LiveCount();
        std::string what = LoadErrorOf([&] { w.Load(c.scene, "bad.json"); });
        EXPECT_NE(what.find(c.expected), std::string::npos) << what;
        EXPECT_EQ(platform::Object::LiveCount(), live);
        EXPECT_TRUE(w.engine().objects().empty());
    }
}

TEST(SceneNumbers, TheEdgesOfEachRangeLoad) {
    World w(R"({"objects": [
        {"name": "Low", "layer": 0, "components": [{"type": "Gauge", "count": -2147483648, "level": 0,
            "speed": -3.4e38, "precise": -1.7e308, "list": [3.0]}]},
        {"name": "High", "layer": 31, "components": [{"type": "Gauge", "count": 2147483647, "level": 255,
            "speed": 3.4e38, "precise": 1.7e308}]}
    ]})");
    const auto& low = w.Get<Gauge>("Low");
    const auto& high = w.Get<Gauge>("High");
    EXPECT_EQ(low.count, INT32_MIN);
    EXPECT_EQ(high.count, INT32_MAX);
    EXPECT_EQ(high.level, 255);
    EXPECT_FLOAT_EQ(low.speed, -3.4e38f);
    EXPECT_DOUBLE_EQ(high.precise, 1.7e308);
    EXPECT_EQ(low.list, std::vector<int>{3});
    EXPECT_EQ(w.Object("High").layer, 31);
    World deep(Nested(platform::SceneLoader::kMaxObjectDepth));
    EXPECT_NO_THROW(deep.Object("L1").transform().Find("L2"));
    EXPECT_EQ(deep.engine().objects().size(), static_cast<size_t>(platform::SceneLoader::kMaxObjectDepth));
}

// Settings files are read when the engine starts: a bad number stops it with the file and the place.
TEST(SettingsNumbers, BadNumbersInProjectAndAudioFilesStopTheEngine) {
    struct Case {
        const char* file;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"project.json", R"({"physics": {"fixedStep": 1e400}})",
         "physics.fixedStep: number out of range: 1e400"},
        {"project.json", R"({"buildList": [{"index": 4294967296, "name": "a", "file": "a.json"}]})",
         "buildList[0]: whole number out of range"},
        {"project.json", R"({"layers": {"4294967301": "Far"}})",
         "layers.4294967301: layer keys are numbers 0 to 31"},
        {"project.json", R"({"layers": {"8x": "Odd"}})", "layers.8x: layer keys are numbers 0 to 31"},
        {"project.json", R"({"layerCollisions": {"ignore": [[4294967296, 0]]}})",
         "layerCollisions.ignore[0]: not a layer name or number 0 to 31"},
        {"project.json", R"({"input": {"axes": [{"name": "H", "gamepadAxis": 4294967296}]}})",
         "input.axes[0]: \"gamepadAxis\" expected an axis index from 0"},
        {"project.json", R"({"input": {"axes": [{"name": "H", "positive": "d", "gravity": 1e300}]}})",
         "input.axes[0]: \"gravity\" must be a finite number from 0"},
        {"project.json", R"({"config": {"services": {"desktopStore": {"appId": 1e300}}}})",
         "config.services.desktopStore.appId: whole number out of range"},
        {"audio.json", R"({"events": {"event:/a": {"length": 1e400}}})",
         "events.event:/a.length: number out of range: 1e400"},
        {"audio.json", R"({"events": {"event:/a": {"length": 1e400}}})", "audio.json: line 1, column 36"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        char dir[] = "/tmp/corvel-numbers-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        const std::string root = dir;
        std::ofstream(root + "/" + c.file) << c.text;
        WorldOptions options;
        options.dataRoot = root;
        std::string what = LoadErrorOf([&] { World w(options); });
        EXPECT_NE(what.find(root + "/" + c.file + ": "), std::string::npos) << what;
        EXPECT_NE(what.find(c.expected), std::string::npos) << what;
        EXPECT_EQ(platform::Engine::CurrentOrNull(), nullptr);
        fs::remove_all(root);
    }
}

TEST(InputScriptNumbers, FramesIdsAndPositionsOutOfRangeAreRefused) {
    World w;
    struct Case {
        const char* script;
        const char* expected;
    };
    const Case cases[] = {
        {R"([{"frame": 4294967297, "key": "space", "down": true}])",
         "entry 0: \"frame\" must be a whole number"},
        {R"([{"frame": 1e300, "key": "space", "down": true}])", "entry 0: \"frame\" must be a whole number"},
        {R"([{"frame": 1e400, "key": "space", "down": true}])",
         "line 1, column 12: [0].frame: number out of range"},
        {R"([{"frame": 1, "axis": "Horizontal", "value": 1e400}])", "[0].value: number out of range: 1e400"},
        {R"([{"frame": 1, "touch": 4294967296, "phase": "began", "position": [0, 0]}])",
         "entry 0: \"touch\" takes a finger id from 0"},
        {R"([{"frame": 1, "touch": 0, "phase": "began", "position": [0, 1e39]}])",
         "entry 0: \"touch\" needs a"},
        {R"([{"frame": 1, "mouse": [1e300, 0]}])", "entry 0: \"mouse\" takes a position"},
    };
    const std::string file = (fs::temp_directory_path() / "corvel-numbers-script.json").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::ofstream(file) << c.script;
        std::string what = LoadErrorOf([&] { platform::InputScript::ParseFile(file); });
        EXPECT_EQ(what.rfind(file + ": ", 0), 0u) << what;
        EXPECT_NE(what.find(c.expected), std::string::npos) << what;
    }
    fs::remove(file);
    // A field write is checked when it lands, like any other value.
    w.Load(R"({"objects": [{"name": "A", "components": [{"type": "Gauge", "count": 5}]}]})");
    platform::InputScript::Parse(Json::parse(R"([{"frame": 1, "set": "A.Gauge.count", "value": 1e300}])"),
                                 "in.json")
        .Apply(1);
    EXPECT_TRUE(w.Logged("whole number out of range", platform::LogLevel::Error));
    EXPECT_EQ(w.Get<Gauge>("A").count, 5);
}

} // namespace
