#pragma once
// The program's questions to the user, beside its messages: what the offer of a stopped search asks.

#include <string>

#include "ui/user_messages.h"

namespace quorvil {

class UserQuestions : public UserMessages {
 public:
  // Quorvil's own question: the text in a modal box with the question icon and the buttons Yes and No,
  // captioned with the application title. True for Yes; No and closing the box answer false.
  virtual bool AskYesNo(const std::string& text) = 0;

 protected:
  ~UserQuestions() = default;
};

}  // namespace quorvil
