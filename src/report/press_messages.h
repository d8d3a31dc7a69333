#pragma once
// The messages an ADJOIN press ends with, written once (report/press_messages.def): the press shows
// them, the search report quotes them.

#include <cstdint>
#include <string_view>

#include "report/check_columns.h"

namespace quorvil {

enum class PressMessage : std::uint8_t {
#define QUORVIL_PRESS_MESSAGE(name, text) name,
#include "report/press_messages.def"
#undef QUORVIL_PRESS_MESSAGE
};

// The message's text, exactly as the message box shows it.
constexpr std::string_view PressMessageText(PressMessage message) {
  switch (message) {
#define QUORVIL_PRESS_MESSAGE(name, text) \
  case PressMessage::name:                \
    return text;
#include "report/press_messages.def"
#undef QUORVIL_PRESS_MESSAGE
  }
  return {};
}

}  // namespace quorvil
