#include "report/search_report_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <tuple>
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

// "forward, rotation k" or "reversed, rotation k"
void AppendPairing(std::string& text, Pairing pairing) {
  text += pairing.reversed ? "reversed, rotation " : "forward, rotation ";
  AppendNumber(text, pairing.k);
}

// A message or an error's text on the one line it is shown in: a line break reads as a space.
void AppendOnOneLine(std::string& text, std::string_view message) {
  for (const char c : message) text += c == '\r' || c == '\n' ? ' ' : c;
}

// The reason lines' words for what refused a pairing first.
void AppendRefusal(std::string& text, Refusal refusal, std::int32_t surface) {
  switch (refusal) {
    case Refusal::kSectorNotConvex:
      text += "the move sector is not convex";
      break;
    case Refusal::kSurfaceNotConvex:
    case Refusal::kSurfaceNotPlanar:
      text += "surface ";
      AppendNumber(text, surface);
      text += refusal == Refusal::kSurfaceNotConvex ? " of the move sector is not convex"
                                                    : " of the move sector is not planar";
      break;
    case Refusal::kNoAdjoin:
      text += "the checks passed, but the editor made no adjoin";
      break;
    case Refusal::kJoined:
      text += "joined";
      break;
    case Refusal::kNone:
      text += "an editor error ended the press";
      break;
  }
}

bool IsSurfaceRefusal(Refusal refusal) {
  return refusal == Refusal::kSurfaceNotConvex || refusal == Refusal::kSurfaceNotPlanar;
}

// What a pairing counts as among the reasons: the first refusal, unless the adjoin joined after all.
struct Reason {
  Refusal refusal = Refusal::kNone;
  std::int32_t surface = -1;
  std::int64_t count = 0;
};

Reason ReasonOf(const TrialRecord& trial) {
  if (trial.first == Refusal::kJoined || trial.then == Refusal::kJoined) return {Refusal::kJoined};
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

void AppendEnded(std::string& text, const SearchReport& report) {
  const auto tried = static_cast<std::int64_t>(report.trials.size());
  text += "Ended: ";
  switch (report.ending) {
    case SearchEnding::kSameSector:
      text += "CANNOT ADJOIN SURFACES IN THE SAME SECTOR: nothing was asked of the editor";
      break;
    case SearchEnding::kPreCheck:
      AppendOnOneLine(text, report.message);
      text += ", before any pairing";
      break;
    case SearchEnding::kDone:
      text += "DONE, pairing ";
      AppendOfPairings(text, tried, report);
      if (!report.trials.empty()) {
        text += ", ";
        AppendPairing(text, report.trials.back().pairing);
      }
      break;
    case SearchEnding::kNoPairing:
    case SearchEnding::kCancelled:
    case SearchEnding::kClosed:
      text += report.ending == SearchEnding::kNoPairing   ? "CANNOT MAKE A VALID ADJOIN, after "
              : report.ending == SearchEnding::kCancelled ? "ADJOIN CANCELLED, after "
                                                          : "the window was closed, after ";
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
    text += "not counted";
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
  const std::pair<bool, const char*> checks[] = {{report.convex_sector, "convex sector"},
                                                 {report.convex_surfaces, "convex surfaces"},
                                                 {report.planar_surfaces, "planar surfaces"}};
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

void AppendTrials(std::string& text, const SearchReport& report) {
  text += "\nReasons (each pairing counted once, by the first thing that refused it):\n";
  for (const Reason& reason : Reasons(report.trials)) {
    AppendNumber(text, reason.count);
    text += ' ';
    AppendRefusal(text, reason.refusal, reason.surface);
    text += '\n';
  }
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
    AppendRefusal(text, trial.first, trial.surface);
    if (IsSurfaceRefusal(trial.first)) {
      text += "; then ";
      if (trial.then == Refusal::kNoAdjoin) {
        text += "the editor made no adjoin";
      } else {
        AppendRefusal(text, trial.then, -1);
      }
    }
    text += '\n';
  }
  if (report.trials.size() > listed) {
    AppendNumber(text, static_cast<std::int64_t>(report.trials.size() - listed));
    text += " more pairings were tried and are not listed\n";
  }
}

void AppendJoinedCorners(std::string& text, const SearchReport& report) {
  text += "\nAfter the join, where each corner of the surface to move went:\n";
  for (std::size_t j = 0; j < report.joined_corners.size(); ++j) {
    text += "move corner ";
    AppendNumber(text, static_cast<std::int64_t>(j));
    text += " to stay corner ";
    AppendNumber(text, report.joined_corners[j].stay_corner);
    text += ": ";
    text += ThreeFigures(report.joined_corners[j].distance);
    text += '\n';
  }
}

}  // namespace

std::string ThreeFigures(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0.0) return "0";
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
  text.reserve(1024 + 96 * std::min(report.trials.size(), kListedPairings) +
               48 * report.joined_corners.size());
  AppendPress(text, report);
  AppendEnded(text, report);
  if (!report.trials.empty()) AppendTrials(text, report);
  if (!report.joined_corners.empty()) AppendJoinedCorners(text, report);
  return text;
}

}  // namespace quorvil
