#pragma once
// The radio history in the transfers every front end runs: the copy kept of a read, the
// read before a write (its copy and the preview of what the write will change), the write
// checked against the radio read before it, and the copy after it. Nothing here stops a
// transfer because a copy could not be kept: the caller shows the warning afterwards.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "comm/operations.h"
#include "history/history_store.h"
#include "lang/message_box.h"
#include "model/compare.h"

namespace qrt {

class LangText;

using SerialBlock = std::array<std::uint8_t, 32>;

// Keeps a read of the radio with serial-number block `serial` (`memory` as the read left
// it). A null or disabled store keeps nothing (kOff).
HistoryOutcome KeepRead(HistoryStore* store, const SerialBlock& serial, const ImageBytes& memory,
                        HistoryKind kind = HistoryKind::kRead);

// The warning to show after a transfer whose copy could not be kept; nullopt otherwise.
std::optional<MessageBox> HistoryWarning(const LangText& t, const HistoryOutcome& outcome);

// The read before a write: the radio read as Read reads it (its read password asked where
// it has one), without the message that a read ends with.
struct PreRead {
  OpResult result = OpResult::Cancelled();
  ImageBytes memory{};  // the radio's memory (read ranges), valid when result.ok()
  SerialBlock serial{};
  HistoryOutcome kept;  // the before-write copy
  // The read failed because the radio has a read password the front end did not give (no
  // source, or Cancel): the front end may still write, without copy or preview.
  bool readPasswordNotGiven = false;
};
PreRead ReadBeforeWrite(ProgramSession& s, const LangText& t, OperationUi& ui, HistoryStore* store);

// What writing `data` would change on a radio that holds `radio`: the values in the words
// of Compare ("KEY: radio's -> data's"), and the bytes the write sends that differ from the
// radio's (after the changes every write makes: the model's status bit and the band
// block). Nothing changes when `bytes` is 0.
struct WritePreview {
  std::vector<ItemDifference> values;
  int bytes = 0;
  bool Nothing() const { return bytes == 0; }
};
WritePreview PreviewWrite(const ImageBytes& radio, const RadioImage& data, const LangText& t);
// The preview as lines: one per value, and a note when only bytes no editor shows differ.
std::vector<std::string> PreviewLines(const WritePreview& preview, const LangText& t);

// The write after its read: fails without sending a block when another radio is on the
// port now; on success the after-write copy is kept (`keptAfter`).
OpResult WriteAfterRead(ProgramSession& s, RadioImage& data, const LangText& t, OperationUi& ui, WriteOptions options,
                        const PreRead& before, HistoryStore* store, HistoryOutcome& keptAfter);

// The copy a restore writes back by default: the newest before-write copy. Null when the
// radio has none.
const HistoryCopy* LastBeforeWrite(const std::vector<HistoryCopy>& copies);
// How many values each copy differs in from the one before it (0 for the first; -1 where a
// copy cannot be read).
std::vector<int> ChangedValueCounts(const std::vector<HistoryCopy>& copies, const LangText& t);
// A copy's time stamp "YYYYMMDD-HHMMSS" as "YYYY-MM-DD HH:MM:SS" (any other text as it is).
std::string HistoryTimeText(const std::string& stamp);
// A data set of a copy's memory as a read leaves it, for comparing and opening.
RadioImage ImageOfMemory(const ImageBytes& memory);
// The data set that writes a copy back: its bytes as they were kept, without the fix-ups a
// data file gets when it is opened, so that the radio gets back exactly what it held.
RadioImage RestoreImage(const ImageBytes& memory);

}  // namespace qrt
