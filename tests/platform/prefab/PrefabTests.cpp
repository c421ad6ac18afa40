/*
 * Checks how JSON prefab files turn into live object trees, and which error text a faulty file
 * gives. The small components carry fields of several kinds and report their wake-up calls through
 * a global log pointer, which the fixture aims at its own vector for the length of a test. The
 * fixture registers those components and writes the JSON texts into a temporary folder; its
 * library loads from there, Instantiate builds the trees in the fixture's scene, and the tests
 * compare fields, paths and log lines. The error table uses a new folder and library per case, and
 * the last test calls the JSON text parser directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/prefab/PrefabTestSupport.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/JsonFields.h"
#include "platform/scene/PrefabLibrary.h"
#include "platform/scene/Scene.h"

using namespace Engine;
using PrefabTests::TempDataDir;

namespace {

// Lets components that the registry creates reach the log of the running test. It owns nothing,
// and while it is null Log drops its line.
std::vector<std::string>* g_log = nullptr;
void Log(const std::string& line) {
    if (g_log) g_log->push_back(line);
}

// The simplest target for references. A node that gives no _width keeps the 1.0 here, so a 2.5 or
// 0.25 seen in a test must have come from a file.
struct Track : Component {
    float _width = 1.0f;
    void Fields(FieldVisitor& v) override { ENGINE_FIELDS(v, _width); }
    // Logs the object's name, not its path, so tracks on two objects of the same name write
    // identical lines.
    void Awake() override { Log("Track.Awake " + GetGameObject().Name()); }
};

// The component that the override tests edit. _length and _label start with values other than
// those in strip.json (3 and "inner"), so a field that was not loaded can be told from one that
// was.
struct Strip : Component {
    int _pointValue = 1;
    float _length = 1.0f;
    std::string _label = "plain";
    Vector3 _offset{0.0f};
    // The "unknown field" case further down expects these four names in this order in its message,
    // so adding or renaming a field here means changing that text too.
    void Fields(FieldVisitor& v) override { ENGINE_FIELDS(v, _pointValue, _length, _label, _offset); }
};

// Holds references to a component, an object and a transform, and a list of component references.
// The JSON gives them as paths that start at the owning object: "." is the object itself, ".." its
// parent and "../Track" a sibling.
struct Follower : Component {
    Ref<Track> _track;
    Ref<GameObject> _target;
    Ref<Transform> _pivot;
    std::vector<Ref<Track>> _tracks;
    void Fields(FieldVisitor& v) override { ENGINE_FIELDS(v, _track, _target, _pivot, _tracks); }
    // The line ends in "+" if the list has exactly two entries and the second one resolved,
    // otherwise in "-". std::to_string prints six decimals, so a width of 2.5 is logged as
    // 2.500000.
    void Awake() override {
        // What a game component relies on: its references and their fields are ready in Awake.
        Log("Follower.Awake track=" + (_track ? std::to_string(_track->_width) : std::string("none")) +
            " target=" + (_target ? _target->Name() : std::string("none")) +
            " tracks=" + std::to_string(_tracks.size()) + (_tracks.size() == 2 && _tracks[1] ? "+" : "-"));
    }
    void OnEnable() override { Log("Follower.OnEnable"); }
};

// Its fields hold loaded prefabs, not instances: the JSON names a file, and nothing appears in the
// scene until a test instantiates the field's value.
struct Spawner : Component {
    PrefabPtr _bullet;
    std::vector<PrefabPtr> _extras;
    void Fields(FieldVisitor& v) override { ENGINE_FIELDS(v, _bullet, _extras); }
};

// Has a Strip on the root and another on its child Mesh, so that "overrides" (root) and
// "childOverrides" (by child path) can be checked apart from each other.
const char* kStrip = R"({ "name": "Strip",
  "components": [{ "type": "Strip", "_pointValue": 1, "_length": 3 }],
  "children": [{ "name": "Mesh", "components": [{ "type": "Strip", "_label": "inner" }] }] })";

// The middle layer of the three-file test. It renames the linked root to Left and raises
// _pointValue from 1 to 5 and _length from 3 to 7.
const char* kPair = R"({ "name": "Pair",
  "children": [{ "prefab": "prefabs/strip.json", "name": "Left",
                 "overrides": { "Strip": { "_pointValue": 5, "_length": 7 } } }] })";

// Gives two rect fields, of which the level replaces one, to show that a linked rect is merged
// field by field.
const char* kLabel = R"({ "name": "Label", "rect": { "sizeDelta": [10, 10], "anchoredPosition": [1, 1] } })";

const char* kBullet = R"({ "name": "Bullet", "components": [{ "type": "Track", "_width": 0.25 }] })";

// Runner stands before the Track it refers to, so its references point forward in the file, and
// its second _tracks entry climbs two levels to reach Other. "prefabs/./strip.json" is spelled
// that way to test path normalising, and the null beside it tests an empty list entry. Plain links
// the strip, adds a Track of its own and starts inactive. Several tests depend on these names and
// values, so an edit here reaches far.
const char* kLevel = R"({
  "name": "Level 1",
  "components": [{ "type": "Spawner", "_bullet": "prefabs/bullet.json", "_extras": ["prefabs/./strip.json", null] }],
  "children": [
    { "name": "Collect", "children": [
        { "name": "Runner", "components": [{ "type": "Follower", "_track": "../Track", "_target": "..",
                                             "_pivot": ".", "_tracks": ["../Track", "../../Other/Track"] }] },
        { "name": "Track", "position": [0, 0, 5], "components": [{ "type": "Track", "_width": 2.5 }] },
        { "prefab": "prefabs/strip.json", "position": [0, 0, 8], "rotation": [0, 90, 0], "scale": 2,
          "overrides": { "Strip": { "_pointValue": 2 } },
          "childOverrides": { "Mesh": { "Strip": { "_label": "outer" } } } },
        { "prefab": "prefabs/strip.json", "name": "Plain", "active": false, "components": [{ "type": "Track" }] },
        { "prefab": "prefabs/pair.json", "childOverrides": { "Left": { "Strip": { "_pointValue": 9 } } } }
    ] },
    { "name": "Other", "children": [{ "name": "Track", "components": [{ "type": "Track" }] }] },
    { "name": "Badge", "rect": { "anchorMin": [0, 1], "sizeDelta": [200, 50] },
      "rotation": [0, 0.7071068, 0, 0.7071068] },
    { "prefab": "prefabs/label.json", "rect": { "anchoredPosition": [5, 6] } }
  ]
})";

// Gives each test its own data folder, registry, library, scene and log, so nothing loaded or
// spawned carries over to the next one.
class PrefabTest : public ::testing::Test {
protected:
    // The members, library included, are already constructed when this body runs. The types and
    // files therefore arrive after the library, and need to be in place just before the first
    // Load.
    PrefabTest() {
        registry.Register<Track>();
        registry.Register<Strip>();
        registry.Register<Follower>();
        registry.Register<Spawner>();
        data.Write({{"prefabs/strip.json", kStrip},
                    {"prefabs/pair.json", kPair},
                    {"prefabs/bullet.json", kBullet},
                    {"prefabs/label.json", kLabel},
                    {"levels/level1.json", kLevel}});
    }
    void SetUp() override { g_log = &log; }
    // Cleared before the fixture's members are destroyed, so the pointer never outlives the
    // vector, and whatever the scene does while it is torn down is not logged.
    void TearDown() override { g_log = nullptr; }

    // The declaration order matters: the library is built from the folder's path and the registry,
    // so both must come first. Destruction runs the other way round.
    TempDataDir data;
    ComponentRegistry registry;
    PrefabLibrary library{data.Path(), registry};
    std::vector<std::string> log;
    Scene scene;
    // Makes the scene above the current one; Instantiate is given no scene, and the tests find its
    // objects in this one. Declared last, the scope ends before the scene does.
    Current<Scene>::Scope scope{&scene};
};

// Each value checked here comes from a known layer: the component's default, the prefab file, or
// an override in a file that links it. The outermost file that mentions a field decides it.
TEST_F(PrefabTest, NestedPrefabsTakeTheirValuesThenTheOverridesOfEachFileOutward) {
    GameObject* level = Instantiate(library.Load("levels/level1.json"));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Name(), "Level 1");

    GameObject* strip = level->Find("Collect/Strip");
    ASSERT_NE(strip, nullptr);
    // strip.json says 1 and the level's override says 2.
    EXPECT_EQ(strip->GetComponent<Strip>()->_pointValue, 2);
    EXPECT_EQ(strip->GetComponent<Strip>()->_length, 3.0f);  // untouched by the override
    // The key in childOverrides is a path inside the linked prefab, so "Mesh" changes the child's
    // Strip and leaves the root's label alone.
    EXPECT_EQ(strip->Find("Mesh")->GetComponent<Strip>()->_label, "outer");
    EXPECT_EQ(strip->GetTransform().LocalPosition(), Vector3(0, 0, 8));
    EXPECT_NEAR(strip->GetTransform().LocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(strip->GetTransform().LocalScale(), Vector3(2.0f));

    // The link's own "name" replaces the prefab's "Strip". Find must reach inactive objects for
    // this lookup to succeed. With no overrides, the values below are those of strip.json.
    GameObject* plain = level->Find("Collect/Plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->ActiveSelf());
    EXPECT_EQ(plain->GetComponent<Strip>()->_pointValue, 1);
    EXPECT_EQ(plain->Find("Mesh")->GetComponent<Strip>()->_label, "inner");

    // Three files deep: strip.json, then pair.json's override, then the level's; later wins.
    Strip* left = level->Find("Collect/Pair/Left")->GetComponent<Strip>();
    // The value goes from 1 in strip.json to 5 in pair.json to 9 in the level.
    EXPECT_EQ(left->_pointValue, 9);
    // Stays at pair.json's 7, because the level's override names just _pointValue: overrides
    // replace single fields, not the whole component.
    EXPECT_EQ(left->_length, 7.0f);

    // The "rect" key is what gives a node a RectTransform. The ASSERT ends the test on null,
    // before the pointer is used.
    RectTransform* badge = level->Find("Badge")->GetRectTransform();
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->anchorMin, Vector2(0, 1));
    EXPECT_EQ(badge->sizeDelta, Vector2(200, 50));
    EXPECT_EQ(badge->pivot, Vector2(0.5f, 0.5f));
    // A turn of 90 degrees about y has a half angle of 45, and sin 45 = cos 45 = 0.7071068, the y
    // and w of the level's list. Four numbers are read as a quaternion, three as Euler degrees.
    EXPECT_NEAR(badge->LocalEulerAngles().y, 90.0f, 1e-3f);  // written as a quaternion [x, y, z, w]

    RectTransform* label = level->Find("Label")->GetRectTransform();
    ASSERT_NE(label, nullptr);
    // The size comes from label.json; the position on the next line is the level's, which replaced
    // [1, 1].
    EXPECT_EQ(label->sizeDelta, Vector2(10, 10));
    EXPECT_EQ(label->anchoredPosition, Vector2(5, 6));
}

TEST_F(PrefabTest, ReferencesAreResolvedBeforeAnyAwake) {
    GameObject* level = Instantiate(library.Load("levels/level1.json"));
    // Follower comes before the Track it names, and still sees it (with its fields) in Awake.
    ASSERT_GE(log.size(), 2u);
    // Starting at Collect/Runner, "../Track" is the sibling of width 2.5 and ".." is Collect. The
    // "+" shows that "../../Other/Track", which lies in a later branch of the tree, was resolved
    // as well.
    EXPECT_EQ(log[0], "Follower.Awake track=2.500000 target=Collect tracks=2+");
    // Follows at once: OnEnable comes right after the same component's Awake, before the Track
    // further down the tree wakes.
    EXPECT_EQ(log[1], "Follower.OnEnable");

    Follower* f = level->Find("Collect/Runner")->GetComponent<Follower>();
    EXPECT_EQ(f->_track.Get(), level->Find("Collect/Track")->GetComponent<Track>());
    // "." on a Transform field gives the transform of the object that holds the field.
    EXPECT_EQ(f->_pivot.Get(), &f->GetTransform());
    EXPECT_EQ(f->_tracks[1].Get(), level->Find("Other/Track")->GetComponent<Track>());
}

TEST_F(PrefabTest, PrefabFieldsHoldTheLoadedPrefabAndPathsAreCachedNormalised) {
    PrefabPtr levelPrefab = library.Load("levels/level1.json");
    // Both spellings reduce to levels/level1.json, so the second Load must return the prefab the
    // first one made.
    EXPECT_EQ(library.Load("levels/../levels/./level1.json"), levelPrefab);

    Spawner* spawner = Instantiate(levelPrefab)->GetComponent<Spawner>();
    EXPECT_EQ(spawner->_bullet, library.Load("prefabs/bullet.json"));
    ASSERT_EQ(spawner->_extras.size(), 2u);
    EXPECT_EQ(spawner->_extras[0], library.Load("prefabs/strip.json"));
    // A null in the list keeps its place as an empty entry, which is why the size above is 2.
    EXPECT_EQ(spawner->_extras[1], nullptr);

    // This form of Instantiate also takes a position, a rotation and a parent. The position is
    // then read back in world space, with a small tolerance for rounding.
    GameObject* bullet =
        Instantiate(*spawner->_bullet, Vector3(1, 2, 3), Math::Euler(0, 90, 0), &spawner->GetGameObject());
    EXPECT_EQ(bullet->Parent(), &spawner->GetGameObject());
    EXPECT_NEAR(glm::distance(bullet->GetTransform().Position(), Vector3(1, 2, 3)), 0.0f, 1e-5f);
    EXPECT_EQ(bullet->GetComponent<Track>()->_width, 0.25f);
}

// One prefab serves many instances, so an instance must share neither fields nor references with
// its siblings.
TEST_F(PrefabTest, InstantiatingTwiceGivesIndependentTrees) {
    PrefabPtr prefab = library.Load("levels/level1.json");
    GameObject* a = Instantiate(prefab);
    GameObject* b = Instantiate(prefab);
    ASSERT_NE(a, b);
    Follower* fa = a->Find("Collect/Runner")->GetComponent<Follower>();
    Follower* fb = b->Find("Collect/Runner")->GetComponent<Follower>();
    // The path was resolved within b's own tree. Had it been resolved once for the prefab, b would
    // point at a's Track, or at none.
    EXPECT_EQ(fb->_track.Get(), b->Find("Collect/Track")->GetComponent<Track>());

    // Writes through a's reference; b's Track must keep the 2.5 from the file.
    fa->_track->_width = 99.0f;
    EXPECT_EQ(fb->_track->_width, 2.5f);
    scene.DestroyImmediate(a);
    // With a gone, b's reference still tests true, so its target was not part of a's tree.
    EXPECT_TRUE(fb->_track);
    EXPECT_EQ(scene.Roots().size(), 1u);
    EXPECT_EQ(b->Find("Collect/Strip")->GetComponent<Strip>()->_pointValue, 2);
}

TEST_F(PrefabTest, InactiveObjectsWakeWhenActivated) {
    GameObject* level = Instantiate(library.Load("levels/level1.json"));
    // Counts exact matches, and reads the log at the moment of the call, so it can be used before
    // and after the activation.
    auto awakened = [&](const std::string& what) { return std::count(log.begin(), log.end(), what); };
    EXPECT_EQ(awakened("Track.Awake Track"), 2);  // Collect/Track and Other/Track
    GameObject* plain = level->Find("Collect/Plain");
    // The object already exists and has its fields, but Awake waits while it is inactive.
    EXPECT_EQ(awakened("Track.Awake Plain"), 0);
    plain->SetActive(true);
    // The log is read straight after SetActive, so Awake has to run inside that call and not at a
    // later update.
    EXPECT_EQ(awakened("Track.Awake Plain"), 1);
}

// PrefabBuilder is the counterpart in code of the JSON files: Link stands for "prefab", and
// Override for "overrides" or, when a child path comes first, for "childOverrides".
TEST_F(PrefabTest, BuilderMakesTheSameTreesInCode) {
    PrefabPtr strip = library.Load("prefabs/strip.json");
    // "bullet" is not a file path but a name that KnownPrefab ties to a loaded prefab. Component
    // uses it before KnownPrefab supplies it, so the name cannot be resolved on the spot. The 4
    // for _width shows that a float field accepts a whole number.
    PrefabPtr built =
        PrefabBuilder(registry, "Row")
            .Component("Spawner", {{"_bullet", "bullet"}})
            .KnownPrefab("bullet", library.Load("prefabs/bullet.json"))
            .Child(PrefabBuilder(registry, "Track").Position({1, 0, 0}).Component("Track", {{"_width", 4}}))
            .Child(PrefabBuilder(registry, "First")
                       .Link(strip)
                       .Override("Strip", {{"_pointValue", 3}})
                       .Override("Mesh", "Strip", {{"_label", "built"}}))
            .Child(PrefabBuilder(registry, "Runner").Component("Follower", {{"_track", "../Track"}}))
            .Build();
    GameObject* row = Instantiate(built);
    EXPECT_EQ(row->GetComponent<Spawner>()->_bullet, library.Load("prefabs/bullet.json"));
    EXPECT_EQ(row->Find("First")->GetComponent<Strip>()->_pointValue, 3);
    EXPECT_EQ(row->Find("First/Mesh")->GetComponent<Strip>()->_label, "built");
    EXPECT_EQ(row->Find("Runner")->GetComponent<Follower>()->_track->_width, 4.0f);

    // With no file to name, the message starts with "code:" and the root's name. The path counts
    // from the outermost builder, so the fault in X is found under /children/0.
    try {
        PrefabBuilder(registry, "Bad").Child(PrefabBuilder(registry, "X").Component("Nope")).Build();
        FAIL() << "expected a DataError";
    } catch (const DataError& e) {
        EXPECT_STREQ(e.what(), "code:Bad: /children/0/components/0/type: unknown component type \"Nope\"");
    }
}

// One faulty input: the files to write (path to JSON text), the path to load, which need not
// exist, and the complete error message.
struct BadCase {
    const char* label;
    std::map<std::string, std::string> files;
    const char* load;
    std::string message;
    std::map<std::string, std::string> links = {};  // symbolic links in the folder: path -> target
};

// Nested(2) is "[[]]": valid JSON whose depth equals the number of opening brackets. Nested(0) is
// an empty text.
std::string Nested(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST_F(PrefabTest, EveryFaultFailsTheLoadWithOneLineAndBuildsNothing) {
    // A second folder, outside every data folder used below, holding the file that the symbolic
    // link case points to.
    TempDataDir outside;
    outside.Write("secret.json", R"({"name": "secret"})");
    // The message shows the link's final target, and the temporary folder may itself be reached
    // through links, so the path is resolved here too. canonical throws for a missing file, hence
    // the Write before it.
    const std::string secret = std::filesystem::canonical(outside.Path() + "/secret.json").string();
    // Messages must stay short even for a key of 100000 characters: they show its first 80 and
    // then "...". The cut string case counts the opening quote as one of the 80, which leaves 79
    // x's.
    const std::string longKey(100000, 'k'), cutKey = std::string(80, 'k') + "...";
    const std::vector<BadCase> cases = {
        {"wrong JSON type",
         {{"levels/bad.json",
           R"({"children": [{"components": [{"type": "Strip"}, {"type": "Track", "_width": "wide"}]}]})"}},
         "levels/bad.json",
         R"(levels/bad.json: /children/0/components/1/_width: expected a number, got "wide")"},
        {"fraction for an int",
         {{"levels/bad.json", R"({"components": [{"type": "Strip", "_pointValue": 2.5}]})"}},
         "levels/bad.json",
         "levels/bad.json: /components/0/_pointValue: expected an integer, got 2.5"},
        {"bool for a number",
         {{"levels/bad.json", R"({"components": [{"type": "Track", "_width": true}]})"}},
         "levels/bad.json",
         "levels/bad.json: /components/0/_width: expected a number, got true"},
        {"short vector",
         {{"levels/bad.json", R"({"components": [{"type": "Strip", "_offset": [1, 2]}]})"}},
         "levels/bad.json",
         "levels/bad.json: /components/0/_offset: expected [x, y, z], got [1, 2]"},
        {"unknown field",
         {{"levels/bad.json", R"({"components": [{"type": "Strip", "_lenght": 2}]})"}},
         "levels/bad.json",
         R"(levels/bad.json: /components/0/_lenght: unknown field "_lenght" (known fields: _pointValue, _length, _label, _offset))"},
        {"unknown component",
         {{"levels/bad.json", R"({"components": [{"type": "Trak"}]})"}},
         "levels/bad.json",
         R"(levels/bad.json: /components/0/type: unknown component type "Trak")"},
        {"component without type",
         {{"levels/bad.json", R"({"components": [{"_width": 1}]})"}},
         "levels/bad.json",
         R"(levels/bad.json: /components/0: expected a "type" key naming the component)"},
        {"unknown node key",
         {{"levels/bad.json", R"({"nmae": "x"})"}},
         "levels/bad.json",
         R"(levels/bad.json: /nmae: unknown key "nmae" (known keys: name, active, position, rotation, scale, rect, components, children, prefab, overrides, childOverrides))"},
        {"bad rotation",
         {{"levels/bad.json", R"({"rotation": [0, 90]})"}},
         "levels/bad.json",
         "levels/bad.json: /rotation: expected Euler degrees [x, y, z] or a quaternion [x, y, z, w], got [0, 90]"},
        {"number for active",
         {{"levels/bad.json", R"({"active": 1})"}},
         "levels/bad.json",
         "levels/bad.json: /active: expected true or false, got 1"},
        {"bad rect field",
         {{"levels/bad.json", R"({"children": [{"rect": {"sizeDelta": 5}}]})"}},
         "levels/bad.json",
         "levels/bad.json: /children/0/rect/sizeDelta: expected [x, y], got 5"},
        {"reference to nothing",
         {{"levels/bad.json",
           R"({"children": [{"name": "Runner", "components": [{"type": "Follower", "_track": "../Nope"}]}]})"}},
         "levels/bad.json",
         R"(levels/bad.json: /children/0/components/0/_track: expected a path to an object of this prefab, found nothing at "../Nope" from "bad/Runner")"},
        {"reference beyond the prefab",
         {{"levels/bad.json", R"({"components": [{"type": "Follower", "_target": "../Scene"}]})"}},
         "levels/bad.json",
         R"(levels/bad.json: /components/0/_target: expected a path to an object of this prefab, found nothing at "../Scene" from "bad")"},
        {"reference to the wrong kind",
         {{"levels/bad.json",
           R"({"children": [{"name": "A", "components": [{"type": "Follower", "_tracks": [".", ".."]}]}]})"}},
         "levels/bad.json",
         R"(levels/bad.json: /children/0/components/0/_tracks/0: expected an object with a Track component, "bad/A" has none)"},
        {"reference not a path",
         {{"levels/bad.json", R"({"components": [{"type": "Follower", "_track": 3}]})"}},
         "levels/bad.json",
         "levels/bad.json: /components/0/_track: expected an object path, got 3"},
        {"override of a missing component",
         {{"levels/bad.json",
           R"({"children": [{"prefab": "prefabs/strip.json", "overrides": {"Track": {"_width": 1}}}]})"}},
         "levels/bad.json",
         "levels/bad.json: /children/0/overrides/Track: expected a Track component on the root of prefabs/strip.json, "
         "found none"},
        {"override of a missing child",
         {{"levels/bad.json",
           R"({"children": [{"prefab": "prefabs/strip.json", "childOverrides": {"Head/Eye": {"Strip": {}}}}]})"}},
         "levels/bad.json",
         R"(levels/bad.json: /children/0/childOverrides/Head~1Eye/Strip: expected an object "Head/Eye" in prefabs/strip.json, found none)"},
        {"override of the wrong type",
         {{"levels/bad.json",
           R"({"children": [{"prefab": "prefabs/strip.json", "overrides": {"Strip": {"_pointValue": "x"}}}]})"}},
         "levels/bad.json",
         R"(levels/bad.json: /children/0/overrides/Strip/_pointValue: expected an integer, got "x")"},
        {"overrides without a link",
         {{"levels/bad.json", R"({"overrides": {}})"}},
         "levels/bad.json",
         R"(levels/bad.json: /overrides: expected a "prefab" link beside the overrides)"},
        {"missing nested file",
         {{"levels/bad.json", R"({"children": [{"prefab": "prefabs/none.json"}]})"}},
         "levels/bad.json",
         R"(levels/bad.json: /children/0/prefab: expected an existing file, found no "prefabs/none.json" in the data folder)"},
        {"missing prefab field file",
         {{"levels/bad.json", R"({"components": [{"type": "Spawner", "_bullet": "prefabs/gone.json"}]})"}},
         "levels/bad.json",
         R"(levels/bad.json: /components/0/_bullet: expected an existing file, found no "prefabs/gone.json" in the data folder)"},
        {"fault inside a nested file",
         {{"levels/bad.json", R"({"children": [{"prefab": "prefabs/broken.json"}]})"},
          {"prefabs/broken.json", R"({"components": [{"type": "Track", "_width": [1]}]})"}},
         "levels/bad.json",
         "prefabs/broken.json: /components/0/_width: expected a number, got [1]"},
        {"escape with ..",
         {{"levels/bad.json", R"({"children": [{"prefab": "prefabs/../../outside.json"}]})"}},
         "levels/bad.json",
         R"(levels/bad.json: /children/0/prefab: expected a file path inside the data folder, got "prefabs/../../outside.json")"},
        {"absolute path",
         {{"levels/bad.json", R"({"components": [{"type": "Spawner", "_bullet": "/etc/passwd"}]})"}},
         "levels/bad.json",
         R"(levels/bad.json: /components/0/_bullet: expected a relative path inside the data folder, got "/etc/passwd")"},
        {"escape in the load call",
         {},
         "../outside.json",
         R"(../outside.json: expected a file path inside the data folder, got "../outside.json")"},
        {"missing file",
         {},
         "levels/none.json",
         R"(levels/none.json: expected an existing file, found no "levels/none.json" in the data folder)"},
        {"cycle",
         {{"prefabs/a.json", R"({"children": [{"prefab": "prefabs/b.json"}]})"},
          {"prefabs/b.json", R"({"children": [{"prefab": "prefabs/a.json"}]})"}},
         "prefabs/a.json",
         "prefabs/b.json: /children/0/prefab: expected no prefab cycle, got prefabs/a.json -> prefabs/b.json -> "
         "prefabs/a.json"},
        {"cycle through a field",
         {{"prefabs/gun.json", R"({"components": [{"type": "Spawner", "_bullet": "prefabs/gun.json"}]})"}},
         "prefabs/gun.json",
         "prefabs/gun.json: /components/0/_bullet: expected no prefab cycle, got prefabs/gun.json -> prefabs/gun.json"},
        {"malformed JSON",
         {{"levels/bad.json", "{\"name\": \"x\",\n  \"children\": [}"}},
         "levels/bad.json",
         "levels/bad.json: line 2, column 16: syntax error while parsing value - unexpected '}'; expected '[', '{', or "
         "a literal"},
        // What a designer never writes, but a broken tool or a fuzzer does.
        {"nesting far too deep",
         {{"levels/bad.json", "\n  " + Nested(100000)}},
         "levels/bad.json",
         "levels/bad.json: line 2, column 67: expected objects and lists nested at most 64 deep"},
        {"a number beyond a double",
         {{"levels/bad.json", R"({"components": [{"type": "Track", "_width": 1e400}]})"}},
         "levels/bad.json",
         "levels/bad.json: number overflow parsing '1e400'"},
        {"a huge key",
         {{"levels/bad.json", "{\"" + longKey + "\": 1}"}},
         "levels/bad.json",
         "levels/bad.json: /" + cutKey + ": unknown key \"" + cutKey +
             "\" (known keys: name, active, position, rotation, scale, rect, components, children, prefab, overrides, "
             "childOverrides)"},
        {"a huge string cut short",
         {{"levels/bad.json", "{\"a\": \"" + std::string(100000, 'x') + "\n\"}"}},
         "levels/bad.json",
         "levels/bad.json: line 2, column 0: syntax error while parsing value - invalid string: control character "
         "U+000A (LF) must be escaped to \\u000A or \\n; last read: '\"" +
             std::string(79, 'x') + "...'"},
        {"a link out of the folder",
         {{"levels/bad.json", R"({"children": [{"prefab": "prefabs/link.json"}]})"}},
         "levels/bad.json",
         "levels/bad.json: /children/0/prefab: expected a file inside the data folder, \"prefabs/link.json\" links to "
         "\"" +
             secret + "\" outside it",
         {{"prefabs/link.json", outside.Path() + "/secret.json"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new folder per case keeps a bad.json or an extra prefab of one case out of the next.
        TempDataDir dir;
        // Several cases link the strip, so that their fault lies in the override and not in a
        // missing file.
        dir.Write("prefabs/strip.json", kStrip);
        dir.Write(c.files);
        // The target comes first and the new link second. create_symlink makes no parent folders;
        // the prefabs folder exists because strip.json was just written there.
        for (auto& [link, target] : c.links) std::filesystem::create_symlink(target, dir.Path() + "/" + link);
        // Loaded prefabs are cached by path, and most cases reuse levels/bad.json, so each needs
        // an empty library. The registry holds just the component types and can be shared.
        PrefabLibrary fresh(dir.Path(), registry);
        try {
            fresh.Load(c.load);
            // Does not leave the test as FAIL would, so the remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const DataError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // Scene and log are shared by the whole table. Load alone must neither place an object in
        // the scene nor wake a component, even when it stops halfway through a tree.
        EXPECT_EQ(scene.ObjectCount(), 0u);
        EXPECT_TRUE(log.empty());
    }
}

// The limit counts what the parser nests, and only that: brackets in strings and comments are text.
TEST(JsonTextTest, NestingIsLimitedTo64WhateverSurroundsTheBrackets) {
    struct Case {
        const char* label;
        std::string text;
        std::string message;  // "" when it parses
    };
    // One level over the limit, so any bracket wrongly counted inside a string or comment would
    // make that case fail.
    const std::string deep = Nested(65);
    // The limit is hit at the 65th opening bracket of either kind: after 64 "[" the "{" stands at
    // column 65. In the string case an escaped quote sits between the two runs and must not end
    // the string. In the last case the carriage return ends the comment but not the line, so its 8
    // characters count and the 65th bracket is at column 8 + 65 = 73.
    const std::vector<Case> cases = {
        {"64 deep", Nested(64), ""},
        {"65 deep", Nested(65), "f.json: line 1, column 65: expected objects and lists nested at most 64 deep"},
        {"objects count too", std::string(64, '[') + "{}" + std::string(64, ']'),
         "f.json: line 1, column 65: expected objects and lists nested at most 64 deep"},
        {"brackets in a string", "[\"" + deep + "\\\"" + deep + "\"]", ""},
        {"brackets in comments", "// " + deep + "\n/* " + deep + " */ [1]", ""},
        {"a comment ended by a carriage return", "// note\r" + deep,
         "f.json: line 1, column 73: expected objects and lists nested at most 64 deep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            // Works on text alone; "f.json" is just the name that messages begin with.
            ParseJsonText(c.text, "f.json");
            // Reached when the text parsed, so a case that expects an error fails here by
            // comparing its message with "".
            EXPECT_EQ(c.message, "");
        } catch (const DataError& e) {
            // The opposite way round, an unexpected error fails here against the empty message.
            // One side is a std::string, so the texts are compared and not the pointers.
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

}  // namespace
