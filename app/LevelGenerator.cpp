/*
 * Turns the pieces of a data folder into level files. The constructor loads the pieces through
 * ReadPiece, which refuses a bad one before Compose can meet it. Compose draws its choices from a
 * Dice seeded by seed, level number and attempt, gathers them as StagePlans of Placed props and
 * track points, and has Write turn them into JSON text. Generate loops over the level numbers,
 * hands that text to a LevelProver and writes it to disk once no rule is broken. Compose keeps
 * nothing between calls, so the order of the loaded pieces and the order of the draws decide the
 * result: changing either changes the levels of every seed.
 */
#include "app/LevelGenerator.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>

#include "app/LevelProver.h"
#include "platform/core/Exceptions.h"

namespace Varnik::App {

namespace {

using Json = nlohmann::ordered_json;
using Type = LevelStageType;

// The track's half-width, and the tube's reach either side of its centre.
constexpr float TrackHalfWidth = 2.5f;
constexpr float TubeRadius = 0.5f;
constexpr float SawHalfWidth = 0.8f;
// Room a row of saws leaves the tube's centre to steer through, at the least.
constexpr float RoomPastSaws = 0.4f;
// A Clean stage is written with the mouth track prefab and no spline of its own, so its length is
// fixed here and not drawn as the other stages' lengths are.
constexpr float MouthTrackLength = 18.0f;

// A small, fully specified random source: the same seed gives the same numbers everywhere.
class Dice {
public:
    // Every seed is valid, 0 included, because Next adds its constant to the state before mixing.
    explicit Dice(uint64_t seed) : _state(seed) {}
    // SplitMix64: the state moves on by a fixed odd step and the mixed copy is returned. It uses
    // only unsigned 64-bit arithmetic, which wraps the same way on every platform; the standard
    // distributions would not promise equal numbers.
    uint64_t Next() {
        uint64_t z = (_state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // The shift keeps the top 53 bits, as many as a double holds exactly, and the factor is 2^-53,
    // so the result runs from 0 up to but never reaching 1.
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Between(double a, double b) { return a + (b - a) * Unit(); }
    // `n` must not be 0, as the remainder would be undefined; callers check that their list has
    // entries before they draw from it.
    size_t Below(size_t n) { return static_cast<size_t>(Next() % n); }
    bool Chance(double p) { return Unit() < p; }

private:
    uint64_t _state;
};

// Halves go away from zero: 0.125 becomes 0.13 and -0.125 becomes -0.13.
double Round2(double v) { return std::round(v * 100.0) / 100.0; }

// One of the two keys is enough, so that a half-written range still counts as a range and
// CheckRanges can refuse it, where it would otherwise pass for a plain object.
bool IsRange(const Json& v) { return v.is_object() && (v.contains("easy") || v.contains("hard")); }

// A value at difficulty `d` (0 easy .. 1 hard): a plain value as written, a range between its ends,
// whole numbers when both ends are.
Json Resolve(const Json& v, double d) {
    // The range test comes before the object branch because a range is an object too. Both ends
    // must be present and numeric here, which CheckRanges makes sure of before ReadPiece resolves
    // anything.
    if (IsRange(v)) {
        const Json& a = v["easy"];
        const Json& b = v["hard"];
        const double x = a.get<double>() + (b.get<double>() - a.get<double>()) * d;
        // From 3 to 6 at d = 0.5 gives 4.5, which rounds to the whole number 5. If one end is
        // written as 3.0, the value counts as a fraction and comes out as 4.5.
        if (a.is_number_integer() && b.is_number_integer()) return static_cast<int64_t>(std::llround(x));
        return Round2(x);
    }
    if (v.is_object()) {
        // Objects and arrays are rebuilt entry by entry, so a range nested deep inside an override
        // is resolved too. The ordered type keeps the keys in the order the piece wrote them.
        Json out = Json::object();
        for (auto& [k, e] : v.items()) out[k] = Resolve(e, d);
        return out;
    }
    if (v.is_array()) {
        Json out = Json::array();
        for (auto& e : v) out.push_back(Resolve(e, d));
        return out;
    }
    return v;
}

// Marked as never returning, so code after a call may rely on the condition it checked.
[[noreturn]] void Refuse(const std::string& file, const std::string& what) {
    throw Engine::DataError(file + ": " + what);
}

// Every range in `v` has its two ends and nothing else, both numbers.
void CheckRanges(const Json& v, const std::string& file, const std::string& where) {
    // `where` grows on the way down into a path such as piece.props[2].offset, so the message
    // points at the exact value. A range is a leaf: its ends are numbers and need no further
    // descent.
    if (IsRange(v)) {
        if (!v.contains("easy") || !v.contains("hard") || v.size() != 2 || !v["easy"].is_number() ||
            !v["hard"].is_number())
            Refuse(file, where + ": a range is { \"easy\": number, \"hard\": number }");
        return;
    }
    if (v.is_object())
        for (auto& [k, e] : v.items()) CheckRanges(e, file, where + "." + k);
    if (v.is_array())
        for (size_t i = 0; i < v.size(); ++i) CheckRanges(v[i], file, where + "[" + std::to_string(i) + "]");
}

// The props each stage kind can use in a piece (its stage end or finish the generator adds).
const std::map<std::string, std::set<Type>>& Allowed() {
    // Looked up by the exact text of a piece's "prefab", so another spelling of the same path is
    // refused. A new prop has to be entered here before a piece can use it.
    static const std::map<std::string, std::set<Type>> allowed{
        {"prefabs/props/paste_strip.json", {Type::Collect}},
        {"prefabs/gates/saw.json", {Type::Collect, Type::Shoot, Type::FinalShoot}},
        {"prefabs/cleaning/head.json", {Type::Clean}},
        {"prefabs/cleaning/head_wide.json", {Type::Clean}},
        {"prefabs/cleaning/head_dirty.json", {Type::Clean}},
        {"prefabs/shooting/tooth.json", {Type::Shoot, Type::FinalShoot}},
        {"prefabs/gates/gate.json", {Type::Shoot, Type::FinalShoot}},
        {"prefabs/gates/double_gates.json", {Type::Shoot, Type::FinalShoot}},
        // A filled brush pours into the collect stage after it: only a shoot stage can have one.
        {"prefabs/brushes/toothbrush.json", {Type::Shoot}},
        {"prefabs/shooting/final_tooth.json", {Type::FinalShoot}},
    };
    return allowed;
}

std::string Number(double v) {
    v = Round2(v);
    // Minus zero compares equal to 0, so the assignment replaces it with plain zero. A small
    // negative such as -0.004 gets here as minus zero after rounding.
    if (v == 0) v = 0;  // no "-0"
    return fmt::format("{}", v);
}

// JSON on one line, spaced as the designed levels write it.
std::string Inline(const Json& v) {
    // Calls itself for nested values and builds the text by hand, since the library's own dump has
    // no layout with these spaces. Keys go through Json(k).dump() to get their quotes and escapes.
    if (v.is_object()) {
        if (v.empty()) return "{}";
        std::string out = "{ ";
        bool first = true;
        for (auto& [k, e] : v.items()) {
            out += (first ? "" : ", ") + Json(k).dump() + ": " + Inline(e);
            first = false;
        }
        return out + " }";
    }
    if (v.is_array()) {
        std::string out = "[";
        for (size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + Inline(v[i]);
        return out + "]";
    }
    // Fractions are cut to two decimals here, including those that a piece wrote as plain values
    // and Resolve passed through untouched. Whole numbers take the dump below and keep all their
    // digits.
    if (v.is_number_float()) return Number(v.get<double>());
    return v.dump();
}

// A prop with its difficulty already settled: no ranges are left in it. Compose fills it with
// brace lists by position, so a field added or moved here has to be matched in each of those
// lists.
struct Placed {
    std::string prefab;
    std::string name;  // empty: the prefab's own
    double at = 0, offset = 0, height = 0;
    Json rotation;  // null: none
    Json overrides, childOverrides;
};

// What Compose decides about a stage and all that Write needs to print it. A Clean stage leaves
// `points` empty, as its track comes from a prefab.
struct StagePlan {
    std::string name;
    Type type;
    double length = 0;  // of the track, 0 for a mouth
    // Each point is x, y, z, with z running along the track. Write prints a literal 0 for y,
    // whatever is stored.
    std::vector<std::array<double, 3>> points;
    std::vector<Placed> props;
};

// An "overrides" value on its line after `lead` characters: one line when it fits, else one
// component a line, lined up under the first as the designed levels write them.
std::string Overrides(const Json& o, size_t lead) {
    std::string one = Inline(o);
    // An object with fewer than two entries has no comma to break at, so it stays on one line
    // however long it is.
    if (lead + one.size() <= 118 || o.size() < 2) return one;
    // The two extra spaces stand for the opening "{ ", which puts the later keys right under the
    // first.
    const std::string pad(lead + 2, ' ');
    std::string out = "{ ";
    bool first = true;
    for (auto& [k, v] : o.items()) {
        out += (first ? "" : ",\n" + pad) + Json(k).dump() + ": " + Inline(v);
        first = false;
    }
    return out + " }";
}

// Offset and height are tested after rounding, so a value such as 0.004 is left out and not
// written as 0. The distance is written even when it is 0.
std::string PropLine(const Placed& p) {
    Json placement = Json::object();
    placement["type"] = "TrackPlacement";
    placement["_distance"] = Round2(p.at);
    if (Round2(p.offset) != 0) placement["_offset"] = Round2(p.offset);
    if (Round2(p.height) != 0) placement["_height"] = Round2(p.height);
    std::string out = "{ \"prefab\": " + Json(p.prefab).dump();
    if (!p.name.empty()) out += ", \"name\": " + Json(p.name).dump();
    if (!p.rotation.is_null()) out += ", \"rotation\": " + Inline(p.rotation);
    out += ",\n          \"components\": [" + Inline(placement) + "]";
    // 23 is the width of what stands before the value: ten spaces, the quoted key (11) and a colon
    // with its space (2). For "childOverrides" below the key is 16 wide, which makes 28. Changing
    // the indent or the key means changing the number.
    if (!p.overrides.is_null() && !p.overrides.empty())
        out += ",\n          \"overrides\": " + Overrides(p.overrides, 23);
    if (!p.childOverrides.is_null() && !p.childOverrides.empty())
        out += ",\n          \"childOverrides\": " + Overrides(p.childOverrides, 28);
    return out + " }";
}

// Builds the text by hand to keep the layout of the designed levels. The result must remain valid
// JSON, because Generate parses it again for the prover.
std::string Write(int number, const std::string& environment, const std::vector<StagePlan>& stages) {
    std::string out = "{\n  \"name\": \"Level " + std::to_string(number) + "\",\n";
    // With no environment the key is left out altogether, not written as an empty string.
    const std::string level = environment.empty()
                                  ? "{ \"type\": \"Level\" }"
                                  : "{ \"type\": \"Level\", \"_environment\": " + Json(environment).dump() + " }";
    out += "  \"components\": [" + level + ", { \"type\": \"LevelStagesContainer\" }],\n";
    out += "  \"children\": [\n";
    for (size_t s = 0; s < stages.size(); ++s) {
        const StagePlan& stage = stages[s];
        out += "    { \"name\": " + Json(stage.name).dump() +
               ", \"components\": [{ \"type\": \"LevelStage\", \"_stageType\": \"" + std::string(ToString(stage.type)) +
               "\" }],\n      \"children\": [\n";
        std::vector<std::string> lines;
        if (stage.type == Type::Clean) {
            lines.push_back("{ \"prefab\": \"prefabs/track/mouth_track.json\" }");
        } else {
            // The points wrap as the designed levels wrap them, lined up under the first.
            const std::string lead = "          \"overrides\": { \"Spline\": { \"points\": [";
            std::string points, line;
            for (size_t i = 0; i < stage.points.size(); ++i) {
                std::string point = fmt::format("[{}, 0, {}]", Number(stage.points[i][0]), Number(stage.points[i][2]));
                // `lead` is 48 characters wide and 10 are kept for the separator and the closing
                // brackets, so a line breaks once its points would pass 60 characters. A point on
                // an empty line is taken at any width, so the loop always moves on.
                if (!line.empty() && lead.size() + line.size() + point.size() + 10 > 118) {
                    points += line + ",\n" + std::string(lead.size(), ' ');
                    line.clear();
                }
                line += (line.empty() ? "" : ", ") + point;
            }
            points += line;
            // The closing marks end, in turn, the points, the Spline, the overrides and the track
            // entry.
            lines.push_back("{ \"prefab\": \"prefabs/track/track.json\",\n" + lead + points + "] } } }");
        }
        for (const Placed& p : stage.props) lines.push_back(PropLine(p));
        // The track has always been pushed first, so there is at least one line; the last gets no
        // comma, as JSON allows none there.
        for (size_t i = 0; i < lines.size(); ++i) out += "        " + lines[i] + (i + 1 < lines.size() ? ",\n" : "\n");
        out += std::string("      ] }") + (s + 1 < stages.size() ? ",\n" : "\n");
    }
    return out + "  ]\n}\n";
}

}  // namespace

// The order of the checks matters. The ranges are checked before any Resolve, the length before
// the props that are measured against it, and the counts of heads, final teeth and saws are judged
// only after the loop that gathers them.
LevelGenerator::Piece LevelGenerator::ReadPiece(const nlohmann::ordered_json& j, const std::string& file,
                                                const std::string& dataDir) {
    if (!j.is_object()) Refuse(file, "a piece is an object");
    Piece piece;
    piece.file = file;
    piece.name = j.value("name", file);
    const std::string kind = j.contains("stage") && j["stage"].is_string() ? j["stage"].get<std::string>() : "";
    bool known = !kind.empty();
    try {
        // The conversion throws for a name it does not know; the catch turns that into the same
        // refusal a missing stage gets, so the message names the file.
        if (known) piece.stage = nlohmann::json(kind).get<LevelStageType>();
    } catch (const std::exception&) {
        known = false;
    }
    if (!known)
        Refuse(file, "\"stage\" names no stage kind (Collect, Clean, Shoot or FinalShoot), got " +
                         (j.contains("stage") ? j["stage"].dump() : std::string("none")));
    CheckRanges(j, file, "piece");
    if (!j.contains("length")) Refuse(file, "a piece needs its \"length\" along the track");
    piece.length = j["length"];
    // A length changes in a straight line with difficulty, so checking both ends covers the levels
    // between. 0 is refused and 120 is still allowed.
    for (double d : {0.0, 1.0}) {
        const Json l = Resolve(piece.length, d);
        if (!l.is_number() || !(l.get<double>() > 0) || l.get<double>() > 120)
            Refuse(file, "\"length\" is a number of units from 0 to 120, got " + piece.length.dump());
    }
    // Compose puts a mouth's props at the distances the piece gives and never stretches them, so
    // the piece has to be measured for the prefab's own track.
    if (piece.stage == Type::Clean && Resolve(piece.length, 0).get<double>() != MouthTrackLength)
        Refuse(file, fmt::format("a mouth piece is as long as the mouth's track, {} units", MouthTrackLength));
    // Both limits are inclusive and default to no limit: a piece without them may appear from
    // level 1 on.
    piece.from = j.value("from", 1);
    piece.until = j.value("until", std::numeric_limits<int>::max());
    if (piece.from > piece.until) Refuse(file, "\"from\" comes after \"until\"");
    piece.last = j.value("last", false);
    if (!j.contains("props") || !j["props"].is_array() || j["props"].empty())
        Refuse(file, "a piece needs its \"props\"");
    piece.props = j["props"];

    int heads = 0, finalTeeth = 0;
    struct Saw {
        double at, offset;
    };
    // One list for each end of the difficulty scale, since saws that leave room at their easy
    // places can close the track at their hard ones.
    std::vector<Saw> saws[2];
    for (size_t i = 0; i < piece.props.size(); ++i) {
        const Json& p = piece.props[i];
        const std::string where = fmt::format("prop {}", i);
        if (!p.is_object() || !p.contains("prefab") || !p["prefab"].is_string())
            Refuse(file, where + " names no \"prefab\"");
        const std::string prefab = p["prefab"];
        if (!std::filesystem::exists(std::filesystem::path(dataDir) / prefab))
            Refuse(file, where + ": no prefab " + prefab + " in the data folder");
        auto allowed = Allowed().find(prefab);
        if (allowed == Allowed().end() || !allowed->second.count(piece.stage))
            Refuse(file, fmt::format("{}: {} has no place in a {} stage", where, prefab, ToString(piece.stage)));
        for (const char* key : {"at", "offset", "height"})
            if (p.contains(key) && !p[key].is_number() && !IsRange(p[key]))
                Refuse(file, fmt::format("{}: \"{}\" is a number or a range", where, key));
        // `e` is 0 for the easy end and 1 for the hard end, used both as the difficulty and as the
        // index into `saws`. The limits themselves are allowed: a prop may stand right at the
        // piece's end or on the track's edge.
        for (int e = 0; e < 2; ++e) {
            const double d = e;
            const double at = Resolve(p.value("at", Json(0)), d).get<double>();
            const double offset = Resolve(p.value("offset", Json(0)), d).get<double>();
            const double length = Resolve(piece.length, d).get<double>();
            if (at < 0 || at > length)
                Refuse(file, fmt::format("{}: \"at\" {} is off the piece, which is {} units long", where, Number(at),
                                         Number(length)));
            if (std::abs(offset) > TrackHalfWidth)
                Refuse(file, fmt::format("{}: \"offset\" {} is beyond the track's edge, {} either side of its centre",
                                         where, Number(offset), TrackHalfWidth));
            if (prefab == "prefabs/gates/saw.json") saws[e].push_back({at, offset});
        }
        // Matching the start of the path counts all three kinds of head together.
        if (prefab.find("prefabs/cleaning/head") == 0) ++heads;
        if (prefab == "prefabs/shooting/final_tooth.json") ++finalTeeth;
        // Compose uses this count to limit the brushes of a stage and to know how many strips the
        // next stage must hold.
        if (prefab == "prefabs/brushes/toothbrush.json") ++piece.brushes;
    }
    if (piece.stage == Type::Clean && heads != 1) Refuse(file, "a mouth piece holds one head");
    if (finalTeeth > 0 && !piece.last) Refuse(file, "a final tooth ends its stage: the piece needs \"last\": true");
    if (piece.last && (piece.stage != Type::FinalShoot || finalTeeth != 1))
        Refuse(file, "a last piece is a final shoot stage's run to one final tooth");
    // Each row of saws (saws that the tube meets at once) leaves a way through.
    for (auto& row : saws) {
        // The row is worked out afresh around each saw, and the saw is part of its own row, so
        // `blocked` is never empty. Saws less than 2 * 0.5 + 0.3 = 1.3 units apart along the track
        // count as met at once.
        for (const Saw& saw : row) {
            std::vector<std::pair<double, double>> blocked;
            for (const Saw& other : row)
                if (std::abs(other.at - saw.at) < 2 * TubeRadius + 0.3)
                    blocked.push_back(
                        {other.offset - SawHalfWidth - TubeRadius, other.offset + SawHalfWidth + TubeRadius});
            std::sort(blocked.begin(), blocked.end());
            // Walks the blocked strips from the left edge to the right, keeping the widest free
            // gap. One saw at 0 blocks -1.3 to 1.3 and leaves 1.2 on each side, which passes. Saws
            // at -1.2 and 1.2 block -2.5 to 0.1 and -0.1 to 2.5, which leaves nothing and is
            // refused.
            double widest = 0, from = -TrackHalfWidth;
            for (auto& [a, b] : blocked) {
                widest = std::max(widest, a - from);
                from = std::max(from, b);
            }
            // The loop measures only the gaps to the left of a strip, so the one between the last
            // strip and the right edge is added here.
            widest = std::max(widest, TrackHalfWidth - from);
            if (widest < RoomPastSaws)
                Refuse(file, fmt::format(
                                 "the saws at {} leave the tube no way past (the widest gap is {} units; it needs {})",
                                 Number(saw.at), Number(std::max(widest, 0.0)), RoomPastSaws));
        }
    }
    return piece;
}

// A missing folder is not refused on its own account: it leaves no pieces, and the check at the
// end then names the first kind that has none.
LevelGenerator::LevelGenerator(std::string dataDir) : _dataDir(std::move(dataDir)) {
    const std::filesystem::path folder = std::filesystem::path(_dataDir) / "pieces";
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(folder))
        for (auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
    // A directory is listed in no particular order, and Compose picks pieces by index. Without the
    // sort the same seed could give different levels on different machines.
    std::sort(files.begin(), files.end());
    for (auto& path : files) {
        const std::string label = "pieces/" + path.filename().string();
        std::ifstream in(path);
        // With exceptions turned off the parser returns a discarded value, so the error can name
        // the piece.
        Json j = Json::parse(in, nullptr, false);
        if (j.is_discarded()) Refuse(label, "is not JSON");
        _pieces.push_back(ReadPiece(j, label, _dataDir));
    }
    // The environments are optional. If the file is missing, is not JSON or has no such list,
    // `_environments` stays empty and the levels name none.
    std::ifstream environments(std::filesystem::path(_dataDir) / "config" / "environments.json");
    if (environments) {
        const nlohmann::json list = nlohmann::json::parse(environments, nullptr, false);
        if (!list.is_discarded() && list.contains("_environments") && list["_environments"].is_array())
            for (auto& e : list["_environments"])
                if (e.contains("_name") && e["_name"].is_string()) _environments.push_back(e["_name"]);
    }
    for (Type kind : {Type::Collect, Type::Clean, Type::Shoot, Type::FinalShoot}) {
        // Every chain ends in a FinalShoot stage, which needs a piece marked `last` to close it.
        // The level limits of the pieces are not looked at here, so Compose checks again for the
        // level it is making.
        const bool found = std::any_of(_pieces.begin(), _pieces.end(), [&](const Piece& p) {
            return p.stage == kind && (kind != Type::FinalShoot || p.last);
        });
        if (!found)
            Refuse("pieces/",
                   fmt::format("no piece for a {} stage{}", ToString(kind), kind == Type::FinalShoot ? "'s end" : ""));
    }
}

// The same arguments give the same text, for the same pieces and environments. Throws DataError
// when no mouth piece or no final run is open to this level number.
std::string LevelGenerator::Compose(uint64_t seed, int number, int attempt, int until) const {
    // The attempt takes the low bits and the number starts at bit 20, so the tries of one level
    // never share a starting state with those of its neighbours.
    Dice dice(seed * 0x100000001b3ull ^ (static_cast<uint64_t>(number) << 20) ^ static_cast<uint64_t>(attempt));
    // These discarded draws are part of the sequence: another count would change every level.
    for (int i = 0; i < 4; ++i) dice.Next();
    // Difficulty rises evenly from level 1 to level `until` and stays at 1 beyond it. With `until`
    // at 100, level 21 gets 20 / 99, about 0.2. The max keeps the divisor at 1 or more.
    const double d = std::clamp((number - 1) / double(std::max(2, until) - 1), 0.0, 1.0);

    // The chain: longer ones come with the later levels.
    std::vector<std::vector<Type>> chains{{Type::Collect, Type::Clean, Type::FinalShoot},
                                          {Type::Collect, Type::Clean, Type::Shoot, Type::FinalShoot},
                                          {Type::Shoot, Type::Collect, Type::Clean, Type::FinalShoot}};
    // With `until` at 100 the longer chains join from level 36 (35 / 99 = 0.354), and the shortest
    // one leaves from level 61 (60 / 99 = 0.606).
    if (d >= 0.35) {
        chains.push_back({Type::Collect, Type::Clean, Type::Shoot, Type::Collect, Type::Clean, Type::FinalShoot});
        chains.push_back({Type::Shoot, Type::Collect, Type::Clean, Type::Shoot, Type::FinalShoot});
    }
    // Erases by position, so the three-stage Collect chain has to stay first in the list.
    if (d >= 0.6) chains.erase(chains.begin());  // the shortest chain is for the early levels
    const std::vector<Type> chain = chains[dice.Below(chains.size())];
    const bool long_ = chain.size() >= 5, short_ = chain.size() <= 3;

    // A shoot stage's pieces serve the final one too, but for brushes (nothing after it to pour into).
    auto usable = [&](const Piece& p, Type kind) {
        const bool fits = p.stage == kind || (kind == Type::FinalShoot && p.stage == Type::Shoot && p.brushes == 0);
        return fits && p.from <= number && number <= p.until;
    };
    std::vector<StagePlan> stages;
    std::map<Type, int> seen;
    int pendingBrushes = 0;  // filled in the shoot stage before, poured into this collect stage
    for (size_t s = 0; s < chain.size(); ++s) {
        const Type kind = chain[s];
        StagePlan stage;
        stage.type = kind;
        // The first stage of a kind carries the plain name and later ones a number, as in Collect
        // and Collect2, so names within a level differ.
        const int n = ++seen[kind];
        stage.name = std::string(ToString(kind)) + (n > 1 ? std::to_string(n) : "");
        // A brush needs a Collect stage straight after its own. In the chain Shoot, Collect,
        // Clean, Shoot, FinalShoot the first Shoot may hold brushes and the second may not.
        const bool brushesAllowed = kind == Type::Shoot && s + 1 < chain.size() && chain[s + 1] == Type::Collect;

        // A mouth is a single piece on a fixed track: it gets no drawn length, no bends and no
        // mirroring, and skips the rest of the loop. No brushes can be pending here, as a Clean
        // stage follows a Collect stage in every chain.
        if (kind == Type::Clean) {
            std::vector<const Piece*> mouths;
            for (auto& p : _pieces)
                if (usable(p, kind)) mouths.push_back(&p);
            if (mouths.empty()) throw Engine::DataError(fmt::format("pieces/: no mouth piece for level {}", number));
            const Piece& mouth = *mouths[dice.Below(mouths.size())];
            for (auto& p : mouth.props) {
                Placed placed{p["prefab"],
                              "",
                              Resolve(p.value("at", Json(0)), d).get<double>(),
                              Resolve(p.value("offset", Json(0)), d).get<double>(),
                              Resolve(p.value("height", Json(0)), d).get<double>(),
                              p.contains("rotation") ? Resolve(p["rotation"], d) : Json(),
                              p.contains("overrides") ? Resolve(p["overrides"], d) : Json(),
                              p.contains("childOverrides") ? Resolve(p["childOverrides"], d) : Json()};
                stage.props.push_back(placed);
            }
            stage.props.push_back({"prefabs/props/stage_end.json", "StageEnd", -1.5, 0, 0, Json(), Json(), Json()});
            stages.push_back(std::move(stage));
            continue;
        }

        // How long the track is: shorter stages in the long chains keep the level within a minute.
        double target = 0;
        switch (kind) {
        case Type::Collect:
            target = long_ ? dice.Between(34, 42) : short_ ? dice.Between(52, 62) : dice.Between(42, 54);
            break;
        case Type::Shoot: target = long_ ? dice.Between(28, 36) : dice.Between(32, 44); break;
        default: target = long_ ? dice.Between(34, 40) : short_ ? dice.Between(44, 52) : dice.Between(36, 46); break;
        }
        // Falls from 4 units at the easy end to 1.5 at the hard end.
        const double gap = 4.0 - 2.5 * d;  // between pieces: denser later
        // A shoot stage's first target stands far enough ahead for the gun to work on it.
        double at = kind == Type::Collect ? 3.0 : 9.0;
        // The brushes of the stage before pour into empty strips listed first.
        for (int b = 0; b < pendingBrushes; ++b) {
            // Two strips stand at 3 and 9 units, the first to the left at -1.2 and the second to
            // the right at 1.2; the pieces then begin at 15.
            stage.props.push_back(
                {"prefabs/props/paste_strip_spawn.json", "", at, b % 2 ? 1.2 : -1.2, 0, Json(), Json(), Json()});
            at += 6.0;
        }
        pendingBrushes = 0;
        const Piece* last = nullptr;
        if (kind == Type::FinalShoot) {
            std::vector<const Piece*> ends;
            for (auto& p : _pieces)
                if (usable(p, kind) && p.last) ends.push_back(&p);
            if (ends.empty()) throw Engine::DataError(fmt::format("pieces/: no final tooth run for level {}", number));
            // Chosen before the stage is filled, so that its length can be kept free at the end of
            // the track.
            last = ends[dice.Below(ends.size())];
        }
        const double lastLength = last ? Resolve(last->length, d).get<double>() : 0.0;
        const double tail = 3.0;
        auto lay = [&](const Piece& piece, double start) {
            // One draw for the whole piece: its props flip together and keep their places relative
            // to each other. The track is even about its centre, so the room past a row of saws
            // stays the same.
            const bool mirror = dice.Chance(0.5);
            for (auto& p : piece.props) {
                const double offset = Resolve(p.value("offset", Json(0)), d).get<double>();
                Placed placed{p["prefab"],
                              "",
                              start + Resolve(p.value("at", Json(0)), d).get<double>(),
                              mirror ? -offset : offset,
                              Resolve(p.value("height", Json(0)), d).get<double>(),
                              p.contains("rotation") ? Resolve(p["rotation"], d) : Json(),
                              p.contains("overrides") ? Resolve(p["overrides"], d) : Json(),
                              p.contains("childOverrides") ? Resolve(p["childOverrides"], d) : Json()};
                stage.props.push_back(placed);
            }
        };
        int brushes = 0;
        // Lays random pieces until none fits. With a target of 40, a final run of 12 and the tail
        // of 3, a piece has to end by 25. Each turn moves `at` on by the piece's length and a gap
        // of at least 1.5, so the loop ends.
        for (;;) {
            std::vector<const Piece*> fits;
            for (auto& p : _pieces) {
                // A piece marked `last` is kept for the stage's end, and a stage takes at most two
                // brushes in all.
                if (!usable(p, kind) || p.last || (p.brushes && (!brushesAllowed || brushes + p.brushes > 2))) continue;
                if (at + Resolve(p.length, d).get<double>() <= target - lastLength - tail) fits.push_back(&p);
            }
            if (fits.empty()) break;
            const Piece& piece = *fits[dice.Below(fits.size())];
            lay(piece, at);
            brushes += piece.brushes;
            at += Resolve(piece.length, d).get<double>() + gap;
        }
        if (last) {
            lay(*last, at);
            at += lastLength;
        }
        pendingBrushes = brushes;
        // The gap after the last piece or a long final run can carry `at` past the target, so the
        // track grows to keep the tail behind whatever was laid.
        stage.length = std::max(target, at + tail);
        if (kind == Type::FinalShoot)
            stage.props.push_back({"prefabs/props/finish.json", "Finish", -2, 0, 0, Json(), Json(), Json()});
        else
            stage.props.push_back({"prefabs/props/stage_end.json", "StageEnd", -1.5, 0, 0, Json(), Json(), Json()});

        // The track: straight out of the last stage, S-bends through the middle, straight at its
        // end so the next stage carries on the same way; later levels bend further.
        const int bends = 2 + static_cast<int>(dice.Below(2));
        // Shoot stages bend less: on a bend a tooth just ahead swings in behind the tube.
        const double bend = (kind == Type::Collect ? 1.0 : 0.5) * (1.0 + 2.0 * d);
        const double step = stage.length / (bends + 2);
        double x = 0;
        stage.points.push_back({0, 0, 0});
        stage.points.push_back({0, 0, Round2(step)});
        for (int b = 1; b <= bends; ++b) {
            // Each bend starts from the x before it, so shifts add up: at full difficulty a
            // Collect stage can move 3 units per bend, 9 over three, and the clamp holds it to 5
            // either side.
            x = std::clamp(x + dice.Between(-1, 1) * bend, -5.0, 5.0);
            stage.points.push_back({Round2(x), 0, Round2(step * (b + 1))});
        }
        stage.points.push_back({Round2(x), 0, Round2(stage.length)});
        stages.push_back(std::move(stage));
    }
    // The environments take turns in the order they are listed, a few levels each.
    const std::string environment =
        _environments.empty()
            ? ""
            : _environments[static_cast<size_t>((number - 1) / EnvironmentRun) % _environments.size()];
    return Write(number, environment, stages);
}

// Levels are written one by one as they pass, so when a later one fails and this throws, the files
// already written stay in the folder.
std::vector<std::string> LevelGenerator::Generate(const Options& options, std::ostream& log) const {
    std::error_code made;
    // A folder that already exists is no error here.
    std::filesystem::create_directories(options.out, made);
    if (made) throw Engine::DataError(options.out + ": cannot be made a folder (" + made.message() + ")");
    LevelProver prover(_dataDir);
    std::vector<std::string> written;
    for (int number = options.from; number < options.from + options.count; ++number) {
        const std::string label = fmt::format("levels/level{}.json", number);
        std::string text;
        std::vector<std::string> broken;
        int attempt = 0;
        for (; attempt < Attempts; ++attempt) {
            text = Compose(options.seed, number, attempt, options.until);
            // The proof runs on the very text that is written below, so it also covers the
            // rounding and layout done by Write.
            LevelProver::Proof proof = prover.Prove(nlohmann::json::parse(text), label);
            broken = proof.broken;
            if (broken.empty()) break;
            log << fmt::format("{}: composed again, the last one broke a rule: {}\n", label, broken.front());
        }
        if (!broken.empty())
            throw Engine::DataError(fmt::format("level {} broke a rule in each of {} tries; the last: {}", number,
                                                Attempts, broken.front()));
        const std::filesystem::path file = std::filesystem::path(options.out) / fmt::format("level{}.json", number);
        // Binary mode keeps the line ends as they are on every platform, which the promise of the
        // same bytes for a seed depends on.
        std::ofstream out(file, std::ios::binary);
        out << text;
        // The stream holds its text back, so a full disk may show only at the flush; a file that
        // could not be opened is caught here as well.
        if (!out.flush()) throw Engine::DataError(file.string() + ": cannot be written");
        written.push_back(file.string());
        log << fmt::format("{} (composed {} time{})\n", file.string(), attempt + 1, attempt ? "s" : "") << std::flush;
    }
    return written;
}

}  // namespace Varnik::App
