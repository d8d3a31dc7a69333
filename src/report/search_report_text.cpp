#include "report/search_report_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace quorvil {
namespace {

void AppendNumber(std::string& text, std::int64_t number) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  text.append(digits, end);
}

// "sector S, surface F"
void AppendSurface(std::string& text, SurfaceNumber surface) {
  text += "sector ";
  AppendNumber(text, surface.sector);
  text += ", surface ";
  AppendNumber(text, surface.surface);
}

// "sector S, surface F (move sector)": a surface of the move sector, where the report names it alone.
void AppendMoveSectorSurface(std::string& text, const SearchReport& report, std::int32_t surface) {
  AppendSurface(text, {report.move.sector, surface});
  text += " (move sector)";
}

// "forward, rotation k" or "reversed, rotation k"
void AppendPairing(std::string& text, Pairing pairing) {
  text += pairing.reversed ? "reversed, rotation " : "forward, rotation ";
  AppendNumber(text, pairing.k);
}

// A message or an error's text on the one line it is shown in: a line break reads as a space.
void AppendOnOneLine(std::string& text, std::string_view message) {
  for (const char c : message) text += c == '\r' || c == '\n' ? ' ' : c;
}

// A reason's words, written once: the reason lines, the pairing lines and the nearest line use them.
struct ReasonWords {
  const char* words;  // after "sector S, surface F (move sector) " when it names a surface
  // Refused by one of the move sector's surfaces, which it names; what that surface may not have been
  // before the press when it refuses every pairing.
  bool names_surface = false;
  const char* was_not = nullptr;
  // After a surface check refused first: the words of what the editor's adjoin command then gave.
  const char* then = nullptr;
};

ReasonWords ReasonWordsOf(Refusal refusal) {
  switch (refusal) {
#define QUORVIL_CHECK(...)                                                                       \
  case Refusal::QUORVIL_CHECK_COLUMN(refusal, __VA_ARGS__):                                      \
    return {QUORVIL_CHECK_COLUMN(words, __VA_ARGS__),                                            \
            CheckReceiver::QUORVIL_CHECK_JOIN(k, QUORVIL_CHECK_COLUMN(receiver, __VA_ARGS__)) == \
                CheckReceiver::kSurface,                                                         \
            QUORVIL_CHECK_COLUMN(was_not, __VA_ARGS__)};
#include "report/checks.def"
#undef QUORVIL_CHECK
    case Refusal::kNoAdjoin:
      return {"the checks passed, but the editor made no adjoin", false, nullptr,
              "the editor made no adjoin"};
    case Refusal::kJoined:
      return {"joined", false, nullptr, "joined"};
    case Refusal::kNone:
      break;
  }
  return {"an editor error ended the press"};
}

bool IsSurfaceRefusal(Refusal refusal) { return ReasonWordsOf(refusal).names_surface; }

// The reason lines' words for what refused a pairing first.
void AppendRefusal(std::string& text, Refusal refusal, std::int32_t surface, const SearchReport& report) {
  const ReasonWords words = ReasonWordsOf(refusal);
  if (words.names_surface) {
    AppendMoveSectorSurface(text, report, surface);
    text += ' ';
  }
  text += words.words;
}

// "an editor error after M of N corners": the pairing's farthest distance covers only those M.
void AppendErrorDuring(std::string& text, const TrialRecord& trial, const SearchReport& report) {
  text += "an editor error after ";
  AppendNumber(text, trial.corners_moved);
  text += " of ";
  AppendNumber(text, report.stay_corners);
  text += " corners";
}

// What refused a pairing, in its pairing line's words: the first refusal, then what the editor's adjoin
// command gave.
void AppendWhatRefused(std::string& text, const TrialRecord& trial, const SearchReport& report) {
  if (trial.first == Refusal::kNone) {
    AppendErrorDuring(text, trial, report);
    return;
  }
  AppendRefusal(text, trial.first, trial.surface, report);
  if (!IsSurfaceRefusal(trial.first)) return;
  text += "; then ";
  if (trial.then == Refusal::kNone) {
    AppendErrorDuring(text, trial, report);
  } else {
    const ReasonWords then = ReasonWordsOf(trial.then);
    text += then.then != nullptr ? then.then : then.words;
  }
}

// What a pairing counts as among the reasons: the first refusal, unless the adjoin joined after all.
struct Reason {
  Refusal refusal = Refusal::kNone;
  std::int32_t surface = -1;
  std::int64_t count = 0;
};

Reason ReasonOf(const TrialRecord& trial) {
  if (trial.joined()) return {Refusal::kJoined};
  return {trial.first, IsSurfaceRefusal(trial.first) ? trial.surface : -1};
}

std::vector<Reason> Reasons(const std::vector<TrialRecord>& trials) {
  std::vector<Reason> reasons;
  for (const TrialRecord& trial : trials) {
    const Reason reason = ReasonOf(trial);
    if (reason.refusal == Refusal::kNone) continue;  // the trial an error ended; nothing refused it
    auto found = std::find_if(reasons.begin(), reasons.end(), [&](const Reason& r) {
      return r.refusal == reason.refusal && r.surface == reason.surface;
    });
    if (found == reasons.end()) found = reasons.insert(reasons.end(), reason);
    ++found->count;
  }
  std::sort(reasons.begin(), reasons.end(), [](const Reason& a, const Reason& b) {
    return std::tuple(-a.count, a.refusal, a.surface) < std::tuple(-b.count, b.refusal, b.surface);
  });
  return reasons;
}

const char* OrderText(SearchOrder order) {
  switch (order) {
    case SearchOrder::kUsual:
      return "usual order";
    case SearchOrder::kNearestFirst:
      return "fast search, nearest pairings first";
    case SearchOrder::kNotChosen:
      break;
  }
  return "not begun";
}

const char* AfterErrorText(MoveSurfaceAfterError after) {
  switch (after) {
    case MoveSurfaceAfterError::kPutBack:
      return "The surface to move was put back.";
    case MoveSurfaceAfterError::kLeftJoined:
      return "The editor had made the adjoin: the surfaces stay where they are.";
    case MoveSurfaceAfterError::kNotPutBack:
      return "The surface to move could not be put back: it may be off its saved positions.";
    case MoveSurfaceAfterError::kNothingMoved:
      break;
  }
  return "Nothing had been moved.";
}

// "T of 2n"
void AppendOfPairings(std::string& text, std::int64_t t, const SearchReport& report) {
  AppendNumber(text, t);
  text += " of ";
  AppendNumber(text, report.pairings);
}

// The trial that joined the surfaces: the last one tried, when it did.
const TrialRecord* JoinedTrial(const SearchReport& report) {
  if (report.trials.empty()) return nullptr;
  const TrialRecord& last = report.trials.back();
  return last.joined() ? &last : nullptr;
}

// A message of the press, as shown, on the report's one line.
void AppendMessage(std::string& text, PressMessage message) {
  AppendOnOneLine(text, PressMessageText(message));
}

void AppendEnded(std::string& text, const SearchReport& report) {
  const auto tried = static_cast<std::int64_t>(report.trials.size());
  text += "Ended: ";
  switch (report.ending) {
    case SearchEnding::kSameSector:
      AppendMessage(text, PressMessage::kSameSector);
      text += ": nothing was asked of the editor";
      break;
    case SearchEnding::kPreCheck:
      if (report.pre_check) AppendMessage(text, *report.pre_check);
      text += ", before any pairing";
      break;
    case SearchEnding::kDone:
      text += "DONE, pairing ";
      AppendOfPairings(text, tried, report);
      if (!report.trials.empty()) {
        text += ", ";
        AppendPairing(text, report.trials.back().pairing);
        if (report.trials.back().put_back) {
          text += ",\n  with the surface to move at its saved positions (a surface check had put it back)";
        }
      }
      break;
    case SearchEnding::kNoPairing:
    case SearchEnding::kCancelled:
      AppendMessage(text, report.ending == SearchEnding::kNoPairing ? PressMessage::kNoPairing
                                                                    : PressMessage::kCancelled);
      text += ", after ";
      AppendOfPairings(text, tried, report);
      text += " pairings";
      break;
    case SearchEnding::kClosed:
      text += "the window was closed, after ";
      AppendOfPairings(text, tried, report);
      text += " pairings";
      break;
    case SearchEnding::kEditorError:
      if (tried == 0) {
        text += "an editor error before any pairing: ";
      } else {
        text += "an editor error during pairing ";
        AppendOfPairings(text, tried, report);
        text += ": ";
      }
      AppendOnOneLine(text, report.message);
      text += '\n';
      text += AfterErrorText(report.after_error);
      break;
  }
  text += '\n';
}

void AppendPress(std::string& text, const SearchReport& report) {
  text += "Quorvil search report\n\nSurface to stay: ";
  AppendSurface(text, report.stay);
  text += "\nSurface to move: ";
  AppendSurface(text, report.move);
  text += "\nCorners: ";
  if (report.stay_corners < 0 || report.move_corners < 0) {
    text += "not counted (the press ended before counting them)";
  } else if (report.stay_corners == report.move_corners) {
    AppendNumber(text, report.stay_corners);
    text += " on each surface";
  } else {
    AppendNumber(text, report.stay_corners);
    text += " on the surface to stay, ";
    AppendNumber(text, report.move_corners);
    text += " on the surface to move";
  }
  text += "\nSearch: ";
  text += OrderText(report.order);
  text += "\nChecks ticked: ";
  const std::pair<bool, const char*> checks[] = {
#define QUORVIL_CHECK(...) \
  {report.QUORVIL_CHECK_COLUMN(field, __VA_ARGS__), QUORVIL_CHECK_COLUMN(ticked, __VA_ARGS__)},
#include "report/checks.def"
#undef QUORVIL_CHECK
  };
  bool any = false;
  for (const auto& [ticked, name] : checks) {
    if (!ticked) continue;
    if (any) text += ", ";
    text += name;
    any = true;
  }
  if (!any) text += "none";
  text += '\n';
}

// "corner C (sector S, vertex V)": both sectors may have a vertex V, so the vertex is named with its own.
void AppendCorner(std::string& text, std::int32_t corner, std::int32_t sector, std::int32_t vertex) {
  text += "corner ";
  AppendNumber(text, corner);
  text += " (sector ";
  AppendNumber(text, sector);
  text += ", vertex ";
  AppendNumber(text, vertex);
  text += ')';
}

// Why the search did not come to the nearest pairing, after the `tried` pairings it did try.
void AppendWhyNotTried(std::string& text, const SearchReport& report) {
  const auto tried = static_cast<std::int64_t>(report.trials.size());
  text += "not tried";
  switch (report.ending) {
    case SearchEnding::kDone:
      if (const TrialRecord* joined = JoinedTrial(report); joined != nullptr && joined->put_back) {
        text += ": the editor joined the surfaces where they were, at pairing ";
        AppendNumber(text, tried);
      } else {
        text += ": pairing ";
        AppendNumber(text, tried);
        text += " joined first";
      }
      break;
    case SearchEnding::kCancelled:
    case SearchEnding::kClosed:
      text += ": the search was stopped after pairing ";
      AppendNumber(text, tried);
      break;
    case SearchEnding::kEditorError:
      text += ": an editor error ended the search at pairing ";
      AppendNumber(text, tried);
      break;
    case SearchEnding::kSameSector:
    case SearchEnding::kPreCheck:
    case SearchEnding::kNoPairing:
      break;
  }
}

// What became of the nearest pairing: what refused it, or why it was not tried. A surface check that
// refused it put the surface to move back, so what the editor's adjoin command then gave was the editor's
// answer about the surface where it was, not about this pairing: only a join is told, as it ended the search.
void AppendNearestFate(std::string& text, const SearchReport& report) {
  const NearestPairing& nearest = *report.nearest;
  const auto tried = std::find_if(report.trials.begin(), report.trials.end(),
                                  [&](const TrialRecord& trial) { return trial.pairing == nearest.pairing; });
  if (tried == report.trials.end()) {
    AppendWhyNotTried(text, report);
  } else if (tried->first == Refusal::kNone) {
    AppendErrorDuring(text, *tried, report);
  } else {
    AppendRefusal(text, tried->first, tried->surface, report);
    if (IsSurfaceRefusal(tried->first) && tried->then == Refusal::kJoined) text += "; then joined";
  }
}

// Two lines: the pairing and what became of it, then its farthest corner; or, where it moves nothing,
// that the surfaces already meet, and then what became of it.
void AppendNearest(std::string& text, const SearchReport& report) {
  const NearestPairing& nearest = *report.nearest;
  text += "\nNearest pairing: ";
  AppendPairing(text, nearest.pairing);
  text += ": ";
  if (nearest.meets) {
    text += "the two surfaces already meet, corner to corner\n  ";
    AppendNearestFate(text, report);
  } else {
    AppendNearestFate(text, report);
    text += "\n  farthest corner ";
    text += ThreeFigures(nearest.farthest);
    text += ": move ";
    AppendCorner(text, nearest.move_corner, report.move.sector, nearest.move_vertex);
    text += " to stay ";
    AppendCorner(text, nearest.stay_corner, report.stay.sector, nearest.stay_vertex);
  }
  text += '\n';
}

// Where the search ended without a join, after two or more refused pairings that one surface of the
// move sector refused first, every one: the line that says so. A surface that was not flat (or convex)
// before the press refuses them all; one refusal alone, or a search that joined, says nothing of it.
void AppendOneSurfaceRefusedAll(std::string& text, const SearchReport& report) {
  const bool joined = report.ending == SearchEnding::kDone || JoinedTrial(report) != nullptr ||
                      (report.ending == SearchEnding::kEditorError &&
                       report.after_error == MoveSurfaceAfterError::kLeftJoined);
  if (joined) return;
  std::int32_t surface = -1;
  std::int64_t refused = 0;
  std::vector<Refusal> refused_as;  // each check it refused as, once
  for (const TrialRecord& trial : report.trials) {
    if (trial.first == Refusal::kNone) continue;  // an error ended it before anything refused it
    if (!IsSurfaceRefusal(trial.first) || (refused > 0 && trial.surface != surface)) return;
    surface = trial.surface;
    ++refused;
    if (std::find(refused_as.begin(), refused_as.end(), trial.first) == refused_as.end()) {
      refused_as.push_back(trial.first);
    }
  }
  if (refused < 2) return;
  std::sort(refused_as.begin(), refused_as.end());  // in the order of the checks
  std::string named;
  AppendMoveSectorSurface(named, report, surface);
  named.front() = 'S';
  text += '\n';
  text += named;
  text += " refused all ";
  AppendNumber(text, refused);
  text +=
      report.ending == SearchEnding::kEditorError ? " pairings tried before the error" : " pairings tried";
  text += ": look at it first; it may not have been ";
  for (std::size_t r = 0; r < refused_as.size(); ++r) {
    if (r > 0) text += " or ";
    text += ReasonWordsOf(refused_as[r]).was_not;
  }
  text += " before the press.\n";
}

// "x, y, z", each the shortest decimal that reads back as the same double.
void AppendCoordinates(std::string& text, const Position& at) {
  const double coordinates[] = {at.x, at.y, at.z};
  for (std::size_t c = 0; c < 3; ++c) {
    if (c > 0) text += ", ";
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, coordinates[c]).ptr;
    text.append(digits, end);
  }
}

// The refusing surface's corners as read on request: which vertices they are, which of them the nearest
// pairing moves and where to, and where each is now; or what the editor answered instead.
void AppendRefusingCorners(std::string& text, const SearchReport& report) {
  const RefusingCorners& corners = *report.refusing_corners;
  const SurfaceNumber surface{report.move.sector, corners.surface};
  text += '\n';
  if (!corners.error.empty()) {
    text += "The editor could not give the corners of ";
    AppendSurface(text, surface);
    text += ": ";
    AppendOnOneLine(text, corners.error);
    text += '\n';
    return;
  }
  std::string named;
  AppendMoveSectorSurface(named, report, corners.surface);
  named.front() = 'S';
  text += named;
  if (corners.level_changed) text += ", as the level is now";
  text += ": corners vertex ";
  for (std::size_t c = 0; c < corners.vertices.size(); ++c) {
    if (c > 0) text += ", ";
    AppendNumber(text, corners.vertices[c]);
  }
  text += '.';
  const bool moves = !corners.level_changed && report.nearest &&
                     report.nearest->targets.size() == report.move_vertices.size();
  if (moves) {
    std::vector<std::pair<std::int32_t, Position>> moved;
    std::vector<std::int32_t> staying;
    for (const std::int32_t vertex : corners.vertices) {
      const auto found = std::find(report.move_vertices.begin(), report.move_vertices.end(), vertex);
      if (found == report.move_vertices.end()) {
        staying.push_back(vertex);
      } else {
        moved.emplace_back(
            vertex, report.nearest->targets[static_cast<std::size_t>(found - report.move_vertices.begin())]);
      }
    }
    text += " The nearest pairing moves ";
    if (moved.empty()) text += "none of them";
    for (std::size_t m = 0; m < moved.size(); ++m) {
      if (m > 0) text += m + 1 == moved.size() ? " and " : ", ";
      text += "vertex ";
      AppendNumber(text, moved[m].first);
      text += " (to ";
      AppendCoordinates(text, moved[m].second);
      text += ')';
    }
    if (!staying.empty() && !moved.empty()) {
      text += staying.size() == 1 ? "; vertex " : "; vertices ";
      for (std::size_t v = 0; v < staying.size(); ++v) {
        if (v > 0) text += ", ";
        AppendNumber(text, staying[v]);
      }
      text += staying.size() == 1 ? " does not move with it" : " do not move with it";
    }
    text += '.';
  }
  text += "\nWhere they are now: ";
  for (std::size_t c = 0; c < corners.vertices.size() && c < corners.positions.size(); ++c) {
    if (c > 0) text += ", ";
    text += "vertex ";
    AppendNumber(text, corners.vertices[c]);
    text += " (";
    AppendCoordinates(text, corners.positions[c]);
    text += ')';
  }
  text += '\n';
}

void AppendTrials(std::string& text, const SearchReport& report) {
  text += "\nReasons (each pairing counted once: as joined, or by the first check that refused it):\n";
  for (const Reason& reason : Reasons(report.trials)) {
    AppendNumber(text, reason.count);
    text += ' ';
    AppendRefusal(text, reason.refusal, reason.surface, report);
    text += '\n';
  }
  AppendOneSurfaceRefusedAll(text, report);
  text += "\nPairings tried, in the order tried (the farthest a corner went), and what refused each:\n";
  const std::size_t listed = std::min(report.trials.size(), kListedPairings);
  for (std::size_t t = 0; t < listed; ++t) {
    const TrialRecord& trial = report.trials[t];
    AppendNumber(text, static_cast<std::int64_t>(t) + 1);
    text += ": ";
    AppendPairing(text, trial.pairing);
    text += " (";
    text += ThreeFigures(trial.farthest);
    text += "): ";
    AppendWhatRefused(text, trial, report);
    text += '\n';
  }
  if (report.trials.size() > listed) {
    AppendNumber(text, static_cast<std::int64_t>(report.trials.size() - listed));
    text += " more pairings were tried and are not listed\n";
  }
}

void AppendJoinedCorners(std::string& text, const SearchReport& report, const TrialRecord& joined) {
  text += "\nAfter the join, where each corner of the surface to move is now:\n";
  if (joined.put_back) {
    text += "No corner of the surface to move was moved: the editor joined it where it was.\n";
    return;
  }
  for (std::size_t j = 0; j < report.joined_corners.size(); ++j) {
    const CornerMove& corner = report.joined_corners[j];
    text += "move ";
    AppendCorner(text, static_cast<std::int32_t>(j), report.move.sector, corner.move_vertex);
    text += " to stay ";
    AppendCorner(text, corner.stay_corner, report.stay.sector, corner.stay_vertex);
    text += ": ";
    text += ThreeFigures(corner.distance);
    text += '\n';
  }
}

// The characters of UTF-8 `text` (the editor's error text may be any language's), not its bytes.
std::size_t Characters(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(
      text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Where the first `characters` characters of UTF-8 `text` end, in bytes.
std::size_t BytesOf(std::string_view text, std::size_t characters) {
  std::size_t at = 0;
  for (std::size_t counted = 0; at < text.size(); ++at) {
    if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && counted++ == characters) break;
  }
  return at;
}

// Appends one line of the report, run on where it is longer than kLongestLine: broken at the last space
// that lets a part fit, each part after the first on a line of its own, indented two spaces; a word
// longer than a line is broken where it reaches the limit.
void AppendRunOn(std::string& text, std::string_view line) {
  constexpr std::size_t kRunOn = 2;
  std::size_t room = kLongestLine;
  // Where the words begin: no break within the line's own indentation.
  std::size_t from = std::min(line.find_first_not_of(' '), line.size());
  while (Characters(line) > room) {
    const std::size_t limit = BytesOf(line, room);  // the first character that does not fit
    std::size_t cut = line.rfind(' ', limit);
    if (cut == std::string_view::npos || cut <= from) cut = limit;
    std::string_view part = line.substr(0, cut);
    part = part.substr(0, part.find_last_not_of(' ') + 1);
    line.remove_prefix(cut);
    line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
    text += part;
    if (line.empty()) return;
    text += '\n';
    text.append(kRunOn, ' ');
    room = kLongestLine - kRunOn;
    from = 0;
  }
  text += line;
}

}  // namespace

std::optional<std::int32_t> RefusingSurface(const SearchReport& report) {
  if (report.move_vertices.empty()) return std::nullopt;
  if (report.nearest) {
    const auto tried =
        std::find_if(report.trials.begin(), report.trials.end(),
                     [&](const TrialRecord& trial) { return trial.pairing == report.nearest->pairing; });
    if (tried != report.trials.end() && IsSurfaceRefusal(tried->first)) return tried->surface;
  }
  for (const Reason& reason : Reasons(report.trials)) {
    if (IsSurfaceRefusal(reason.refusal)) return reason.surface;
  }
  // A pairing a surface refused and the editor then joined counts as joined among the reasons; its
  // pairing line still names the surface.
  for (const TrialRecord& trial : report.trials) {
    if (IsSurfaceRefusal(trial.first)) return trial.surface;
  }
  return std::nullopt;
}

std::string ThreeFigures(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0.0) return "0.000";
  // Rounded to three figures first, so that 999.6 is "1000" and its exponent that of the rounded value.
  char rounded[32];
  std::snprintf(rounded, sizeof rounded, "%.2e", value);
  const int exponent = std::atoi(std::strchr(rounded, 'e') + 1);
  if (exponent < -4 || exponent >= 9) return rounded;
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", std::max(0, 2 - exponent), std::strtod(rounded, nullptr));
  return text;
}

std::string SearchReportText(const SearchReport& report) {
  std::string text;
  // About a line for each listed pairing and each joined corner, so the text is built without regrowing.
  text.reserve(1024 + 112 * std::min(report.trials.size(), kListedPairings) +
               72 * report.joined_corners.size());
  AppendPress(text, report);
  if (!report.journal_not_written.empty()) {
    text += "Journal: not written (";
    AppendOnOneLine(text, report.journal_not_written);
    text += "); a stop Quorvil did not see could not have been put back at its next start\n";
  }
  AppendEnded(text, report);
  if (report.nearest && !report.trials.empty()) AppendNearest(text, report);
  if (report.refusing_corners) AppendRefusingCorners(text, report);
  if (!report.trials.empty()) AppendTrials(text, report);
  if (const TrialRecord* joined = JoinedTrial(report)) AppendJoinedCorners(text, report, *joined);
  // The lines as written, then each one run on where it is too long.
  std::string lines;
  lines.reserve(text.size() + text.size() / 16);
  for (std::size_t begin = 0; begin < text.size();) {
    const std::size_t end = std::min(text.find('\n', begin), text.size());
    AppendRunOn(lines, std::string_view(text).substr(begin, end - begin));
    lines += '\n';
    begin = end + 1;
  }
  return lines;
}

}  // namespace quorvil
