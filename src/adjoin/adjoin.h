#pragma once
// ADJOIN: move the surface to move onto the surface to stay, trying every pairing of their vertices
// until the editor makes the adjoin.

#include <cstdint>
#include <string>
#include <vector>

#include "adjoin/pairing_order.h"
#include "adjoin/saved_vertices.h"
#include "adjoin/search_recorder.h"
#include "host/editor_ref.h"
#include "host/variant.h"
#include "link/link_state.h"
#include "ui/control.h"
#include "ui/search_host.h"

namespace quorvil {

// The controls ADJOIN reads and writes: its own caption, and the three check boxes it only reads.
struct AdjoinControls {
  Control& AdjoinButton;
  const Control& CSCBox;
  const Control& CSFBox;
  const Control& PSFBox;
};

class AdjoinOperation {
 public:
  AdjoinOperation(const host::EditorRef& jed_app, TSurfaceSelection& selection, TAdjoinObjects& objects,
                  AdjoinControls controls, SearchHost& search)
      : jed_app_(jed_app),
        selection_(selection),
        objects_(objects),
        controls_(controls),
        search_(search),
        saved_(jed_app, objects),
        recorder_(saved_) {}

  // One press of ADJOIN: "DONE" only turns back into "ADJOIN"; "ADJOIN" checks the two surfaces and
  // searches. An error after the snapshot puts the move surface back before it is reported.
  // The fast search (SearchHost::FastSearch) looks each name up once per object, reads the stay
  // surface once, holds the move sector's surfaces for the press, tries the pairings nearest first,
  // and puts the move surface back only at a stop, at the end of a search that found nothing, after
  // an error and after a failing surface check; everything else it does as the default.
  // Every press but the DONE toggle hands out its report (SearchHost::SearchReported) once, before its
  // message or its error; the report is made of what the press asked anyway, with no call of its own.
  void Press();

 private:
  void Adjoin();
  // The fast search's one reading of the stay surface's vertex positions, in its own order.
  void ReadStaySurface();
  bool RunTrial(Pairing pairing);
  void CheckMoveSectorSurfaces(host::Variant (*ask)(const host::EditorRef&), const char* operation);
  // Hands out the press's report, ended `ending`, then shows `message` when there is one.
  void EndPress(SearchEnding ending, const std::string& message = {});
  // The report goes out once a press, whichever way the press ends.
  void HandOutReport();

  const host::EditorRef& jed_app_;
  TSurfaceSelection& selection_;
  TAdjoinObjects& objects_;
  AdjoinControls controls_;
  SearchHost& search_;
  SavedVertices saved_;
  SearchRecorder recorder_;                  // this press's report, filled as the search goes
  bool fast_ = false;                        // this press searches the fast way
  std::vector<TSavedVertex> stay_vertices_;  // the fast search's stay positions, this press's
  bool snapshot_taken_ = false;              // the move surface may be off its saved positions
  bool adjoin_key_sent_ = false;             // this trial has asked the editor for the adjoin
  bool move_surface_moved_ = false;          // the fast search left it at a trial's positions
};

}  // namespace quorvil
