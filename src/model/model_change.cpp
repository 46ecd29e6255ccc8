// Changing the model of a data set, and the fix-up that follows a load. The decision of
// what a change resets is made here so that the Model Information dialog only asks.
#include <algorithm>
#include <cstring>

#include "lang/lang_text.h"
#include "lang/messages.h"
#include "model/channels.h"
#include "model/model_info.h"

namespace qrt {

namespace {

void AddLine(std::string& text, const std::string& line) {
  if (!text.empty()) text += '\n';
  text += line;
}

}  // namespace

ModelChangePlan PlanModelChange(const RadioImage& image, int newNameIndex, std::uint16_t newType,
                                const LangText& texts) {
  ModelChangePlan plan;
  const ModelRecord current = image.Model();
  const std::uint16_t currentType = TypeCode(current);
  const int currentIndex = ModelNameIndex(current);

  if (newType != currentType) {
    if ((newType & 0xFF) == (currentType & 0xFF)) {
      plan.flags = kModelChangeChannels;
      plan.text = texts.Text(msg::kModelChangeResetsData);
    } else {
      plan.flags = kModelChangeReset;
      plan.text = texts.Text(msg::kNewDataSet);
    }
    plan.needsConfirm = true;
  }
  if (newNameIndex != currentIndex) {
    if (currentIndex == 1) {
      AddLine(plan.text, texts.Text(msg::kModelChangeResetsData));
      plan.flags |= kModelChangeChannels;
    } else {
      plan.flags |= kModelChangeFixedTable;
    }
    if (!(plan.flags & kModelChangeChannels)) AddLine(plan.text, texts.Text(msg::kModelChangeResetsFixedTable));
    plan.needsConfirm = true;
  }
  return plan;
}

void ApplyModelChange(RadioImage& image, int nameIndex, std::uint16_t typeCode, int flags) {
  if (flags == kModelChangeCancelled) return;
  // A reset builds a new data set, which starts from an erased image whatever other
  // flags came with it (a data set must not keep the old model's passwords or DTMF data).
  if (flags & kModelChangeReset) image.ClearImage();

  ModelRecord r = image.Model();
  if (nameIndex >= 0 && nameIndex < kModelNameCount)
    std::memcpy(r.data() + model::Name.offset, ModelName(nameIndex), model::kNameSize);
  r[model::kVariant] = static_cast<std::uint8_t>(typeCode & 0xFF);
  r[model::kBand] = static_cast<std::uint8_t>(typeCode >> 8);
  image.SetModel(r);

  if (flags & kModelChangeReset) {
    image.InitDefaults(false);
    return;
  }
  if (flags & kModelChangeChannels) {
    ClearAllChannels(image);
    WriteFixedChannelTable(image);
    WriteDefaultTestFrequencies(image);
    WriteDefaultAlignment(image);
  } else if (flags & kModelChangeFixedTable) {
    WriteFixedChannelTable(image);
  }
}

void PostLoadFixup(RadioImage& image) {
  UpdateBandFromModel(image);
  auto features = image.Area(area::Features);
  std::uint8_t& micSense = features[feature::kMicSense];
  if (micSense >= feature::kMicSenseUnsetFrom) micSense = DefaultMicSense(image.Model()[model::kVariant]);
  std::uint8_t& timeOut = features[feature::kTimeOutTimer];
  if (timeOut > feature::kTimeOutTimerMax) timeOut = feature::kTimeOutTimerMax;
}

}  // namespace qrt
