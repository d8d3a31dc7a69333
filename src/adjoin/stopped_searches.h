#pragma once
// At the start: the searches that a Quorvil stopped without seeing them end (ended from the task
// manager, crashed, logged off) left journaled, each offered back to the user.

#include <string>

#include "host/editor_ref.h"
#include "journal/journal_files.h"
#include "journal/search_journal.h"
#include "ui/user_questions.h"

namespace quorvil {

// The question for a journal whose corners are where a search leaves them: whether to put them back.
std::string StoppedSearchQuestion(const SearchJournal& journal);
// The question for a journal the level no longer matches: whether to forget it.
std::string StoppedSearchChangedQuestion(const SearchJournal& journal);

class StoppedSearches {
 public:
  StoppedSearches(const host::EditorRef& jed_app, JournalFiles& files, UserQuestions& questions)
      : jed_app_(jed_app), files_(files), questions_(questions) {}

  // Each journal that no running Quorvil holds, oldest first: removed without a word where the join
  // was made or every corner is at its saved position; where the corners are where a search leaves
  // them, the question whether to put them back; where the level is not as the search left it (changed, or
  // another level), the box that says so and asks whether to forget it; an unreadable journal named in a box
  // and removed. The editor is read on references of this call's own, released before any box. An editor
  // error ends it, the journal kept, and goes on to the error report. With no journal, no editor call.
  void Offer();

 private:
  void OfferOne(const std::string& name);

  const host::EditorRef& jed_app_;
  JournalFiles& files_;
  UserQuestions& questions_;
};

}  // namespace quorvil
