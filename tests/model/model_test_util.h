#pragma once
// Shared pieces of the model tests: a language table with readable texts for the numbers
// the channel grid and the model dialog show, and images prepared for a model.
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "lang/lang_text.h"
#include "lang/messages.h"
#include "lang/msg_common.h"
#include "lang/msg_model.h"
#include "model/model_info.h"
#include "model/radio_image.h"

namespace qrt::testing {

// The texts the model layer looks up; every other required number reads "R<n>".
inline const std::map<std::int32_t, std::string>& ModelTexts() {
  static const std::map<std::int32_t, std::string> texts = {
      {msg::kNone, "None"},
      {msg::kYes, "On"},
      {msg::kNo, "Off"},
      {msg::kEnabled, "VOX On"},
      {msg::kDisabled, "VOX Off"},
      {msg::kBusyLockoutCarrier, "Busy 1"},
      {msg::kBusyLockoutTone, "Busy 2"},
      {msg::kBusyLockoutSignalling, "Busy 3"},
      {msg::kNewDataSet, "Type changes: all data is reset."},
      {msg::kModelChangeResetsData, "Channels and frequencies are reset."},
      {msg::kModelChangeResetsFixedTable, "The fixed channel table is rebuilt."},
  };
  return texts;
}

// Builds the language file in a scratch folder (so it always lists the numbers the
// loader requires) and loads it once for the whole test program.
inline const LangText& Texts() {
  static const LangText table = [] {
    LangText t;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("qrt_model_texts_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "model_test.lng";
    {
      std::ofstream out(file, std::ios::binary);
      out << "*Language,model_test.lng\r\n*Font,Arial\r\n*DispLanguage,Model test\r\n"
             "*HelpFile,help/en\r\n*AdHelpFile,\r\n";
      for (const auto& [n, text] : ModelTexts()) out << "^#" << n << "," << text << "\r\n";
      for (const std::int32_t n : RequiredNumbers())
        if (!ModelTexts().count(n)) out << "^#" << n << ",R" << n << "\r\n";
    }
    LangHeader header;
    (void)t.Load(file.string(), header);
    std::filesystem::remove_all(dir);
    return t;
  }();
  return table;
}

inline ModelRecord MakeRecord(const char* name, std::uint16_t type, std::uint8_t status = 0xFF) {
  ModelRecord r;
  r.fill(0xFF);
  std::memcpy(r.data(), name, std::min<std::size_t>(8, std::strlen(name)));
  r[10] = static_cast<std::uint8_t>(type & 0xFF);
  r[11] = static_cast<std::uint8_t>(type >> 8);
  r[14] = status;
  return r;
}

// A new data set as start-up makes it: cleared, then the defaults of the record's model.
inline RadioImage NewDataSet(const ModelRecord* record = nullptr) {
  RadioImage image;
  image.ClearImage();
  if (record) image.SetModel(*record);
  image.InitDefaults(record == nullptr);
  image.MarkSaved();
  return image;
}

inline std::string Hex(const std::uint8_t* p, std::size_t n) {
  static const char* d = "0123456789ABCDEF";
  std::string s;
  for (std::size_t i = 0; i < n; ++i) {
    if (i) s += ' ';
    s += d[p[i] >> 4];
    s += d[p[i] & 15];
  }
  return s;
}

}  // namespace qrt::testing
