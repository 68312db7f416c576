// `corvel check` lists the placeholder components a scene uses: those registered with fields only and
// no behaviour yet, wherever they sit in the scene.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/Cli.h"
#include "app/Placeholders.h"
#include "platform/Prelude.h"
#include "platform/testing/TempDir.h"
#include "platform/testing/World.h"

namespace {

class Sketch : public Behaviour {
public:
    int size = 0;
};
class Draft : public Behaviour {};
class Finished : public Behaviour {
public:
    void OnUpdate() override {}
};

} // namespace

PLATFORM_REGISTER(Sketch, platform::Behaviour, FIELDS(size), PLACEHOLDER())
PLATFORM_REGISTER(Draft, platform::Behaviour, PLACEHOLDER())
PLATFORM_REGISTER(Finished, platform::Behaviour)

namespace {

// Two sketches (one on a child, one on an inactive object), a draft in a template, and a finished type.
const char* kScene = R"({"objects": [
    {"name": "A", "components": [{"type": "Sketch", "size": 2}, {"type": "Finished"}],
     "children": [{"name": "B", "components": [{"type": "Sketch"}]}]},
    {"name": "C", "active": false, "components": [{"type": "Finished"}, {"type": "Sketch"}]}],
  "templates": [{"name": "T", "components": [{"type": "Draft"}]}]})";

TEST(Placeholders, EveryPlaceholderComponentIsCountedWhereverItSits) {
    platform::testing::World w(kScene);
    EXPECT_EQ(corvel::PlaceholdersInUse(w.engine()),
              (std::map<std::string, int>{{"Draft", 1}, {"Sketch", 3}}));
    std::ostringstream line;
    corvel::ReportPlaceholders(w.engine(), "s.json", line);
    EXPECT_EQ(line.str(),
              "s.json: placeholder components (fields only; no behaviour yet): Draft, Sketch x3\n");

    platform::testing::World none(R"({"objects": [{"name": "A", "components": [{"type": "Finished"}]}]})");
    EXPECT_TRUE(corvel::PlaceholdersInUse(none.engine()).empty());
    std::ostringstream nothing;
    corvel::ReportPlaceholders(none.engine(), "s.json", nothing);
    EXPECT_EQ(nothing.str(), "");
}

TEST(Placeholders, CheckListsThemAfterItsVerdict) {
    const platform::testing::TempDir dir("corvel-placeholders");
    const std::string scene = dir / "scene.json";
    std::ofstream(scene) << kScene;
    std::ostringstream out, err;
    ASSERT_EQ(corvel::Main({"check", scene}, out, err), 0) << err.str();
    EXPECT_EQ(out.str(), scene + ": ok, 3 objects\n" + scene +
                             ": placeholder components (fields only; no behaviour yet): Draft, Sketch x3\n");
}

} // namespace
