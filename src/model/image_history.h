#pragma once
// Undo and redo over the whole radio image. A step is the difference between two states
// the editors reported as accepted: whatever one user action changed (one cell, a paste of
// several rows with its side effects) goes back in one step. The image is small (2 KB), so
// a step keeps the whole image rather than a list of changed bytes.
#include <cstddef>
#include <string>
#include <vector>

#include "model/radio_image.h"

namespace qrt {

class ImageHistory {
 public:
  explicit ImageHistory(std::size_t depth = 500) : depth_(depth) {}

  // Starts afresh from `now` (a new, opened or read data set): nothing to undo or redo.
  void Reset(const ImageBytes& now);
  // After an accepted edit: when `now` differs from the last recorded state, that state
  // becomes one undo step and the redo steps are dropped. Returns true when a step was made.
  // `label` names the change for the Undo and Redo commands (the front end's words).
  bool Record(const ImageBytes& now, std::string label = {});
  // Takes `now` as the current state without making a step (a change the user did not
  // make, such as a bit the radio demands on a write).
  void Rebase(const ImageBytes& now);

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  // Puts the state before the last step (or after the last undone step) into `image`;
  // false, and `image` unchanged, when there is none.
  bool Undo(ImageBytes& image);
  bool Redo(ImageBytes& image);
  std::size_t UndoCount() const { return undo_.size(); }
  // What Undo and Redo would take back or do again (empty without a step or a label).
  const std::string& UndoLabel() const;
  const std::string& RedoLabel() const;

 private:
  std::size_t depth_;
  bool started_ = false;
  ImageBytes current_{};
  struct Step {
    ImageBytes state;   // the image on the far side of the change
    std::string label;  // what the change was
  };
  std::vector<Step> undo_;
  std::vector<Step> redo_;
};

}  // namespace qrt
