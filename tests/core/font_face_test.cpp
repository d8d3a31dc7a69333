// Which face the window's text is drawn in, from the faces a system has.
#include "win/font_face.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <string_view>

namespace quorvil {
namespace {

// One system's installed faces and the face ChooseFace must return when "MS Sans Serif" is asked
// for with kSansLookAlikes.
struct FaceCase {
  const char* system;  // what the faces are of
  // The transparent std::less<> lets contains() look up a std::string_view directly, without
  // building a std::string first.
  std::set<std::string, std::less<>> installed;
  std::string_view expected;
};

class ChooseFaceTest : public testing::TestWithParam<FaceCase> {};

TEST_P(ChooseFaceTest, TakesTheFaceAskedForElseTheFirstLookAlikeThere) {
  const FaceCase& c = GetParam();
  std::set<std::string, std::less<>> asked;
  // Records every face ChooseFace asks about, so the test can check that the face asked for was
  // among them.
  const auto installed = [&](std::string_view face) {
    asked.emplace(face);
    return c.installed.contains(face);
  };
  EXPECT_EQ(c.expected, ChooseFace("MS Sans Serif", kSansLookAlikes, installed));
  EXPECT_TRUE(asked.contains("MS Sans Serif")) << "the face asked for is always looked for first";
}

// The Liberation row expects Liberation Sans even though the std::set sorts DejaVu Sans first, so
// the look-alike list's order decides, not the installed order; the last two rows expect the face
// asked for when no listed face is installed.
INSTANTIATE_TEST_SUITE_P(
    Systems, ChooseFaceTest,
    testing::Values(
        FaceCase{"Windows", {"MS Sans Serif", "Microsoft Sans Serif", "Tahoma", "Arial"}, "MS Sans Serif"},
        FaceCase{"Windows without its bitmap fonts",
                 {"Microsoft Sans Serif", "Tahoma", "Arial"},
                 "Microsoft Sans Serif"},
        FaceCase{"Wine with its own fonts", {"MS Sans Serif", "Tahoma", "DejaVu Sans"}, "MS Sans Serif"},
        // Debian's wine64 without fonts-wine: the system would pick any DejaVu cut.
        FaceCase{"Wine with the system's fonts only",
                 {"DejaVu Sans", "DejaVu Sans Condensed", "DejaVu Sans Light", "DejaVu Serif"},
                 "DejaVu Sans"},
        FaceCase{"Wine with Liberation and DejaVu", {"DejaVu Sans", "Liberation Sans"}, "Liberation Sans"},
        FaceCase{"no face of the list", {"Ubuntu", "Cantarell"}, "MS Sans Serif"},
        FaceCase{"no face at all", {}, "MS Sans Serif"}),
    [](const testing::TestParamInfo<FaceCase>& row) {
      // The system label becomes the test name by turning every non-alphanumeric character into
      // '_', e.g. "no face at all" gives "no_face_at_all".
      std::string name;
      for (const char c : std::string_view(row.param.system))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST(ChooseFace, FixedPitchLookAlikesForTheReportsText) {
  // only(x) builds an installed-check that is true for x alone.
  const auto only = [](std::string_view there) {
    return [there](std::string_view face) { return face == there; };
  };
  EXPECT_EQ("Courier New", ChooseFace("Courier New", kMonoLookAlikes, only("Courier New")));
  EXPECT_EQ("DejaVu Sans Mono", ChooseFace("Courier New", kMonoLookAlikes, only("DejaVu Sans Mono")));
  // With only the proportional "DejaVu Sans" installed, no fixed-pitch look-alike matches, so the
  // face asked for comes back.
  EXPECT_EQ("Courier New", ChooseFace("Courier New", kMonoLookAlikes, only("DejaVu Sans")));
}

}  // namespace
}  // namespace quorvil
