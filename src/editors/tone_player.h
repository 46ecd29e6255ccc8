#pragma once
// The calling alert tone's preview plays through Qt Multimedia, which brings some twenty
// audio libraries along and made every start of the program twice as slow. Only the play
// button needs them, so the player lives in a small module of its own (qrt506m-sound.so,
// tone_player_module.cpp), loaded the first time the button is pressed. The interface is
// plain C++ so that the module and the program share no Qt meta-objects.
#include <functional>
#include <memory>
#include <string>

namespace qrt {

// What Play did at once.
enum class [[nodiscard]] ToneStart{
    kStarted,   // the sound is on its way; `ended` tells its end
    kNoDevice,  // the machine has no sound output: nothing plays and `ended` is never called
};

class TonePlayer {
 public:
  virtual ~TonePlayer() = default;
  // Starts playing a WAV file. Once started, `ended` is called later, on this thread, when
  // the sound has stopped: true when it played (to its end or until stopped), false when it
  // could not be played (a file it cannot read, a device that failed).
  virtual ToneStart Play(const std::string& file, std::function<void(bool played)> ended) = 0;
  // Stops the sound; false when it goes on playing all the same.
  virtual bool Stop() = 0;
};

// Whether the machine has a sound output now. A sound effect without one neither plays nor
// fails: it stays "playing" for ever, so the player asks first. Tests give their own answer.
using AudioOutputCheck = bool (*)();

// What the module exports, as a plain C function: a new player, owned by the caller, that
// asks `check` (nullptr: the machine's own list of sound outputs) before each tone.
using TonePlayerFactory = TonePlayer* (*)(AudioOutputCheck check);
inline constexpr const char* kTonePlayerFactory = "qrt506m_create_tone_player";

// Loads the module on first use (it then stays for the program's life) and makes a player.
// nullptr when the module cannot be loaded; `why` then says why.
std::unique_ptr<TonePlayer> MakeTonePlayer(std::string* why = nullptr, AudioOutputCheck check = nullptr);

}  // namespace qrt
