// Undo and redo over the whole image: steps, the redo list a new edit drops, the depth.
#include "model/image_history.h"

#include <gtest/gtest.h>

namespace qrt {
namespace {

ImageBytes With(std::uint8_t value, std::size_t at = 0x20) {
  ImageBytes b{};
  b.fill(0xFF);
  b[at] = value;
  return b;
}

TEST(ImageHistory, UndoAndRedoWalkTheRecordedStatesAndANewEditDropsTheRedoSteps) {
  ImageHistory h;
  h.Reset(With(0));
  EXPECT_FALSE(h.Record(With(0))) << "an unchanged image makes no step";
  EXPECT_TRUE(h.Record(With(1)));
  EXPECT_TRUE(h.Record(With(2)));
  ImageBytes image = With(2);
  ASSERT_TRUE(h.Undo(image));
  EXPECT_EQ(image, With(1));
  ASSERT_TRUE(h.Undo(image));
  EXPECT_EQ(image, With(0));
  EXPECT_FALSE(h.Undo(image));
  EXPECT_EQ(image, With(0)) << "nothing to undo leaves the image alone";
  ASSERT_TRUE(h.Redo(image));
  EXPECT_EQ(image, With(1));
  EXPECT_TRUE(h.CanRedo());
  // An edit after an undo drops what could have been redone.
  EXPECT_TRUE(h.Record(With(7)));
  EXPECT_FALSE(h.CanRedo());
  EXPECT_FALSE(h.Redo(image));
  ASSERT_TRUE(h.Undo(image));
  EXPECT_EQ(image, With(1));
}

TEST(ImageHistory, EachStepKeepsItsNameThroughUndoAndRedo) {
  ImageHistory h;
  h.Reset(With(0));
  EXPECT_EQ(h.UndoLabel(), "");
  h.Record(With(1), "Channels");
  h.Record(With(2), "Scan");
  EXPECT_EQ(h.UndoLabel(), "Scan");
  ImageBytes image = With(2);
  ASSERT_TRUE(h.Undo(image));
  EXPECT_EQ(h.UndoLabel(), "Channels");
  EXPECT_EQ(h.RedoLabel(), "Scan") << "Redo names the change Undo took back";
  ASSERT_TRUE(h.Undo(image));
  EXPECT_EQ(h.UndoLabel(), "");
  EXPECT_EQ(h.RedoLabel(), "Channels");
  ASSERT_TRUE(h.Redo(image));
  EXPECT_EQ(h.UndoLabel(), "Channels");
  EXPECT_EQ(h.RedoLabel(), "Scan");
  h.Reset(image);
  EXPECT_EQ(h.RedoLabel(), "");
}

TEST(ImageHistory, ResetClearsBothListsAndRebaseMakesNoStep) {
  ImageHistory h;
  h.Reset(With(0));
  h.Record(With(1));
  ImageBytes image = With(1);
  h.Undo(image);
  h.Reset(With(5));
  EXPECT_FALSE(h.CanUndo());
  EXPECT_FALSE(h.CanRedo());
  // A change the radio demanded: no step, but the next undo returns to it, not before it.
  h.Rebase(With(6));
  EXPECT_FALSE(h.CanUndo());
  h.Record(With(7));
  image = With(7);
  ASSERT_TRUE(h.Undo(image));
  EXPECT_EQ(image, With(6));
}

TEST(ImageHistory, TheOldestStepsGoOnceTheDepthIsReached) {
  ImageHistory h(3);
  h.Reset(With(0));
  for (std::uint8_t v = 1; v <= 5; ++v) h.Record(With(v));
  EXPECT_EQ(h.UndoCount(), 3U);
  ImageBytes image = With(5);
  while (h.Undo(image)) {
  }
  EXPECT_EQ(image, With(2)) << "states 0 and 1 fell off the end";
}

}  // namespace
}  // namespace qrt
