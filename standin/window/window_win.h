#pragma once
// The stand-in editor's window, laid out by window_layout.h: the level seen from above (drawn by
// map_drawing_win.h), and a list of every surface from which the current surface and the surface
// multiselection are chosen.

#include <windows.h>

#include <string>
#include <vector>

#include "standin/server/server_win.h"

namespace quorvil::standin {

class EditorWindow {
 public:
  EditorWindow(ComServer& server, HINSTANCE instance);
  ~EditorWindow();
  EditorWindow(const EditorWindow&) = delete;
  EditorWindow& operator=(const EditorWindow&) = delete;

  // Creates and shows the window; false when it cannot be made.
  bool Create(int show_command);
  HWND hwnd() const { return hwnd_; }

 private:
  // The main window's and the map's messages, through win::GuardedWindowProc: an exception that ends
  // a handler goes to the server's log (ReportEscaped) and the message gets the default answer.
  LRESULT OnMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT OnMapMessage(HWND map, UINT message, WPARAM wparam, LPARAM lparam);
  // The exception that ended a handler, to the server's log. Only inside a catch block.
  void ReportEscaped();

  void CreateChildren();
  // After a client's call that changed the level ("" for a change of our own): the list and the status
  // unless only a vertex moved, the map on UpdateMap or when the selection moved.
  void OnLevelChange(const std::string& operation);
  void FillList();
  void UpdateStatus();
  void PaintMap(HDC dc, const RECT& area);
  void OnListSelection();
  void ToggleMultiselected(SurfaceId surface);
  std::vector<SurfaceId> Rows() const;
  std::wstring RowText(SurfaceId surface) const;

  ComServer& server_;
  HINSTANCE instance_;
  HWND hwnd_ = nullptr;
  HWND map_ = nullptr;
  HWND list_ = nullptr;
  HWND multiselect_ = nullptr;
  HWND clear_ = nullptr;
  HWND status_ = nullptr;
  HFONT font_ = nullptr;
  std::vector<std::wstring> row_texts_;
  // What the map last showed of the selection, to redraw it when that moves.
  SurfaceId shown_current_{-1, -1};
  std::vector<SurfaceId> shown_multiselected_;
  std::wstring status_text_;
};

}  // namespace quorvil::standin
