#include "standin/server/registration.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>

namespace quorvil::standin {
namespace {

using H = ProgIdHolder;
using R = RegisterAction;
using S = RegistrationScope;

const char* Name(H holder) {
  switch (holder) {
    case H::kNone:
      return "none";
    case H::kStandin:
      return "stand-in";
    case H::kOther:
      return "other";
  }
  return "?";
}

const char* Name(R action) {
  switch (action) {
    case R::kRegister:
      return "register";
    case R::kRefuse:
      return "refuse";
    case R::kSaveThenRegister:
      return "save-then-register";
  }
  return "?";
}

struct RegisterCase {
  H user;
  H machine;
  S scope;
  bool force;
  R expected;
};

std::ostream& operator<<(std::ostream& out, const RegisterCase& c) {
  return out << "user " << Name(c.user) << ", machine " << Name(c.machine) << ", "
             << (c.scope == S::kUser ? "/RegServer" : "/RegServer /Machine") << (c.force ? " /Force" : "")
             << " -> " << Name(c.expected);
}

class DecideRegisterTest : public ::testing::TestWithParam<RegisterCase> {};

TEST_P(DecideRegisterTest, RegistersRefusesOrSavesFirst) {
  const RegisterCase& c = GetParam();
  EXPECT_STREQ(Name(c.expected), Name(DecideRegister({c.user, c.machine}, c.scope, c.force)));
}

INSTANTIATE_TEST_SUITE_P(
    WhatTheClassesRootsHold, DecideRegisterTest,
    ::testing::Values(
        // Nothing anywhere, or the stand-in's own: registered as asked, forced or not.
        RegisterCase{H::kNone, H::kNone, S::kUser, false, R::kRegister},
        RegisterCase{H::kNone, H::kNone, S::kMachine, false, R::kRegister},
        RegisterCase{H::kNone, H::kNone, S::kUser, true, R::kRegister},
        RegisterCase{H::kStandin, H::kNone, S::kUser, false, R::kRegister},
        RegisterCase{H::kNone, H::kStandin, S::kMachine, false, R::kRegister},
        RegisterCase{H::kStandin, H::kStandin, S::kMachine, true, R::kRegister},
        // The per-user stand-in shadows the machine's editor already: registering it again changes
        // nothing of the editor's.
        RegisterCase{H::kStandin, H::kOther, S::kUser, false, R::kRegister},
        // The editor for this user: refused in either scope, saved first when forced.
        RegisterCase{H::kOther, H::kNone, S::kUser, false, R::kRefuse},
        RegisterCase{H::kOther, H::kNone, S::kMachine, false, R::kRefuse},
        RegisterCase{H::kOther, H::kNone, S::kUser, true, R::kSaveThenRegister},
        RegisterCase{H::kOther, H::kNone, S::kMachine, true, R::kSaveThenRegister},
        // The editor for the machine: a per-user stand-in would shadow it, a machine one overwrite it.
        RegisterCase{H::kNone, H::kOther, S::kUser, false, R::kRefuse},
        RegisterCase{H::kNone, H::kOther, S::kMachine, false, R::kRefuse},
        RegisterCase{H::kNone, H::kOther, S::kUser, true, R::kSaveThenRegister},
        RegisterCase{H::kNone, H::kOther, S::kMachine, true, R::kSaveThenRegister},
        // JED.App resolves to the stand-in for this user, but the machine's is the editor's, which a
        // machine registration would overwrite.
        RegisterCase{H::kStandin, H::kOther, S::kMachine, false, R::kRefuse},
        RegisterCase{H::kStandin, H::kOther, S::kMachine, true, R::kSaveThenRegister},
        // The user's editor shadows a machine stand-in: refused, and forced there is nothing of the
        // editor's in the machine's classes to save.
        RegisterCase{H::kOther, H::kStandin, S::kMachine, false, R::kRefuse},
        RegisterCase{H::kOther, H::kStandin, S::kMachine, true, R::kRegister},
        RegisterCase{H::kOther, H::kOther, S::kUser, true, R::kSaveThenRegister}));

TEST(DecideUnregister, RestoresWhatWasSavedDeletesItsOwnAndLeavesAnother) {
  EXPECT_EQ(UnregisterAction::kRestore, DecideUnregister(H::kStandin, true));
  EXPECT_EQ(UnregisterAction::kDelete, DecideUnregister(H::kStandin, false));
  // Another class took JED.App over since: it stays, saved or not.
  for (const bool saved : {false, true}) {
    EXPECT_EQ(UnregisterAction::kLeave, DecideUnregister(H::kOther, saved)) << saved;
    EXPECT_EQ(UnregisterAction::kLeave, DecideUnregister(H::kNone, saved)) << saved;
  }
}

TEST(HolderOf, NamesTheStandinInEitherCaseAndAnythingElseAnother) {
  EXPECT_EQ(H::kNone, HolderOf(nullptr));
  EXPECT_EQ(H::kStandin, HolderOf(kStandinClsidText));
  EXPECT_EQ(H::kStandin, HolderOf(L"{636fdfe6-e525-45b8-9c1a-a9b4f8463a26}"));
  EXPECT_EQ(H::kOther, HolderOf(L"{636FDFE6-E525-45B8-9C1A-A9B4F8463A27}"));
  EXPECT_EQ(H::kOther, HolderOf(L"{636FDFE6-E525-45B8-9C1A-A9B4F8463A26}x"));
  EXPECT_EQ(H::kOther, HolderOf(L""));
}

// The class text read field by field, the bytes of each in the text's order, in either case.
TEST(ClassIdOf, ReadsEachFieldOfTheTextInEitherCase) {
  constexpr ClassId upper = ClassIdOf(L"{00112233-4455-6677-8899-AABBCCDDEEFF}");
  constexpr ClassId lower = ClassIdOf(L"{00112233-4455-6677-8899-aabbccddeeff}");
  for (const ClassId& id : {upper, lower}) {
    EXPECT_EQ(0x00112233u, id.data1);
    EXPECT_EQ(0x4455u, id.data2);
    EXPECT_EQ(0x6677u, id.data3);
    EXPECT_EQ((std::array<std::uint8_t, 8>{0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff}), id.data4);
  }
  EXPECT_EQ(0x636fdfe6u, kStandinClassId.data1);
  EXPECT_EQ(0x26u, kStandinClassId.data4[7]);
}

TEST(Resolved, TheUsersClassesComeFirst) {
  EXPECT_EQ(H::kOther, Resolved({H::kOther, H::kStandin}));
  EXPECT_EQ(H::kStandin, Resolved({H::kStandin, H::kOther}));
  EXPECT_EQ(H::kOther, Resolved({H::kNone, H::kOther}));
  EXPECT_EQ(H::kNone, Resolved({H::kNone, H::kNone}));
}

}  // namespace
}  // namespace quorvil::standin
