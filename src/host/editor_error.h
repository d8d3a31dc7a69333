#pragma once
// The error that a failing editor call raises. Handlers do not catch it: it ends the handler and
// reaches the error report, whose text is what().

#include <cstdint>
#include <stdexcept>
#include <string>

namespace quorvil::host {

// Why a call failed, in the terms of an automation server.
enum class Fault {
  kUnknownName,     // DISP_E_UNKNOWNNAME: the object has no operation of that name
  kMemberNotFound,  // DISP_E_MEMBERNOTFOUND: the name exists but not for this kind of call
  kBadParamCount,   // DISP_E_BADPARAMCOUNT
  kTypeMismatch,    // DISP_E_TYPEMISMATCH
  kException,       // DISP_E_EXCEPTION: the editor's own failure, with its description
  kDisconnected,    // the editor has gone away (RPC_E_DISCONNECTED, RPC_S_SERVER_UNAVAILABLE, ...)
  kNoObject,        // the reference holds no object
  kBadAnswer,       // the editor answered something the program cannot use
  kOther,           // any other HRESULT
};

class EditorError : public std::runtime_error {
 public:
  EditorError(Fault fault, const std::string& text, std::int32_t hresult = 0)
      : std::runtime_error(text), fault_(fault), hresult_(hresult) {}
  Fault fault() const { return fault_; }
  std::int32_t hresult() const { return hresult_; }

 private:
  Fault fault_;
  std::int32_t hresult_;
};

}  // namespace quorvil::host
