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

class TonePlayer {
 public:
  virtual ~TonePlayer() = default;
  // Starts playing a WAV file. `ended` is called later, on this thread, once the sound has
  // stopped: true when it played (to its end or until stopped), false when it could not be
  // played (no sound device, a file it cannot read).
  virtual void Play(const std::string& file, std::function<void(bool played)> ended) = 0;
  // Stops the sound; false when it goes on playing all the same.
  virtual bool Stop() = 0;
};

// What the module exports, as a plain C function: a new player, owned by the caller.
using TonePlayerFactory = TonePlayer* (*)();
inline constexpr const char* kTonePlayerFactory = "qrt506m_create_tone_player";

// Loads the module on first use (it then stays for the program's life) and makes a player.
// nullptr when the module cannot be loaded; `why` then says why.
std::unique_ptr<TonePlayer> MakeTonePlayer(std::string* why = nullptr);

}  // namespace qrt
