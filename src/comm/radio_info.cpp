// Radio information: the identity, firmware and memory checksum of a connected radio.
#include <cstdio>
#include <cstring>

#include "comm/op_connection.h"
#include "comm/operations.h"
#include "lang/messages.h"
#include "model/model_info.h"
#include "model/text_bytes.h"

namespace qrt {
namespace {

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Product information bytes 0-6, each as its character; a byte that has none (a control
// code, DEL, anything above 0x7E) as "\xNN", so that nothing is hidden and nothing acts
// on the screen.
std::string FirmwareText(const std::uint8_t* bytes, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t b = bytes[i];
    if (b >= 0x20 && b < 0x7F) {
      out += static_cast<char>(b);
    } else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    }
  }
  return out;
}

}  // namespace

OpResult ReadRadioInfo(ProgramSession& s, const LangText& t, OperationUi& ui, RadioInfo& info) {
  info = RadioInfo{};
  detail::Connection c(s, t, ui);
  if (OpResult r = c.Open(); !r.ok()) return r;
  ModelRecord radio{};
  if (OpResult r = c.EnterAndIdentify(radio); !r.ok()) return r;
  if (const OpResult r = detail::CheckModelForRead(radio); !r.ok()) return c.Fail(r.message);
  if (OpResult r = c.Check(s.ReadSerialNumber(info.serial.data())); !r.ok()) return r;
  if (OpResult r = c.Check(s.ReadChecksum(info.checksum.data())); !r.ok()) return r;
  if (OpResult r = c.Check(s.ReadProductInfo(info.product.data())); !r.ok()) return r;
  // Nothing is shown unless the radio was also released cleanly: a radio left in
  // programming mode must be reported, not hidden behind a dialog that looks like success.
  if (c.Finish() != CommResult::kOk) {
    MessageBox box = ErrorBox(t, msg::kCommunication);
    box.detail = LineAdvice(t, s.Port().Watch().Report());
    ui.Show(box);
    return OpResult::Failed(msg::kCommunication);
  }
  info.model = radio;
  return {};
}

RadioInfoRows FormatRadioInfo(const RadioInfo& info) {
  RadioInfoRows rows;
  const auto& sn = info.serial;
  rows.modelType = "  " + TrimRight(PrintableText(sn.data(), 12, FfByte::kSpace)) + ":" +
                   TrimRight(PrintableText(sn.data() + 12, 4, FfByte::kSpace));

  std::string band = BandText(TypeCode(info.model));
  // A radio that reports the restricted range works from 144 MHz up, whatever its band says.
  if ((info.product[10] & 0xC0) == 0xC0 && band == "136-174 MHz") band = "144-174 MHz";
  rows.frequency = "  " + band;

  rows.serialNumber = "  " + PrintableText(sn.data() + 16, 12, FfByte::kSpace);
  rows.firmware = "  " + FirmwareText(info.product.data(), 7);
  char hex[5];
  std::snprintf(hex, sizeof hex, "%02X%02X", info.checksum[0], info.checksum[1]);
  rows.checksum = std::string("  ") + hex;
  return rows;
}

std::string SerialNumberText(const std::array<std::uint8_t, 32>& block) {
  return TrimRight(PrintableText(block.data() + 16, 12, FfByte::kSpace));
}

}  // namespace qrt
