#include "standin/model/operations.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "host/variant.h"
#include "standin/model/faults.h"
#include "standin/model/operation_behaviour.h"

namespace quorvil::standin {

using host::Arg;
using host::DispId;
using host::Fault;
using host::InvokeKind;
using host::VarType;

namespace {

const std::vector<StandinOperation>& Operations() {
  using enum Accept;
  using enum Rule;
  static const std::vector<StandinOperation> table = {
// A row's "(kRefI4, kRefR8)" becomes "{kRefI4, kRefR8}", a list of Rules.
#define STANDIN_RULES(...) \
  { __VA_ARGS__ }
#define STANDIN_OP(receiver, id, name, accepts, args, put_args)                                \
  {ObjectKind::k##receiver, id, #name, behaviour::receiver##name, accepts, STANDIN_RULES args, \
   STANDIN_RULES put_args},
#include "standin/model/operations.def"
#undef STANDIN_RULES
  };
  return table;
}

std::string KindText(InvokeKind kind) {
  struct Named {
    InvokeKind kind;
    const char* text;
  };
  static constexpr Named kKinds[] = {
      {InvokeKind::kMethod, "a method"},
      {InvokeKind::kPropertyGet, "a property get"},
      {InvokeKind::kMethodOrGet, "a method or property get"},
      {InvokeKind::kPropertyPut, "a property put"},
  };
  for (const Named& named : kKinds) {
    if (named.kind == kind) return named.text;
  }
  return "invoke flags " + std::to_string(static_cast<unsigned>(kind));
}

// Whether `kind` is a call the operation accepts; `put` tells which argument list applies.
bool Accepts(const StandinOperation& op, InvokeKind kind, bool& put) {
  const auto bits = static_cast<unsigned>(kind);
  const bool only_known = (bits & ~7u) == 0;
  const bool method = (bits & 1u) != 0, get = (bits & 2u) != 0, is_put = (bits & 4u) != 0;
  put = false;
  if (!only_known) return false;
  switch (op.accept) {
    case Accept::kMethod:
      return method && !is_put;
    case Accept::kGetOrMethod:
      return (method || get) && !is_put;
    case Accept::kPutOrGet:
      if (is_put) {
        put = true;
        return !method && !get;
      }
      return get;
  }
  return false;
}

void CheckArgs(const StandinOperation& op, const std::vector<Rule>& rules, std::span<const Arg> args) {
  if (args.size() != rules.size()) {
    std::string text = op.name;
    text += " takes " + std::to_string(rules.size()) + (rules.size() == 1 ? " argument" : " arguments");
    text += ", not " + std::to_string(args.size());
    Refuse(Fault::kBadParamCount, text);
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    const Arg& a = args[i];
    const bool value_i4 = !a.by_ref() && a.type() == VarType::kI4;
    const char* wanted = nullptr;
    switch (rules[i]) {
      case Rule::kValueI4:
        if (!value_i4) wanted = "a 32-bit integer passed by value";
        break;
      case Rule::kRefI4:
        if (!a.is_int_ref()) wanted = "a reference to a 32-bit integer";
        break;
      case Rule::kRefR8:
        if (!a.is_double_ref()) wanted = "a reference to a 64-bit float";
        break;
      case Rule::kValueOrRefI4:
        if (!value_i4 && !a.is_int_ref()) wanted = "a 32-bit integer, by value or by reference";
        break;
    }
    if (wanted != nullptr) {
      std::string text = "argument " + std::to_string(i + 1);
      text += " of ";
      text += op.name;
      text += " must be ";
      text += wanted;
      text += ", not ";
      if (a.by_ref()) text += "a reference to ";
      text += host::VarTypeName(a.type());
      Refuse(Fault::kTypeMismatch, text);
    }
  }
}

}  // namespace

const char* ReceiverKindName(ObjectKind kind) {
  static constexpr const char* kNames[] = {"app", "level", "sector", "surface"};  // by ObjectKind
  return kNames[static_cast<std::size_t>(kind)];
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

const StandinOperation* FindById(ObjectKind receiver, DispId id) {
  for (const StandinOperation& op : Operations()) {
    if (op.receiver == receiver && op.id == id) return &op;
  }
  return nullptr;
}

const StandinOperation* FindByName(ObjectKind receiver, std::string_view name) {
  for (const StandinOperation& op : Operations()) {
    if (op.receiver == receiver && SameName(op.name, name)) return &op;
  }
  return nullptr;
}

bool CheckCall(const StandinOperation& op, InvokeKind kind, std::span<const Arg> args) {
  bool put = false;
  if (!Accepts(op, kind, put)) {
    Refuse(Fault::kMemberNotFound, std::string(op.name) + " cannot be called as " + KindText(kind));
  }
  CheckArgs(op, put ? op.put_args : op.args, args);
  return put;
}

}  // namespace quorvil::standin
