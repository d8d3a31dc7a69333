#pragma once
// The dialog of "Adjoin the selection...", "Quorvil adjoin the selection": a list of the selection's
// pairs, a row a pair with its check box, ticked, in the order they will be joined, then a row for each
// surface left over and why (no check box); "&Swap" exchanges the roles of the selected pair's row, or
// says in the row why it may not; "&Adjoin", the default button, joins the ticked pairs, greyed where
// there is no pair; Cancel, Esc and the close box close it and nothing is written. It opens sized for its
// lines at the owner's density, within the owner's monitor's work area, beside the owner where it fits
// there (else centred on the work area), can be resized, and its list scrolls when the rows do not fit.

#include <windows.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "multiselection/selection_dialog.h"

namespace quorvil {

constexpr wchar_t kAdjoinSelectionTitle[] = L"Quorvil adjoin the selection";
// The child windows' control IDs, which the test driver reads by.
constexpr int kSelectionLabelId = 100;
constexpr int kSelectionListId = 101;  // a list view, a column, a row each; a pair's row has a check box
constexpr int kSelectionSwapId = 102;
constexpr int kSelectionAdjoinId = IDOK;
constexpr int kSelectionCancelId = IDCANCEL;
constexpr wchar_t kSelectionLabel[] = L"&Pairs to join, in this order:";

class SelectionDialogWin final : public SelectionDialog {
 public:
  // `owner` answers the window that owns the dialog when it opens (the main window, or none).
  explicit SelectionDialogWin(std::function<HWND()> owner) : owner_(std::move(owner)) {}

  // Modal, until Adjoin or Cancel; an exception in one of its handlers closes it and is thrown again
  // from here.
  std::optional<std::vector<PairToJoin>> Choose(const SelectionPool& pool, PairPlan& plan) override;

 private:
  std::function<HWND()> owner_;
};

}  // namespace quorvil
