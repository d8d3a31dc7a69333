#pragma once
// TForm1: the main window's behaviour. Its controls are plain objects holding what the program reads
// and writes; the Win32 layer (window/form_win.cpp) mirrors them into real child windows and turns
// window messages into the Deliver* calls below, which the tests call the same way.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "link/link_state.h"
#include "window/controls.h"
#include "window/platform.h"

namespace quorvil {

class Control {
 public:
  explicit Control(const ControlSpec& spec)
      : spec_(&spec), caption_(spec.caption), checked_(InitiallyChecked(spec)) {}

  const ControlSpec& spec() const { return *spec_; }
  const std::string& caption() const { return caption_; }
  bool checked() const { return checked_; }

  // Changes made by the program; the window layer is told so it can show them.
  void set_caption(std::string caption);
  // For the window layer, when the user ticks or unticks a check box.
  void set_checked(bool checked) { checked_ = checked; }

  std::function<void(const Control&)> on_caption_changed;

 private:
  const ControlSpec* spec_;
  std::string caption_;
  bool checked_;
};

// The saved position of one vertex of the move surface, exactly as the editor gave it.
struct TSavedVertex {
  double X = 0.0;
  double Y = 0.0;
  double Z = 0.0;
};

enum class MouseButton { kLeft, kRight, kMiddle };

class TForm1 {
 public:
  TForm1(Platform& platform, LinkState& link);
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // The controls, in the order of creation.
  Control TolvaLinkPic;
  Control StayText;
  Control MoveText;
  Control StaySelText;
  Control MoveSelText;
  Control ConvexSectorText;
  Control ConvexSurfaceText;
  Control PlanarSurfaceText;
  Control CheckingText;
  Control AdjoinButton;
  Control ClearButton;
  Control RefreshButton;
  Control SwapButton;
  Control StayBox;
  Control MoveBox;
  Control CSCBox;
  Control CSFBox;
  Control PSFBox;

  // The control whose ID (1 to 18) is `id`.
  Control& control(int id);
  const std::array<Control*, 18>& controls() const { return controls_; }

  // Entry points of the window layer. Each runs the event's handler to its end; an error that
  // escapes the handler goes to the error report and the window carries on. While a handler runs
  // (an editor call can let window messages through), a further event starts nothing.
  void DeliverCreate();
  void DeliverClick(int control_id);
  void DeliverDoubleClick(int control_id);
  void DeliverMouseUp(int control_id, MouseButton button, int x, int y);
  bool handler_running() const { return handler_running_; }

  // Event handlers.
  void FormCreate();
  void TolvaLinkPicDblClick();
  void ClearButtonClick();
  void RefreshButtonClick();
  void SwapButtonClick();
  void AdjoinButtonMouseUp(MouseButton button, int x, int y);

  // Operations of the handlers.
  void Selections();
  void ClearMulti();
  void SaveMoveSurface();
  void RestoreMoveSurface();
  void JedUpdate();

  // The move surface's vertex positions as saved before the first trial of a press. It starts with
  // room for 201 and grows for a larger surface; only the first StayVertexCount records are used.
  std::vector<TSavedVertex> SavedMoveVertices;

 private:
  template <typename Handler>
  void Run(Handler&& handler);

  // The adjoin search; AdjoinButtonMouseUp adds the caption machine and the safety net around it.
  void Adjoin();
  bool RunTrial(bool reversed, std::int32_t k);
  // The sector's GetVertex of the vertex at VertexIndex, refusing an answer that gives no coordinates.
  void ReadSectorVertex(const host::EditorRef& sector, double& x, double& y, double& z);
  void CheckMoveSectorSurfaces(host::Variant (*ask)(const host::EditorRef&), const char* operation);

  Platform& platform_;
  LinkState& link_;
  std::array<Control*, 18> controls_;
  bool handler_running_ = false;
  bool snapshot_taken_ = false;   // the move surface may be off its saved positions
  bool adjoin_key_sent_ = false;  // this trial has asked the editor for the adjoin
};

}  // namespace quorvil
