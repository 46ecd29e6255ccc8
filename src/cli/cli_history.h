#pragma once
// The radio history in the radio verbs: the store they keep copies in (none with
// --no-history), and the write that reads the radio first, keeps the copies around it and
// previews what it will change.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/radio_run.h"
#include "history/history_flows.h"
#include "history/history_store.h"

namespace qrt::cli {

// The store of the user's data folder; null with --no-history.
std::unique_ptr<HistoryStore> OpenHistory(const Context& c);
// The same store for listing, whether or not copies are kept.
HistoryStore ListingStore();

// Keeps a read and warns on the radio's terminal after it when the copy could not be kept.
void KeepReadCopy(const Context& c, TerminalUi& ui, HistoryStore* store, const SerialBlock& serial,
                  const ImageBytes& memory);

struct WriteJob {
  bool verify = false;
  bool dryRun = false;            // read and preview, send nothing
  HistoryStore* store = nullptr;  // where the copies go; null keeps none
  bool readFirst = true;          // false with --no-history (and no --dry-run): the write alone
};

enum class WriteEnd {
  kWritten,    // the radio took the data
  kUnchanged,  // it held the data already: nothing was sent
  kDryRun,     // the changes were listed, nothing was sent
  kFailed,     // `result` says why (shown)
};
struct WriteRun {
  WriteEnd end = WriteEnd::kFailed;
  OpResult result = OpResult::Cancelled();
  SerialBlock serial{};
  int changes = 0;  // values (or bytes) the write changes
};

// The read before a write on the radio of `run`, its copy kept in `store` (null: none). A
// read password that cannot be had is not asked for (readPasswordNotGiven).
PreRead ReadRadioBeforeWrite(Context& c, RadioRun& run, HistoryStore* store);

// Writes `data` to the radio of `run`: the read before it (`before` when the caller has
// made it already), the preview (printed for a dry run), the write checked against the
// radio read, and the copies. Warnings about copies not kept come last.
WriteRun RunWrite(Context& c, RadioRun& run, RadioImage& data, const WriteJob& job,
                  const std::optional<PreRead>& before = std::nullopt);

}  // namespace qrt::cli
