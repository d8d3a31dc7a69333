/*
 * Renders logged lookups and invokes as the text lines that the log file and the tests read:
 * argument lists, call and lookup texts, by-reference outputs, and the create, release and
 * window-error lines, each of the first ones ending with a live reference count. CallLog's Calls
 * reduces its entries to the texts of invokes.
 */
#include "standin/model/call_log.h"

#include "host/number_text.h"
#include "host/variant.h"

namespace quorvil::standin {

using host::Arg;
using host::InvokeKind;
using host::Variant;
using host::VarType;

namespace {

// By-reference arguments show their current value after &, e.g. &4 or &1.5; strings are quoted,
// booleans are spelled True and False, and other types fall back to Describe.
std::string ArgText(const Arg& arg) {
  if (arg.is_int_ref()) return "&" + std::to_string(arg.int_ref());
  if (arg.is_double_ref()) return "&" + host::ShortestText(arg.double_ref());
  const Variant& v = arg.value();
  switch (v.type()) {
    case VarType::kI2:
      return std::to_string(v.as_i2());
    case VarType::kI4:
      return std::to_string(v.as_i4());
    case VarType::kR4:
      return host::ShortestText(v.as_r4());
    case VarType::kR8:
      return host::ShortestText(v.as_r8());
    case VarType::kBool:
      return v.as_bool() ? "True" : "False";
    case VarType::kString:
      return "\"" + v.as_string() + "\"";
    default:
      return v.Describe();
  }
}

std::string RefsText(int refs) { return " refs=" + std::to_string(refs); }

}  // namespace

std::string CallText(std::string_view receiver, std::string_view name, InvokeKind kind,
                     std::span<const Arg> args) {
  std::string list;
  // Arguments are joined with a comma and a space; no arguments give an empty list.
  for (const Arg& a : args) list += (list.empty() ? "" : ", ") + ArgText(a);
  const std::string call = std::string(receiver) + "." + std::string(name);
  // A property put is written as an assignment, e.g. app.MapMode=1; every other kind is written
  // with parentheses.
  if (kind == InvokeKind::kPropertyPut) return call + "=" + list;
  return call + "(" + list + ")";
}

std::string LookupText(std::string_view receiver, std::string_view name) {
  return std::string(receiver) + ".GetIDsOfNames(\"" + std::string(name) + "\")";
}

std::string OutputsText(std::span<const Arg> args) {
  std::string text;
  for (const Arg& a : args) {
    if (a.by_ref()) text += (text.empty() ? "" : ", ") + ArgText(a);
  }
  return text;
}

std::string LogLine(const LoggedCall& call, std::string_view outputs, int refs) {
  std::string line = call.lookup ? "lookup " : "call ";
  line += call.text + " -> " + call.answer;
  // Outputs are appended only to calls, never to lookups, and only when some argument was passed
  // by reference.
  if (!call.lookup && !outputs.empty()) line += " out(" + std::string(outputs) + ")";
  return line + RefsText(refs);
}

std::string CreateLine(int refs) { return "create app" + RefsText(refs); }

std::string ReleaseLine(std::string_view receiver, int refs) {
  return "release " + std::string(receiver) + RefsText(refs);
}

std::string WindowErrorLine(std::string_view text) { return "window error: " + std::string(text); }

std::vector<std::string> CallLog::Calls() const {
  std::vector<std::string> out;
  for (const LoggedCall& c : entries_) {
    if (!c.lookup) out.push_back(c.text);
  }
  return out;
}

}  // namespace quorvil::standin
