#pragma once
// The stand-in's faults: the HRESULT an automation server reports for each, the refusal that carries
// it, and the faults a test plans (answers replaced, invokes failed, the editor gone).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/editor_error.h"
#include "host/variant.h"

namespace quorvil::standin {

// The HRESULT an automation server reports for a fault (DISP_E_TYPEMISMATCH for kTypeMismatch, ...).
std::int32_t HResultOf(host::Fault fault);

// Throws EditorError(fault, text) with the fault's HRESULT.
[[noreturn]] void Refuse(host::Fault fault, const std::string& text);

// The faults planned for the calls to come, by invoke number (counted from 1 since the editor began).
// Editor's OverrideAnswer, FailAtInvoke, FailEveryInvoke, GoAway and GoAwayAtInvoke say what each does.
class Faults {
 public:
  struct Override {
    std::string receiver, name;
    host::Variant answer;
    int times;  // -1: forever
  };

  void OverrideAnswer(std::string receiver, std::string name, host::Variant answer, int times);
  void FailAt(int number, host::Fault fault, std::string text);
  void FailEvery(int k, int after);
  void GoAway() { gone_ = true; }
  void GoAwayAt(int number) { gone_at_ = number; }
  bool gone() const { return gone_; }

  // Throws the fault planned for invoke `number`, if any: before the call is checked or done.
  void BeforeInvoke(int number);
  // The latest override for the operation `name` of the object `receiver` ("surface[1,4]") of kind
  // `kind` ("surface"); null when none.
  Override* FindOverride(std::string_view receiver, std::string_view kind, std::string_view name);
  // The answer of `used` for a call it replaced; forgets it after its last time.
  host::Variant UseOverride(Override& used);

 private:
  struct Injected {
    int at;
    host::Fault fault;
    std::string text;
  };

  std::vector<Override> overrides_;
  std::vector<Injected> injected_;
  int fail_every_ = 0;        // every how many invokes one fails; 0: none
  int fail_every_after_ = 0;  // the invoke number from which they are counted
  bool gone_ = false;
  int gone_at_ = 0;  // the invoke number at which the editor vanishes; 0: none
};

}  // namespace quorvil::standin
