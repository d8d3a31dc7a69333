// quorvil-driver's commands on the dialog of "Adjoin the selection...": its rows read (each with its
// check box: ticked, not ticked or none; the row selected), its buttons' states, its owner, place and
// monitor; a row ticked or not, a row selected, and Swap, Adjoin and Cancel pressed. The list view's
// rows are another process's memory: the item asked for and its text are written into Quorvil's
// process and read back from it.

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "driver_base_win.h"
#include "menu/selection_dialog_win.h"

namespace quorvil::driver {
namespace {

// Looks for a dialog of the system dialog class with the adjoin-selection caption. Every caller
// treats nullptr as meaning that no such dialog is open.
HWND SelectionDialog() { return FindVisible(L"#32770", quorvil::kAdjoinSelectionTitle); }

// "none" means the dialog has no control with that id, because GetDlgItem returned nullptr.
// Without it, a missing button would read the same as a greyed one.
std::string ButtonState(HWND button) {
  return button == nullptr ? "none" : IsWindowEnabled(button) ? "enabled" : "greyed";
}

// Memory in the process of a window, for the messages of its list view that take a pointer.
class RemoteMemory {
 public:
  // Opens the process that owns `window` with only the memory rights that Write and Read need,
  // then commits `bytes` read-write there. If either step fails, at_ stays nullptr and ok() is
  // false, so callers must check ok() before using at().
  RemoteMemory(HWND window, std::size_t bytes) : bytes_(bytes) {
    DWORD process_id = 0;
    GetWindowThreadProcessId(window, &process_id);
    process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process_id);
    if (process_ != nullptr) at_ = VirtualAllocEx(process_, nullptr, bytes, MEM_COMMIT, PAGE_READWRITE);
  }
  // Copies are deleted because the destructor frees the block and closes the handle, and a copy
  // would release both a second time.
  RemoteMemory(const RemoteMemory&) = delete;
  RemoteMemory& operator=(const RemoteMemory&) = delete;
  // MEM_RELEASE needs size 0 and the process handle, so the block is freed before that handle is
  // closed.
  ~RemoteMemory() {
    if (at_ != nullptr) VirtualFreeEx(process_, at_, 0, MEM_RELEASE);
    if (process_ != nullptr) CloseHandle(process_);
  }
  bool ok() const { return at_ != nullptr; }
  // The address belongs to the other process. Here it only goes into messages and serves as the
  // base for Write and Read; this process never dereferences it.
  char* at() const { return static_cast<char*>(at_); }
  // The bounds check keeps each write inside the committed block. With bytes_ 100, Write(96, p, 8)
  // fails without calling WriteProcessMemory.
  bool Write(std::size_t offset, const void* from, std::size_t bytes) const {
    return offset + bytes <= bytes_ &&
           WriteProcessMemory(process_, at() + offset, from, bytes, nullptr) != FALSE;
  }
  // Read uses the same bounds check as Write, so a read never reaches past the committed block.
  bool Read(std::size_t offset, void* to, std::size_t bytes) const {
    return offset + bytes <= bytes_ &&
           ReadProcessMemory(process_, at() + offset, to, bytes, nullptr) != FALSE;
  }

 private:
  std::size_t bytes_;
  HANDLE process_ = nullptr;
  void* at_ = nullptr;
};

// SMTO_ABORTIFHUNG and kSendTimeoutMs keep a hung Quorvil from blocking the driver. On timeout or
// failure `answer` stays 0, so a caller cannot tell it apart from a real answer of 0, such as no
// rows or a refused state change.
LRESULT Send(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(window, message, wparam, lparam, SMTO_ABORTIFHUNG, kSendTimeoutMs, &answer);
  return static_cast<LRESULT>(answer);
}

// Room for the text in wide characters, terminator included, so at most 1023 characters of a row
// come back.
constexpr std::size_t kTextChars = 1024;

// The text of `row` of list view `list`; none when Quorvil's memory could not be reached.
std::optional<std::string> RowText(HWND list, int row) {
  // One block holds the LVITEMW at offset 0 and the text buffer right after it. That lets pszText
  // point into the same allocation, an address the list view can use in its own process.
  const RemoteMemory memory(list, sizeof(LVITEMW) + kTextChars * sizeof(wchar_t));
  if (!memory.ok()) return std::nullopt;
  LVITEMW item{};
  // Sub-item 0 is the row's label, the first column.
  item.iSubItem = 0;
  item.pszText = reinterpret_cast<wchar_t*>(memory.at() + sizeof(LVITEMW));
  item.cchTextMax = static_cast<int>(kTextChars);
  if (!memory.Write(0, &item, sizeof item)) return std::nullopt;
  // The answer is the number of characters copied, without the terminator. A timed-out send gives
  // 0 and therefore reads as empty text.
  const auto length =
      Send(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(memory.at()));
  // Clamping at 0 guards against a negative answer. Only `length` characters are read back, so the
  // terminator never becomes part of the string.
  std::wstring text(static_cast<std::size_t>(std::max<LRESULT>(0, length)), L'\0');
  // Empty text skips the read altogether. A row with text that cannot be read back counts as
  // unreachable memory, not as empty.
  if (!text.empty() && !memory.Read(sizeof(LVITEMW), text.data(), text.size() * sizeof(wchar_t))) {
    return std::nullopt;
  }
  return Utf8(text);
}

// Sets `state` under `mask` on `row` (LVM_SETITEMSTATE, through Quorvil's memory).
bool SetRowState(HWND list, int row, UINT state, UINT mask) {
  // Only the LVITEMW travels, because LVM_SETITEMSTATE reads just state and stateMask and no text
  // buffer is needed.
  const RemoteMemory memory(list, sizeof(LVITEMW));
  if (!memory.ok()) return false;
  LVITEMW item{};
  item.state = state;
  item.stateMask = mask;
  if (!memory.Write(0, &item, sizeof item)) return false;
  // Returns false when the list view answers 0 or the send times out. The callers here ignore it
  // and read the state back instead.
  return Send(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(memory.at())) != 0;
}

// The check box's state image of `row`: 0 none, 1 not ticked, 2 ticked.
UINT CheckBoxOf(HWND list, int row) {
  // With the state-image mask, LVM_GETITEMSTATE returns the image index in bits 12 to 15, and the
  // shift and 0xF bring it down to 0 to 15. A ticked row answers 0x2000, and 0x2000 >> 12 = 2.
  return (static_cast<UINT>(Send(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_STATEIMAGEMASK)) >>
          12) &
         0xF;
}

// Any other index is printed as its number, so an unexpected image still shows in the output.
std::string CheckBoxText(UINT image) {
  switch (image) {
    case 0:
      return "none";
    case 1:
      return "not ticked";
    case 2:
      return "ticked";
    default:
      return "state " + std::to_string(image);
  }
}

// Starting at -1 searches from the first row. The result is -1 when no row is selected or the send
// failed.
int SelectedRow(HWND list) {
  return static_cast<int>(Send(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

int RowCount(HWND list) { return static_cast<int>(Send(list, LVM_GETITEMCOUNT, 0, 0)); }

// `waited` starts the failure sentence: "looked for " gives "looked for the dialog captioned ...".
// The "dialog: none" line is printed first so the output has a dialog line in both outcomes.
int NoDialog(const std::string& waited) {
  Print("dialog: none");
  return Fail(kProgramFault, waited + "the dialog captioned " + Quoted(Utf8(quorvil::kAdjoinSelectionTitle)) +
                                 ", found none (" + VisibleWindows() + ")");
}

int ReadSelection(DWORD timeout_ms) {
  const HWND dialog = WaitFor(timeout_ms, SelectionDialog);
  if (dialog == nullptr) return NoDialog("waited " + std::to_string(timeout_ms) + " ms for ");
  const HWND list = GetDlgItem(dialog, quorvil::kSelectionListId);
  const HWND owner = GetWindow(dialog, GW_OWNER);
  RECT r{};
  GetWindowRect(dialog, &r);
  Print("dialog: found");
  // Prints "main window" only when the owner is the main window; a dialog with no owner also
  // prints "other".
  Print(std::string("owner: ") + (owner != nullptr && owner == MainWindow() ? "main window" : "other"));
  Print("rect: " + RectText(r));
  PrintMonitor(dialog);
  // Checked only when there is an owner. IntersectRect is nonzero when the two window rectangles
  // share any area, so "covers" means they overlap, not that one contains the other.
  if (owner != nullptr) {
    RECT main{};
    GetWindowRect(owner, &main);
    RECT both{};
    Print(std::string("covers its owner: ") + (IntersectRect(&both, &main, &r) ? "yes" : "no"));
  }
  Print("label: " + TextOf(GetDlgItem(dialog, quorvil::kSelectionLabelId)));
  // A missing id gives a null button, which prints the text read for nullptr and "none".
  const auto button = [&](const char* name, int id) {
    const HWND found = GetDlgItem(dialog, id);
    Print(std::string(name) + ": " + TextOf(found) + ", " + ButtonState(found));
  };
  button("swap", quorvil::kSelectionSwapId);
  button("adjoin", quorvil::kSelectionAdjoinId);
  button("cancel", quorvil::kSelectionCancelId);
  // If the Adjoin button is missing, the style read is 0, so the line says "other".
  const bool default_adjoin =
      (GetWindowLongW(GetDlgItem(dialog, quorvil::kSelectionAdjoinId), GWL_STYLE) & BS_DEFPUSHBUTTON) != 0;
  Print(std::string("default: ") + (default_adjoin ? "adjoin" : "other"));
  RECT inside{};
  GetClientRect(list, &inside);
  const int count = RowCount(list);
  // LVM_GETCOUNTPERPAGE counts the rows that fit fully in the list's visible area, not the rows it
  // holds.
  const int per_page = static_cast<int>(Send(list, LVM_GETCOUNTPERPAGE, 0, 0));
  Print("rows: " + std::to_string(count));
  Print("rows shown: " + std::to_string(per_page));
  // WS_VSCROLL is in the list's style while its vertical scroll bar is shown.
  Print(std::string("scrolls: ") + ((GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL) != 0 ? "yes" : "no"));
  Print("selected: " + std::to_string(SelectedRow(list)));
  // Each row gets a fresh block in Quorvil's process. The first unreadable row ends the command
  // with the environment status, after the rows before it are printed.
  for (int row = 0; row < count; ++row) {
    const std::optional<std::string> text = RowText(list, row);
    if (!text)
      return Fail(kEnvironment, "could not read row " + std::to_string(row) + " in Quorvil's memory");
    Print("row " + std::to_string(row) + ": " + CheckBoxText(CheckBoxOf(list, row)) + ": " + *text);
  }
  return kDone;
}

// Also stores the dialog in `dialog` so the caller can reach its buttons. When no dialog is open,
// both the result and `dialog` are nullptr.
HWND RequireList(HWND& dialog) {
  dialog = SelectionDialog();
  return dialog != nullptr ? GetDlgItem(dialog, quorvil::kSelectionListId) : nullptr;
}

// Ticks `row` (or takes its tick away) and prints its check box as it then is: a surface left over keeps
// none.
int TickRow(int row, bool tick) {
  HWND dialog = nullptr;
  const HWND list = RequireList(dialog);
  if (list == nullptr) return NoDialog("looked for ");
  // The row is checked against the live count, so an index past the end is reported as wrong use
  // instead of being sent.
  if (row < 0 || row >= RowCount(list)) return Fail(kWrongUse, "no row " + std::to_string(row));
  // Image 2 is ticked and 1 is not ticked, matching how CheckBoxOf reads them. Only the
  // state-image bits change. The line printed after it is read back from the list, not assumed.
  SetRowState(list, row, INDEXTOSTATEIMAGEMASK(tick ? 2u : 1u), LVIS_STATEIMAGEMASK);
  Print("row " + std::to_string(row) + ": " + CheckBoxText(CheckBoxOf(list, row)));
  return kDone;
}

int SelectRow(int row) {
  HWND dialog = nullptr;
  const HWND list = RequireList(dialog);
  if (list == nullptr) return NoDialog("looked for ");
  if (row < 0 || row >= RowCount(list)) return Fail(kWrongUse, "no row " + std::to_string(row));
  // Sets the row both selected and focused. The sent message has returned before Swap's state is
  // read, so the printed state comes after the selection.
  SetRowState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  Print("selected: " + std::to_string(SelectedRow(list)));
  Print("swap: " + ButtonState(GetDlgItem(dialog, quorvil::kSelectionSwapId)));
  return kDone;
}

// Presses Swap and waits until the selected row's text is another: that text.
int PressSwap(DWORD timeout_ms) {
  HWND dialog = nullptr;
  const HWND list = RequireList(dialog);
  if (list == nullptr) return NoDialog("looked for ");
  // The text before the press is what the wait compares against. An unreadable row counts as ""
  // both here and in the loop.
  const int row = SelectedRow(list);
  const std::string before = RowText(list, row).value_or("");
  // Posted rather than sent, so the driver never blocks in Quorvil's handler; the change is
  // detected by polling below.
  PostMessageW(GetDlgItem(dialog, quorvil::kSelectionSwapId), BM_CLICK, 0, 0);
  std::string after;
  // `after` keeps the last text read, so it is printed whether the wait succeeded or timed out.
  const bool changed = WaitFor(timeout_ms, [&] {
    after = RowText(list, row).value_or("");
    return after != before;
  });
  Print("row " + std::to_string(row) + ": " + after);
  return changed ? kDone
                 : Fail(kProgramFault, "waited " + std::to_string(timeout_ms) + " ms for row " +
                                           std::to_string(row) + " to change after Swap, it stayed " +
                                           Quoted(before));
}

// Presses Adjoin or Cancel and waits until the dialog has closed.
int PressClosing(int id, const char* name, DWORD timeout_ms) {
  const HWND dialog = SelectionDialog();
  if (dialog == nullptr) return NoDialog("looked for ");
  PostMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
  // Once the dialog is destroyed its handle no longer names a window, and IsWindow turns FALSE.
  const bool closed = WaitFor(timeout_ms, [&] { return IsWindow(dialog) == FALSE; });
  Print(std::string("pressed: ") + name);
  return closed ? kDone
                : Fail(kProgramFault, "waited " + std::to_string(timeout_ms) +
                                          " ms for the dialog to close after " + name + ", it stayed open");
}

// Each row gives the name, the least number of arguments after the name, the help text and the
// runner. Arguments count from 1, so a.Ms(1) is the first word after the command name.
constexpr Command kCommands[] = {
    {L"read-selection", 1,
     "<timeout-ms>: waits for the dialog of \"Adjoin the selection...\": its owner, rect, monitor and "
     "whether it covers its owner, its label, its buttons (text, enabled or greyed) and the default, how "
     "many "
     "rows it has and shows, whether its list scrolls, the row selected, then each row: its check box "
     "(ticked, "
     "not ticked, none) and its text",
     [](const Args& a) { return ReadSelection(a.Ms(1)); }},
    {L"selection-tick", 2,
     "<row> <1|0>: ticks the row's check box, or takes its tick away, and prints the check box as it then is",
     [](const Args& a) { return TickRow(a.Int(1), a.Int(2) != 0); }},
    {L"selection-select", 1, "<row>: selects the row: the row then selected, and whether Swap is greyed",
     [](const Args& a) { return SelectRow(a.Int(1)); }},
    {L"selection-swap", 1,
     "<timeout-ms>: presses Swap (posted BM_CLICK) and waits until the selected row's text changes: that "
     "text",
     [](const Args& a) { return PressSwap(a.Ms(1)); }},
    {L"selection-adjoin", 1,
     "<timeout-ms>: presses Adjoin (posted BM_CLICK) and waits until the dialog closes",
     [](const Args& a) { return PressClosing(quorvil::kSelectionAdjoinId, "adjoin", a.Ms(1)); }},
    {L"selection-cancel", 1,
     "<timeout-ms>: presses Cancel (posted BM_CLICK) and waits until the dialog closes",
     [](const Args& a) { return PressClosing(quorvil::kSelectionCancelId, "cancel", a.Ms(1)); }},
};

}  // namespace

// The driver looks commands up in this table by name.
std::span<const Command> SelectionCommands() { return kCommands; }

}  // namespace quorvil::driver
