/*
 * Ties the history store into read and write transfers. ReadBeforeWrite reads the radio through
 * QuietReadUi, which passes everything to the caller's front end except the read-done message and
 * records whether a read password went unanswered; the memory read then becomes the before-write
 * copy through KeepRead. PreviewWrite compares that memory with the data about to be sent, as
 * values and as bytes of the write ranges. WriteAfterRead writes with the serial read before as
 * the expected serial, then keeps the after-write copy. ImageOfMemory, RestoreImage and
 * ChangedValueCounts turn kept copies back into data sets.
 */
#include "history/history_flows.h"

#include <algorithm>

#include "files/file_flows.h"
#include "lang/format.h"
#include "lang/lang_text.h"
#include "lang/messages.h"
#include "lang/msg_history.h"
#include "model/layout.h"
#include "model/model_info.h"

namespace qrt {
namespace {

// The operations' front end, without the message that ends a read: the read before a
// write is a step of the write.
class QuietReadUi final : public OperationUi {
 public:
  explicit QuietReadUi(OperationUi& inner) : inner_(inner) {}
  Answer Show(const MessageBox& box) override {
    // The read-done message is answered with Ok without reaching the inner front end; every other
    // box is shown.
    if (box.number == msg::kReadDone) return Answer::kOk;
    return inner_.Show(box);
  }
  void Progress(int done, int total) override { inner_.Progress(done, total); }
  // Only the read password is tracked: notGiven_ is set when the inner front end cannot ask for
  // it, or asked and got no answer. Other titles pass straight through.
  std::optional<std::string> AskPassword(int title, const std::string& line1, const std::string& line2) override {
    // A read password no one can give is left out: the write may go on without the read.
    if (title == msg::kReadPasswordLabel && !inner_.CanAskPassword(title)) {
      notGiven_ = true;
      return std::nullopt;
    }
    std::optional<std::string> given = inner_.AskPassword(title, line1, line2);
    if (!given && title == msg::kReadPasswordLabel) notGiven_ = true;
    return given;
  }
  bool Interrupted() override { return inner_.Interrupted(); }
  void PasswordFollows() override { inner_.PasswordFollows(); }
  bool CanAskPassword(int title) override { return inner_.CanAskPassword(title); }
  bool NotGiven() const { return notGiven_; }

 private:
  OperationUi& inner_;
  bool notGiven_ = false;
};

}  // namespace

// A default HistoryOutcome has result kOff, so a null or disabled store reports that without
// touching any folder.
HistoryOutcome KeepRead(HistoryStore* store, const SerialBlock& serial, const ImageBytes& memory, HistoryKind kind) {
  if (store == nullptr || !store->Enabled()) return {};
  return store->Add(SerialNumberText(serial), kind, memory);
}

std::optional<MessageBox> HistoryWarning(const LangText& t, const HistoryOutcome& outcome) {
  // kOk, kSameAsLast and kOff need no warning, so only kFailed gives a box.
  if (outcome.result != HistoryResult::kFailed) return std::nullopt;
  return WarningBox(t, msg::kHistoryNotKept, Buttons::kOk,
                    FormatText(t.Text(msg::kHistoryNotKept), {outcome.path, SystemErrorText(outcome.sysError)}));
}

PreRead ReadBeforeWrite(ProgramSession& s, const LangText& t, OperationUi& ui, HistoryStore* store) {
  PreRead pre;
  RadioImage image;
  NewDataSet(image, DefaultModelRecord());
  QuietReadUi quiet(ui);
  pre.result = ReadRadio(s, image, t, quiet, &pre.serial);
  if (!pre.result.ok()) {
    // Set only when the read was cancelled and the quiet front end recorded an unanswered read
    // password; any other failure leaves it false.
    pre.readPasswordNotGiven = quiet.NotGiven() && pre.result.cancelled();
    return pre;
  }
  // HistoryImage takes the unread ranges from a new data set, so the preview and the copy do not
  // depend on the data open now.
  pre.memory = HistoryImage(image.transfer);
  pre.kept = KeepRead(store, pre.serial, pre.memory, HistoryKind::kBeforeWrite);
  return pre;
}

std::string HistoryTimeText(const std::string& stamp) {
  // Positions 0-3, 4-5 and 6-7 are the date, position 8 (the dash) is skipped, and 9-10, 11-12 and
  // 13-14 are the time; any stamp not 15 characters long comes back unchanged.
  if (stamp.size() != 15) return stamp;
  return stamp.substr(0, 4) + "-" + stamp.substr(4, 2) + "-" + stamp.substr(6, 2) + " " + stamp.substr(9, 2) + ":" +
         stamp.substr(11, 2) + ":" + stamp.substr(13, 2);
}

RadioImage ImageOfMemory(const ImageBytes& memory) {
  RadioImage image;
  NewDataSet(image, DefaultModelRecord());
  image.transfer = memory;
  FinishRead(image);
  return image;
}

// Unlike ImageOfMemory, no new data set and no FinishRead: the transfer bytes are committed as
// they are, the band is taken from the model, and the image is marked saved.
RadioImage RestoreImage(const ImageBytes& memory) {
  RadioImage image;
  image.transfer = memory;
  image.CommitTransfer();
  UpdateBandFromModel(image);
  image.MarkSaved();
  return image;
}

WritePreview PreviewWrite(const ImageBytes& radio, const RadioImage& data, const LangText& t) {
  WritePreview preview;
  preview.values = CompareItems(ImageOfMemory(radio), data, t);
  // The bytes as the write sends them: it sets the model's status bit and rebuilds the band
  // block itself.
  RadioImage sent = data;
  // The bit is set to 1 when the model's name index is 0, else to 0, before counting bytes.
  SetBits(sent.At(area::ModelRecord.offset), model::EightFixed, ModelNameIndex(sent.Model()) == 0 ? 1 : 0);
  WriteDefaultAlignment(sent);
  // Each byte of a write range that differs from the radio's counts once; two changed bytes in one
  // range and one in another give 3.
  for (const Area& r : kWriteRanges)
    for (std::size_t i = r.offset; i < r.end(); ++i) preview.bytes += sent.working[i] != radio[i] ? 1 : 0;
  return preview;
}

std::vector<std::string> PreviewLines(const WritePreview& preview, const LangText& t) {
  std::vector<std::string> lines;
  lines.reserve(preview.values.size() + 1);
  for (const ItemDifference& d : preview.values) lines.push_back(DifferenceLine(d));
  if (preview.values.empty() && preview.bytes > 0)
    lines.push_back(FormatText(t.Text(msg::kOnlyBytesDiffer), {std::to_string(preview.bytes)}));
  return lines;
}

OpResult WriteAfterRead(ProgramSession& s, RadioImage& data, const LangText& t, OperationUi& ui, WriteOptions options,
                        const PreRead& before, HistoryStore* store, HistoryOutcome& keptAfter) {
  // `options` is a copy, so the caller's options keep their own expectSerial; the pointer refers
  // into `before`, which outlives this call.
  options.expectSerial = &before.serial;
  const OpResult result = WriteRadio(s, data, t, ui, options);
  // On failure `keptAfter` is left as the caller passed it.
  if (result.ok())
    keptAfter = KeepRead(store, before.serial, AfterWriteImage(before.memory, data.working), HistoryKind::kAfterWrite);
  return result;
}

const HistoryCopy* LastBeforeWrite(const std::vector<HistoryCopy>& copies) {
  // Copies lists oldest first, so searching from the back finds the newest before-write copy.
  const auto it = std::find_if(copies.rbegin(), copies.rend(),
                               [](const HistoryCopy& c) { return c.kind == HistoryKind::kBeforeWrite; });
  return it == copies.rend() ? nullptr : &*it;
}

std::vector<int> ChangedValueCounts(const std::vector<HistoryCopy>& copies, const LangText& t) {
  std::vector<int> counts;
  counts.reserve(copies.size());
  std::optional<RadioImage> previous;
  for (const HistoryCopy& copy : copies) {
    ImageBytes memory{};
    if (LoadHistoryCopy(copy, memory) != HistoryResult::kOk) {
      // An unreadable copy counts -1 and leaves `previous` alone, so the next readable copy is
      // compared with the last readable one.
      counts.push_back(-1);
      continue;
    }
    RadioImage image = ImageOfMemory(memory);
    counts.push_back(previous ? static_cast<int>(CompareItems(*previous, image, t).size()) : 0);
    previous = image;
  }
  return counts;
}

}  // namespace qrt
