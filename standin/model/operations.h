#pragma once
// The editor's operations as the stand-in serves them: the table (operations.def), a row found by
// name or DISPID, the rules a call must keep to (its kind, the count and types of its arguments)
// before it reaches the level, and the row's behaviour (operation_behaviour.h), what the call does.

#include <span>
#include <string_view>
#include <vector>

#include "host/arg.h"
#include "host/dispatch_ptr.h"
#include "host/variant.h"

namespace quorvil::standin {

enum class ObjectKind { kApp, kLevel, kSector, kSurface };

struct OperationCall;
// What an operation does with a call its rules have let through: one function per row of
// operations.def, named for its object and its name (operation_behaviour.h).
using Behaviour = host::Variant (*)(const OperationCall& call);

// The invoke kinds an operation accepts.
enum class Accept {
  kMethod,       // flags with DISPATCH_METHOD, without DISPATCH_PROPERTYPUT
  kGetOrMethod,  // flags with DISPATCH_METHOD or DISPATCH_PROPERTYGET, without DISPATCH_PROPERTYPUT
  kPutOrGet,     // DISPATCH_PROPERTYPUT alone, or flags with DISPATCH_PROPERTYGET
};

// What one argument must be: its type, and whether by value or by reference.
enum class Rule { kValueI4, kRefI4, kRefR8, kValueOrRefI4 };

// One operation of an editor object: its name, DISPID, what it does, the calls it accepts and its
// arguments.
struct StandinOperation {
  ObjectKind receiver;
  host::DispId id;
  const char* name;
  Behaviour perform;
  Accept accept;
  std::vector<Rule> args;      // for a call or a property get
  std::vector<Rule> put_args;  // for a property put
};

// "app", "level", "sector", "surface".
const char* ReceiverKindName(ObjectKind kind);
// The same name without regard to case, as automation servers compare them.
bool SameName(std::string_view a, std::string_view b);

const StandinOperation* FindById(ObjectKind receiver, host::DispId id);
const StandinOperation* FindByName(ObjectKind receiver, std::string_view name);

// Refuses (EditorError with the fault's HRESULT) a call of a kind the operation does not accept, or
// with arguments its rules do not allow. Answers whether the call is a property put.
bool CheckCall(const StandinOperation& op, host::InvokeKind kind, std::span<const host::Arg> args);

}  // namespace quorvil::standin
