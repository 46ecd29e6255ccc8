// Whole-memory read and write of the radio.
#include <cstdio>
#include <cstring>
#include <optional>

#include "comm/op_connection.h"
#include "comm/operations.h"
#include "lang/format.h"
#include "lang/lang_text.h"
#include "lang/messages.h"
#include "lang/msg_history.h"
#include "lang/msg_station.h"
#include "model/data_password.h"
#include "model/forms.h"
#include "model/model_info.h"
#include "model/text_bytes.h"

namespace qrt {
namespace {

using detail::Connection;

constexpr int kProgressTotal = static_cast<int>(kSlotCount);

bool HasReadPassword(const ModelRecord& r) { return GetBits(r.data(), model::NoReadPassword) == 0; }
bool HasOverwritePassword(const ModelRecord& r) { return GetBits(r.data(), model::NoOverwritePassword) == 0; }

}  // namespace

std::optional<MessageBox> WritePasswordQuestion(const ModelRecord& data, const LangText& t) {
  const bool read = HasReadPassword(data), overwrite = HasOverwritePassword(data);
  if (!read && !overwrite) return std::nullopt;
  std::string text = t.Text(msg::kPasswordWriteIntro);
  if (read) text += "\n\"" + t.Text(msg::kReadPasswordLabel) + "\"";
  if (overwrite)
    text += "\n\"" + t.Text(msg::kOverwritePasswordLabel) + "\"\n\n" + t.Text(msg::kPasswordWriteOverwrite);
  text += "\n\n" + t.Text(msg::kPasswordWriteClose);
  return WarningBox(t, msg::kPasswordWriteIntro, Buttons::kOkCancel, std::move(text));
}

namespace {

// The radio's firmware generation (first character of its version text) must fit the
// data's model.
bool FirmwareFits(const ModelRecord& data, const std::uint8_t product[14]) {
  const char generation = RequiredFirmwareGeneration(data);
  return generation != '\0' && product[0] == static_cast<std::uint8_t>(generation);
}

// Product information byte 10, bits 6 and 7 both set: the radio works only in a restricted
// frequency range.
bool ReportsRestrictedRange(const std::uint8_t product[14]) { return (product[10] & 0xC0) == 0xC0; }

OpResult CheckRadioModel(const ModelRecord& radio, const ModelRecord& data) {
  bool fits = false;
  if (detail::IsAccessoryModel(radio)) {
    fits = ModelNameIndex(data) >= 0 && ModelNameIndex(radio) == ModelNameIndex(data);
  } else {
    fits = IsKnownModel(radio) && IsKnownType(radio) && TypeCode(radio) == TypeCode(data);
  }
  return fits && detail::SameModelInfo(radio, data) ? OpResult{} : OpResult::Failed(msg::kModelMismatch);
}

// Range-restriction step: a radio that reports the restricted frequency range gets data
// within that range, after the user agreed. kOk, or the result to end the write with.
OpResult RangeRestrictionStep(Connection& c, RadioImage& image, const std::uint8_t product[14]) {
  const bool restricted = ReportsRestrictedRange(product) && !IsRangeRestrictionExempt(image.Model());
  if (restricted && AnyChannelBelowRestrictedRange(image)) {
    if (c.ui().Show(WarningBox(c.texts(), msg::kRestrictedChannels, Buttons::kOkCancel)) != Answer::kOk)
      return c.Cancel();
  }
  if (restricted)
    WriteRestrictedAlignment(image);
  else
    WriteDefaultAlignment(image);
  if (restricted && AnyTestFrequencyBelowRestrictedRange(image)) {
    if (c.ui().Show(WarningBox(c.texts(), msg::kRestrictedTestFreqs, Buttons::kOkCancel)) != Answer::kOk)
      return c.Cancel();
    BringTestFrequenciesIntoRange(image);
  }
  return c.Check(CommResult::kOk);
}

// The verify failure, naming the address as a memory map does ("0x1C5").
OpResult FailVerify(Connection& c, int address) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%03X", static_cast<unsigned>(address));
  return c.Fail(msg::kVerifyMismatch, FormatText(c.texts().Text(msg::kVerifyMismatch), {text}));
}

// A verify that could not finish. Every block was in the radio before it began, so the
// message says that the data was written, not only that the line failed.
OpResult FailUnverified(Connection& c, CommResult rc) {
  if (c.Stopped()) {
    const LangText& t = c.texts();
    return c.Fail(msg::kInterrupted, t.Text(msg::kInterrupted) + "\n\n" + t.Text(msg::kWrittenVerifyStopped));
  }
  if (rc != CommResult::kOk) return c.Fail(msg::kWrittenNotVerified);
  return {};
}

// Reads the written blocks back before the session ends. kOk when they all came back as sent
// (the session is still open then); otherwise the result the write ends with, shown.
OpResult VerifyStep(Connection& c, const RadioImage& image, const std::function<void()>& verifying) {
  ProgramSession& s = c.session();
  if (verifying) verifying();
  // The radio now keeps the read password of the data just written and answers the reads
  // of the protected areas only after it.
  if (HasPassword(image, false)) {
    c.ui().PasswordFollows();
    const CommResult rc = s.SendReadPassword(PasswordDigits(image, false));
    // Refused: the radio's read password is not the one written.
    if (rc == CommResult::kRefused) return FailVerify(c, static_cast<int>(area::ReadPassword.offset));
    if (OpResult r = FailUnverified(c, rc); !r.ok()) return r;
  }
  int firstDifference = -1;
  const CommResult rc = ReadBackWritten(s, image.working, firstDifference, [&](int slot) {
    c.ui().Progress(slot, kProgressTotal);
    return !c.Stopped();
  });
  if (OpResult r = FailUnverified(c, rc); !r.ok()) return r;
  if (firstDifference >= 0) return FailVerify(c, firstDifference);
  return {};
}

}  // namespace

OpResult CheckRadioForData(const ModelRecord& radio, const std::array<std::uint8_t, 14>& product,
                           const ModelRecord& data) {
  if (OpResult r = CheckRadioModel(radio, data); !r.ok()) return r;
  return FirmwareFits(data, product.data()) ? OpResult{} : OpResult::Failed(msg::kModelMismatch);
}

CommResult ReadBackWritten(ProgramSession& s, const ImageBytes& sent, int& firstDifference,
                           const std::function<bool(int slot)>& step) {
  firstDifference = -1;
  for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
    if (!SlotInRanges(kWriteRanges, slot)) continue;
    if (step && !step(static_cast<int>(slot))) return CommResult::kFailed;
    const auto address = static_cast<std::uint16_t>(slot * kSlotSize);
    std::uint8_t block[kSlotSize];
    if (s.ReadBlock(block, address, kSlotSize) != CommResult::kOk) return CommResult::kFailed;
    for (std::size_t i = 0; i < kSlotSize; ++i) {
      if (block[i] != sent[address + i]) {
        firstDifference = static_cast<int>(address + i);
        return CommResult::kOk;
      }
    }
  }
  return CommResult::kOk;
}

OpResult ReadRadio(ProgramSession& s, RadioImage& image, const LangText& t, OperationUi& ui,
                   std::array<std::uint8_t, 32>* serialOut) {
  Connection c(s, t, ui);
  ui.Progress(0, kProgressTotal);
  if (OpResult r = c.Open(); !r.ok()) return r;
  ModelRecord radio{};
  if (OpResult r = c.EnterAndIdentify(radio); !r.ok()) return r;
  if (const OpResult r = detail::CheckModelForRead(radio); !r.ok()) return c.Fail(r.message);

  std::uint8_t product[14], serial[32];
  if (OpResult r = c.Check(s.ReadProductInfo(product)); !r.ok()) return r;
  if (OpResult r = c.Check(s.ReadSerialNumber(serial)); !r.ok()) return r;
  if (serialOut != nullptr) std::copy(std::begin(serial), std::end(serial), serialOut->begin());

  // The read lands in a copy and reaches the transfer image only once it is complete.
  // Ranges that are never read keep what the program's data holds there.
  ImageBytes read = image.working;
  if (HasReadPassword(radio)) {
    const Area msgArea = area::EmbeddedMessage;
    if (OpResult r = c.Check(s.ReadBlock(read.data() + msgArea.offset, msgArea.offset, msgArea.size)); !r.ok())
      return r;
    const std::string line1 = EmbeddedLineText(read.data() + msgArea.offset);
    const std::string line2 = EmbeddedLineText(read.data() + msgArea.offset + 32);
    if (OpResult r = c.PasswordStep(true, line1, line2); !r.ok()) return r;
  }

  int done = 0;
  for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
    if (!SlotInRanges(kReadRanges, slot)) continue;
    ui.Progress(done, kProgressTotal);
    if (OpResult r = c.Check(CommResult::kOk); !r.ok()) return r;  // stopped by the user: not one block more
    const auto address = static_cast<std::uint16_t>(slot * kSlotSize);
    if (OpResult r = c.Check(s.ReadBlock(read.data() + address, address, kSlotSize)); !r.ok()) return r;
    ++done;
  }
  ui.Progress(kProgressTotal, kProgressTotal);
  // Every block arrived; a lost answer to the end of the session does not undo that.
  // The data is complete: a radio that missed the end is no failed transfer.
  (void)c.Finish();

  std::memcpy(read.data() + area::ModelRecord.offset, radio.data(), radio.size());
  image.transfer = read;
  ui.Show(InfoBox(t, msg::kReadDone, msg::kReadDoneCaption));
  return {};
}

void FinishRead(RadioImage& image) {
  image.CommitTransfer();
  UpdateBandFromModel(image);
  PostLoadFixup(image);
  image.MarkSaved();
}

namespace {

// The write from the opened connection on. `keep` turns true once every block is in the
// radio: from then on the data's changes belong to what the radio holds.
OpResult WriteSteps(Connection& c, RadioImage& image, const WriteOptions& options, bool& keep) {
  ProgramSession& s = c.session();
  OperationUi& ui = c.ui();
  if (OpResult r = c.Open(); !r.ok()) return r;
  ModelRecord radio{};
  if (OpResult r = c.EnterAndIdentify(radio); !r.ok()) return r;
  std::array<std::uint8_t, 14> product{};
  if (const OpResult r = CheckRadioModel(radio, image.Model()); !r.ok()) return c.Fail(r.message);
  if (OpResult r = c.Check(s.ReadProductInfo(product.data())); !r.ok()) return r;
  if (!FirmwareFits(image.Model(), product.data())) return c.Fail(msg::kModelMismatch);
  if (options.serial != nullptr || options.expectSerial != nullptr) {
    std::array<std::uint8_t, 32> serial{};
    if (OpResult r = c.Check(s.ReadSerialNumber(serial.data())); !r.ok()) return r;
    if (options.serial != nullptr) *options.serial = serial;
    if (options.expectSerial != nullptr && serial != *options.expectSerial) {
      const std::string text = FormatText(c.texts().Text(msg::kOtherRadio),
                                          {SerialNumberText(serial), SerialNumberText(*options.expectSerial)});
      return c.Fail(msg::kOtherRadio, text);
    }
  }
  if (OpResult r = RangeRestrictionStep(c, image, product.data()); !r.ok()) return r;
  if (HasOverwritePassword(radio)) {
    if (OpResult r = c.PasswordStep(false, {}, {}); !r.ok()) return r;
  }
  SetBits(image.At(area::ModelRecord.offset), model::EightFixed, ModelNameIndex(image.Model()) == 0 ? 1 : 0);

  c.SetWriting(true);
  for (std::size_t slot = 0; slot < kSlotCount; ++slot) {
    ui.Progress(static_cast<int>(slot), kProgressTotal);
    if (!SlotInRanges(kWriteRanges, slot)) continue;
    if (OpResult r = c.Check(CommResult::kOk); !r.ok()) return r;
    const auto address = static_cast<std::uint16_t>(slot * kSlotSize);
    if (OpResult r = c.Check(s.WriteBlock(image.At(address), address, kSlotSize)); !r.ok()) return r;
  }
  c.SetWriting(false);
  keep = true;
  if (options.verify) {
    if (OpResult r = VerifyStep(c, image, options.verifying); !r.ok()) return r;
  }
  if (options.checksum != nullptr) {
    // Asked only for the record: a radio that does not answer it still holds the data.
    std::array<std::uint8_t, 2> sum{};
    if (s.ReadChecksum(sum.data()) == CommResult::kOk) *options.checksum = sum;
  }
  ui.Progress(kProgressTotal, kProgressTotal);
  // The data is complete: a radio that missed the end is no failed transfer.
  (void)c.Finish();
  ui.Show(InfoBox(c.texts(), options.verify ? msg::kWriteVerifiedDone : msg::kWriteDone, msg::kWriteDoneCaption));
  return {};
}

}  // namespace

OpResult WriteRadio(ProgramSession& s, RadioImage& image, const LangText& t, OperationUi& ui,
                    const WriteOptions& options) {
  std::string scanText;
  if (CheckScanSettings(image, t, scanText) != ModelResult::kOk) {
    ui.Show(ErrorBox(t, msg::kScanSettings, scanText));
    return OpResult::Failed(msg::kScanSettings);
  }
  ui.Progress(0, kProgressTotal);
  if (auto question = WritePasswordQuestion(image.Model(), t)) {
    if (ui.Show(*question) != Answer::kOk) return OpResult::Cancelled();
  }

  // Only the range-restriction step and the model-variant bit may change the program's
  // data, and only a write that went through keeps those changes.
  struct Restore {
    explicit Restore(RadioImage& i) : image(i), before(i.working) {}
    RadioImage& image;
    ImageBytes before;
    bool keep = false;
    ~Restore() {
      if (!keep) image.working = before;
    }
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;
  } restore{image};

  Connection c(s, t, ui);
  OpResult result = WriteSteps(c, image, options, restore.keep);
  result.partlyWritten = c.LeftPartlyWritten();
  return result;
}

}  // namespace qrt
