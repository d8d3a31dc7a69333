/*
 * Maps each fault to its automation HRESULT, throws refusals carrying it, and holds the faults a
 * test plans. BeforeInvoke takes an invoke's number before the call is checked, so a planned
 * failure stops the call before anything happens. FindOverride then finds the newest matching
 * replaced answer, and UseOverride counts it down.
 */
#include "standin/model/faults.h"

#include <utility>

#include "standin/model/operations.h"

namespace quorvil::standin {

using host::EditorError;
using host::Fault;

std::int32_t HResultOf(Fault fault) {
  struct Known {
    Fault fault;
    std::uint32_t hresult;
  };
  static constexpr Known kCodes[] = {
      {Fault::kUnknownName, 0x80020006u},     // DISP_E_UNKNOWNNAME
      {Fault::kMemberNotFound, 0x80020003u},  // DISP_E_MEMBERNOTFOUND
      {Fault::kBadParamCount, 0x8002000Eu},   // DISP_E_BADPARAMCOUNT
      {Fault::kTypeMismatch, 0x80020005u},    // DISP_E_TYPEMISMATCH
      {Fault::kException, 0x80020009u},       // DISP_E_EXCEPTION
      {Fault::kDisconnected, 0x80010108u},    // RPC_E_DISCONNECTED
      {Fault::kNoObject, 0x80004003u},        // E_POINTER
      {Fault::kBadAnswer, 0x8000FFFFu},       // E_UNEXPECTED
  };
  std::uint32_t hresult = 0x80004005u;  // E_FAIL, for kOther and any other
  for (const Known& code : kCodes) {
    if (code.fault == fault) hresult = code.hresult;
  }
  // HRESULTs are signed: the cast turns 0x80020009 into a negative value, as every failure code
  // is.
  return static_cast<std::int32_t>(hresult);
}

void Refuse(Fault fault, const std::string& text) { throw EditorError(fault, text, HResultOf(fault)); }

void Faults::OverrideAnswer(std::string receiver, std::string name, host::Variant answer, int times) {
  overrides_.push_back(Override{std::move(receiver), std::move(name), std::move(answer), times});
}

void Faults::FailAt(int number, Fault fault, std::string text) {
  injected_.push_back(Injected{number, fault, std::move(text)});
}

void Faults::FailEvery(int k, int after) {
  // Any k of zero or less switches periodic failures off.
  fail_every_ = k > 0 ? k : 0;
  fail_every_after_ = after;
}

void Faults::BeforeInvoke(int number) {
  // Once reached, gone_ stays set, so this invoke and all later ones fail; a gone_at_ of 0 never
  // matches.
  if (gone_at_ != 0 && number >= gone_at_) gone_ = true;
  if (gone_) Refuse(Fault::kDisconnected, "The editor has gone away");
  // The entry is copied before erasing, which invalidates the iterator. Erasing makes it fire
  // once, and the earliest plan for a number wins.
  for (auto it = injected_.begin(); it != injected_.end(); ++it) {
    if (it->at == number) {
      const Injected failure = *it;
      injected_.erase(it);
      Refuse(failure.fault, failure.text);
    }
  }
  // Counted from `after`: with after 10 and k 3, invokes 13, 16 and 19 fail.
  if (fail_every_ > 0 && (number - fail_every_after_) % fail_every_ == 0)
    Refuse(Fault::kException, "injected failure at call " + std::to_string(number));
}

Faults::Override* Faults::FindOverride(std::string_view receiver, std::string_view kind,
                                       std::string_view name) {
  // Walking backwards makes the latest matching override win; an empty receiver matches every
  // object.
  for (auto it = overrides_.rbegin(); it != overrides_.rend(); ++it) {
    const bool matches = it->receiver.empty() || it->receiver == receiver || it->receiver == kind;
    if (matches && SameName(it->name, name)) return &*it;
  }
  return nullptr;
}

host::Variant Faults::UseOverride(Override& used) {
  host::Variant answer = used.answer;
  // Times -1 is never counted down. The answer is copied first because erasing destroys `used`,
  // whose index comes from its address within overrides_.
  if (used.times > 0 && --used.times == 0) overrides_.erase(overrides_.begin() + (&used - overrides_.data()));
  return answer;
}

}  // namespace quorvil::standin
