#pragma once
// A serial line inside one process: the radio's thread at one end, the program's
// SerialDevice at the other, and between them two queues. Each byte the program sends
// carries the speed and framing set at that moment, as a pseudo-terminal reports them, so
// the radio hears a wrong speed as it would on a wire. The virtual radio uses it where
// there is no pseudo-terminal (Windows); it builds everywhere, so its tests run on Linux.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sim/line_end.h"

namespace qrt {

class InProcessLine final : public RadioLineEnd, public std::enable_shared_from_this<InProcessLine> {
 public:
  // The name a program opens; the line serves only its own process.
  static constexpr const char* kName = "virtual";

  static std::shared_ptr<InProcessLine> Make();

  // The radio's end.
  SimResult Open(std::string& error) override;
  void Close() override;
  const std::string& PortName() const override { return name_; }
  SimResult Settings(int& baud, bool& twoStop, bool& framingOk) const override;
  SimResult Receive(std::deque<LineByte>& in, Clock::time_point deadline, const std::atomic<bool>& stop) override;
  SimResult Send(const std::uint8_t* data, std::size_t n, Clock::time_point giveUp,
                 const std::atomic<bool>& stop) override;
  void Wake() override;
  std::unique_ptr<SerialDevice> Connect() override;

  // The program's end (InProcessLine's SerialDevice calls these).
  // kOk, or kLineBusy while another device holds the program's end.
  SimResult Attach();
  void Detach();
  // kOk, or kBadLineSettings (the line keeps the settings it had).
  SimResult SetLine(int baud, char parity, int dataBits, int stopBits);
  void ProgramSend(const std::uint8_t* data, std::size_t n);
  std::size_t ProgramReceive(std::uint8_t* data, std::size_t n, Clock::time_point deadline);
  std::vector<std::uint8_t> ProgramPurge();

 private:
  InProcessLine() = default;

  const std::string name_ = kName;
  mutable std::mutex mu_;
  std::condition_variable toRadioCv_, toProgramCv_;
  std::deque<LineByte> toRadio_;
  std::deque<std::uint8_t> toProgram_;
  // A raw line at 9600 baud with one stop bit until the program sets it, as a fresh
  // pseudo-terminal is.
  int baud_ = 9600;
  bool twoStop_ = false;
  bool framingOk_ = true;
  bool attached_ = false;
  bool open_ = false;
};

}  // namespace qrt
