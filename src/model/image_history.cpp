/*
 * Keeps the current image and two stacks of whole-image snapshots, each with its label. Record
 * moves the previous state onto the undo stack and empties redo; Undo and Redo swap the current
 * state with the top of one stack and push it onto the other. Until Reset runs, Record or Rebase
 * only starts the history.
 */
#include "model/image_history.h"

namespace qrt {

void ImageHistory::Reset(const ImageBytes& now) {
  undo_.clear();
  redo_.clear();
  current_ = now;
  started_ = true;
}

bool ImageHistory::Record(const ImageBytes& now, std::string label) {
  if (!started_) {
    Reset(now);
    return false;
  }
  // An unchanged image makes no step, so a report of no change leaves redo intact.
  if (now == current_) return false;
  // The oldest step goes once the depth is reached; a long session keeps its recent steps.
  if (undo_.size() >= depth_ && !undo_.empty()) undo_.erase(undo_.begin());
  undo_.push_back({current_, std::move(label)});
  redo_.clear();
  current_ = now;
  return true;
}

void ImageHistory::Rebase(const ImageBytes& now) {
  if (!started_) {
    Reset(now);
    return;
  }
  current_ = now;
}

bool ImageHistory::Undo(ImageBytes& image) {
  if (undo_.empty()) return false;
  Step step = std::move(undo_.back());
  undo_.pop_back();
  // The label moves with the step, so Redo names the same change Undo took back.
  redo_.push_back({current_, std::move(step.label)});
  current_ = step.state;
  image = current_;
  return true;
}

bool ImageHistory::Redo(ImageBytes& image) {
  if (redo_.empty()) return false;
  Step step = std::move(redo_.back());
  redo_.pop_back();
  undo_.push_back({current_, std::move(step.label)});
  current_ = step.state;
  image = current_;
  return true;
}

const std::string& ImageHistory::UndoLabel() const {
  // A static empty string lets an empty label be returned by reference.
  static const std::string kNone;
  return undo_.empty() ? kNone : undo_.back().label;
}

const std::string& ImageHistory::RedoLabel() const {
  static const std::string kNone;
  return redo_.empty() ? kNone : redo_.back().label;
}

}  // namespace qrt
