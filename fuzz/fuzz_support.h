#pragma once
// What the fuzz targets that work on a data set share: the English language file and a new
// data set of the default model, each made once per process.
#include "files/file_flows.h"
#include "lang/lang_text.h"
#include "model/model_info.h"
#include "model/radio_image.h"

namespace qrt::fuzz {

inline const LangText& English() {
  static const LangText t = [] {
    LangText table;
    LangHeader header;
    (void)table.Load(QRT_SOURCE_DATA_DIR "/lang/qrt506M_en.lng", header);
    return table;
  }();
  return t;
}

inline const RadioImage& NewImage() {
  static const RadioImage image = [] {
    RadioImage i;
    NewDataSet(i, DefaultModelRecord());
    return i;
  }();
  return image;
}

}  // namespace qrt::fuzz
