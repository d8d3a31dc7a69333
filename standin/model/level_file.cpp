/*
 * Reads a JSON level file into a LevelModel and refuses any mistake with a LevelFileError naming
 * the file, a JSON Pointer to the offending place, and the problem. Parsing runs with
 * DuplicateMemberCheck as its callback, which follows the path through the document so that a
 * repeated member can be placed. Reader then checks each value's shape and type strictly and
 * refuses unknown members. Adjoins are collected while the sectors are read, then resolved and
 * checked for being mutual once every sector exists. The current surface and the multiselection
 * are read last, against the complete level.
 */
#include "standin/model/level_file.h"

#include <fstream>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <utility>

namespace quorvil::standin {

using nlohmann::json;

// The message joins the three parts as "file: place: problem", and each part is kept as well.
LevelFileError::LevelFileError(std::string file, std::string place, std::string problem)
    : std::runtime_error(file + ": " + place + ": " + problem),
      file_(std::move(file)),
      place_(std::move(place)),
      problem_(std::move(problem)) {}

namespace {

// JSON Pointer escaping: '~' becomes ~0 and '/' becomes ~1, so a key a/b is written a~1b and never
// reads as two steps.
std::string EscapeToken(std::string_view token) {
  std::string out;
  for (char c : token) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

std::string At(const std::string& parent, std::string_view key) { return parent + "/" + EscapeToken(key); }
std::string At(const std::string& parent, std::size_t index) { return parent + "/" + std::to_string(index); }
// The document itself has the empty pointer, shown as (root).
std::string Shown(const std::string& place) { return place.empty() ? "(root)" : place; }

// A value as the file wrote it, cut short so that a message stays one line.
std::string Quoted(const json& v) {
  // Invalid UTF-8 is replaced rather than thrown on. Anything over 60 characters keeps 57 of them
  // plus "...", exactly 60.
  std::string text = v.dump(-1, ' ', false, json::error_handler_t::replace);
  if (text.size() > 60) text = text.substr(0, 57) + "...";
  return text;
}

std::string PairText(SurfaceId s) { return "[" + std::to_string(s.sc) + ", " + std::to_string(s.sf) + "]"; }

// nlohmann keeps the last of repeated members silently; a level file with two "vertices" in one sector
// is a mistake, so the parse follows where it is and refuses a repeated member.
class DuplicateMemberCheck {
 public:
  explicit DuplicateMemberCheck(const std::string& file) : file_(file) {}

  // Returns true to keep every parsed value; it only follows the path and throws on a repeated
  // key.
  bool operator()(int /*depth*/, json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
      case json::parse_event_t::array_start:
        // Counting before the push gives the new container its index in an enclosing array.
        CountElement();
        frames_.push_back(Frame{event == json::parse_event_t::object_start, {}, {}, 0});
        break;
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        if (!frames_.empty()) frames_.pop_back();
        break;
      case json::parse_event_t::key: {
        // Each open object keeps the keys seen so far; a failed insert means this key already
        // appeared in the same object.
        Frame& frame = frames_.back();
        frame.token = parsed.get<std::string>();
        if (!frame.keys.insert(frame.token).second) {
          throw LevelFileError(file_, Shown(ObjectPointer()),
                               "the member \"" + frame.token + "\" appears twice");
        }
        break;
      }
      case json::parse_event_t::value:
        CountElement();
        break;
    }
    return true;
  }

 private:
  struct Frame {
    bool is_object;
    std::set<std::string> keys;
    std::string token;      // the member being read (objects)
    std::size_t count = 0;  // elements begun so far (arrays)
  };

  void CountElement() {
    // Only array frames are numbered: the element about to begin gets the next index, from 0.
    if (!frames_.empty() && !frames_.back().is_object) {
      frames_.back().token = std::to_string(frames_.back().count++);
    }
  }

  // The pointer of the innermost open object: the tokens of the frames that enclose it.
  std::string ObjectPointer() const {
    std::string out;
    // The last frame is the object holding the repeated key, so its own token is left out. Object
    // tokens are escaped, while array indices are plain numbers already.
    for (std::size_t i = 0; i + 1 < frames_.size(); ++i) {
      out += "/" + (frames_[i].is_object ? EscapeToken(frames_[i].token) : frames_[i].token);
    }
    return out;
  }

  // A reference, so the string must outlive the parse, as ParseLevel's local does.
  const std::string& file_;
  std::vector<Frame> frames_;
};

class Reader {
 public:
  explicit Reader(std::string file) : file_(std::move(file)) {}

  [[noreturn]] void Fail(const std::string& place, const std::string& problem) const {
    throw LevelFileError(file_, Shown(place), problem);
  }

  // Checks only that each member present is allowed; Member enforces the required ones. The
  // message lists the allowed names in the order given.
  void Object(const json& v, const std::string& at, std::initializer_list<const char*> allowed) const {
    if (!v.is_object()) Fail(at, "must be an object, not " + std::string(v.type_name()));
    for (const auto& [key, value] : v.items()) {
      bool known = false;
      std::string list;
      for (const char* name : allowed) {
        known = known || key == name;
        list += (list.empty() ? "" : ", ") + std::string(name);
      }
      if (!known) Fail(At(at, key), "unknown member (the members here are " + list + ")");
    }
  }

  // With `required`, a missing key throws, so callers dereference the result at once; an optional
  // missing key answers null.
  const json* Member(const json& object, const std::string& at, const char* key, bool required) const {
    auto it = object.find(key);
    if (it == object.end()) {
      if (required) Fail(At(at, key), "is required but missing");
      return nullptr;
    }
    return &*it;
  }

  const json& Array(const json& v, const std::string& at) const {
    if (!v.is_array()) Fail(at, "must be an array, not " + std::string(v.type_name()));
    return v;
  }

  std::int32_t Int(const json& v, const std::string& at) const {
    if (!v.is_number()) Fail(at, "must be a whole number, not " + std::string(v.type_name()));
    // A value such as 1.0 is a number but not an integer, and it is refused with its text.
    if (!v.is_number_integer()) Fail(at, "must be a whole number, not " + Quoted(v));
    // Unsigned values are range-checked as uint64 so that one beyond int64 cannot wrap on a signed
    // read; 3000000000 fails as outside a 32-bit integer.
    if (v.is_number_unsigned()) {
      if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
        Fail(at, Quoted(v) + " is outside the range of a 32-bit integer");
      }
      return static_cast<std::int32_t>(v.get<std::uint64_t>());
    }
    const auto i = v.get<std::int64_t>();
    if (i < std::numeric_limits<std::int32_t>::min() || i > std::numeric_limits<std::int32_t>::max()) {
      Fail(at, Quoted(v) + " is outside the range of a 32-bit integer");
    }
    return static_cast<std::int32_t>(i);
  }

  double Number(const json& v, const std::string& at) const {
    if (!v.is_number()) Fail(at, "must be a number, not " + std::string(v.type_name()));
    return v.get<double>();
  }

  // A [sector, surface] pair naming a surface of `level`.
  SurfaceId Surface(const json& v, const std::string& at, const LevelModel& level) const {
    if (!v.is_array() || v.size() != 2) Fail(at, "must be a pair [sector, surface], not " + Quoted(v));
    const SurfaceId s{Int(v[0], At(at, 0)), Int(v[1], At(at, 1))};
    // The sector is checked first so the message points at the right half: [3, 0] in a two-sector
    // level fails at its /0 with "sector 3 does not exist".
    if (!level.HasSector(s.sc)) {
      Fail(At(at, 0), "sector " + std::to_string(s.sc) + " does not exist (the level has " +
                          std::to_string(level.sectors.size()) + " sectors)");
    }
    if (!level.HasSurface(s)) {
      Fail(At(at, 1), "surface " + std::to_string(s.sf) + " does not exist in sector " +
                          std::to_string(s.sc) + " (it has " +
                          std::to_string(level.sectors[s.sc].surfaces.size()) + " surfaces)");
    }
    return s;
  }

  Vec3 Vertex(const json& v, const std::string& at) const {
    if (!v.is_array() || v.size() != 3) Fail(at, "must be a point [x, y, z], not " + Quoted(v));
    return Vec3{Number(v[0], At(at, 0)), Number(v[1], At(at, 1)), Number(v[2], At(at, 2))};
  }

 private:
  std::string file_;
};

// An adjoin seen while reading: the surface that has it, its unresolved value inside the parsed
// document (which outlives this list), and its pointer.
struct PendingAdjoin {
  SurfaceId from;
  const json* target;
  std::string at;
};

SurfaceModel ReadSurface(const Reader& r, const json& v, const std::string& at, std::size_t vertex_count) {
  r.Object(v, at, {"vertices", "adjoin"});
  SurfaceModel surface;
  const std::string list_at = At(at, "vertices");
  const json& list = r.Array(*r.Member(v, at, "vertices", true), list_at);
  // An empty vertex list is accepted and yields a surface without vertices.
  for (std::size_t p = 0; p < list.size(); ++p) {
    const std::int32_t index = r.Int(list[p], At(list_at, p));
    if (index < 0 || static_cast<std::size_t>(index) >= vertex_count) {
      r.Fail(At(list_at, p), "vertex " + std::to_string(index) + " does not exist (the sector has " +
                                 std::to_string(vertex_count) + " vertices)");
    }
    // Each index is compared with those before it, so [0, 1, 0] fails at its third entry, naming
    // the first.
    for (std::size_t q = 0; q < p; ++q) {
      if (surface.vertices[q] == index) {
        r.Fail(At(list_at, p), "vertex " + std::to_string(index) +
                                   " appears twice in this surface (also at " + At(list_at, q) + ")");
      }
    }
    surface.vertices.push_back(index);
  }
  return surface;
}

void ReadAdjoins(const Reader& r, LevelModel& level, const std::vector<PendingAdjoin>& pending) {
  // First pass: every adjoin is resolved and stored, so the mutual check below sees all of them
  // whatever the sector order.
  for (const PendingAdjoin& a : pending) {
    const SurfaceId to = r.Surface(*a.target, a.at, level);
    if (to.sc == a.from.sc) r.Fail(a.at, "a surface cannot be adjoined to a surface of its own sector");
    SurfaceModel& s = level.surface(a.from);
    s.adjoin_sc = to.sc;
    s.adjoin_sf = to.sf;
  }
  // Second pass: [0,1] adjoined to [1,2] needs [1,2] adjoined to [0,1]. Two surfaces claiming one
  // target cannot both pass, and a negative adjoin sector is reported as none.
  for (const PendingAdjoin& a : pending) {
    const SurfaceModel& s = level.surface(a.from);
    const SurfaceId to{s.adjoin_sc, s.adjoin_sf};
    const SurfaceModel& back = level.surface(to);
    if (back.adjoin_sc != a.from.sc || back.adjoin_sf != a.from.sf) {
      r.Fail(a.at, "surface " + PairText(to) + " is not adjoined back to " + PairText(a.from) +
                       (back.adjoin_sc < 0
                            ? " (it has no adjoin)"
                            : " (it is adjoined to " + PairText({back.adjoin_sc, back.adjoin_sf}) + ")"));
    }
  }
}

}  // namespace

LevelModel ParseLevel(std::string_view json_text, std::string_view source_name) {
  const std::string file(source_name);
  const Reader r(file);
  json doc;
  try {
    // LevelFileError thrown by the callback is no json::exception, so it passes these handlers
    // untouched.
    doc = json::parse(json_text.begin(), json_text.end(), DuplicateMemberCheck(file));
  } catch (const json::parse_error& e) {
    // Syntax errors are placed by byte offset, as no pointer exists yet.
    throw LevelFileError(file, "byte " + std::to_string(e.byte), std::string("not valid JSON: ") + e.what());
  } catch (const json::exception& e) {  // a number beyond a double's range, for one
    throw LevelFileError(file, "(root)", std::string("not valid JSON: ") + e.what());
  }

  r.Object(doc, "", {"name", "version", "sectors", "current", "multiselected"});
  LevelModel level;
  const json& name = *r.Member(doc, "", "name", true);
  if (!name.is_string()) r.Fail("/name", "must be a string, not " + std::string(name.type_name()));
  level.name = name.get<std::string>();
  // Without a version member the level keeps LevelModel's default answer.
  if (const json* version = r.Member(doc, "", "version", false)) {
    level.version = host::Variant::R8(r.Number(*version, "/version"));
  }

  const json& sectors = r.Array(*r.Member(doc, "", "sectors", true), "/sectors");
  std::vector<PendingAdjoin> adjoins;
  for (std::size_t sc = 0; sc < sectors.size(); ++sc) {
    const std::string at = At("/sectors", sc);
    r.Object(sectors[sc], at, {"vertices", "surfaces"});
    SectorModel sector;
    const std::string vertices_at = At(at, "vertices");
    const json& vertices = r.Array(*r.Member(sectors[sc], at, "vertices", true), vertices_at);
    for (std::size_t v = 0; v < vertices.size(); ++v)
      sector.vertices.push_back(r.Vertex(vertices[v], At(vertices_at, v)));
    const std::string surfaces_at = At(at, "surfaces");
    const json& surfaces = r.Array(*r.Member(sectors[sc], at, "surfaces", true), surfaces_at);
    for (std::size_t sf = 0; sf < surfaces.size(); ++sf) {
      const std::string surface_at = At(surfaces_at, sf);
      sector.surfaces.push_back(ReadSurface(r, surfaces[sf], surface_at, sector.vertices.size()));
      // Only recorded here, since its target may lie in a sector not yet read.
      if (const json* adjoin = r.Member(surfaces[sf], surface_at, "adjoin", false)) {
        adjoins.push_back({{static_cast<std::int32_t>(sc), static_cast<std::int32_t>(sf)},
                           adjoin,
                           At(surface_at, "adjoin")});
      }
    }
    level.sectors.push_back(std::move(sector));
  }
  ReadAdjoins(r, level, adjoins);

  // Read after all sectors so that it can name any surface.
  level.current = r.Surface(*r.Member(doc, "", "current", true), "/current", level);
  if (const json* selected = r.Member(doc, "", "multiselected", false)) {
    r.Array(*selected, "/multiselected");
    // Only the surface multiselection is filled from the file; the other kinds stay empty.
    std::vector<SurfaceId>& list = level.multiselection[kSurfaceMultiselection];
    for (std::size_t i = 0; i < selected->size(); ++i) {
      const std::string at = At("/multiselected", i);
      const SurfaceId s = r.Surface((*selected)[i], at, level);
      // A surface listed twice is refused, naming where it first appeared.
      for (std::size_t j = 0; j < list.size(); ++j) {
        if (list[j] == s) r.Fail(at, PairText(s) + " is already selected at " + At("/multiselected", j));
      }
      list.push_back(s);
    }
  }
  return level;
}

LevelModel LoadLevelFile(const std::string& path) {
  // Binary mode hands the parser the bytes as stored, so byte offsets in syntax errors match the
  // file.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw LevelFileError(path, "(file)", "cannot be opened");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw LevelFileError(path, "(file)", "cannot be read");
  return ParseLevel(text.str(), path);
}

}  // namespace quorvil::standin
