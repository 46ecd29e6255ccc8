// Feeds arbitrary bytes to the language file reader. Half of the inputs are put behind a
// complete header and every required record, so that the fuzzer also reaches the paths
// behind a successful load (column choice, lookup, dump) and not only the early failures.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lang/format.h"
#include "lang/lang_text.h"
#include "lang/msg_common.h"
#include "lang/msg_lang.h"

namespace {

const std::string& Prelude() {
  static const std::string prelude = [] {
    std::string s =
        "*Language,fuzz.lng,other.lng\r\n*Font,F\r\n*DispLanguage,Fuzz\r\n*HelpFile,h\r\n"
        "*AdHelpFile,\r\n";
    for (const std::int32_t n : qrt::RequiredNumbers()) s += "^#" + std::to_string(n) + ",t,u\r\n";
    return s;
  }();
  return prelude;
}

struct Scratch {
  std::string dir;
  Scratch() {
    char tmpl[] = "/tmp/fuzz_lang_XXXXXX";
    const char* made = ::mkdtemp(tmpl);
    if (made == nullptr) std::abort();
    dir = made;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Scratch scratch;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const bool withPrelude = size > 0 && (data[0] & 1) != 0;
  std::string bytes = withPrelude ? Prelude() + std::string(input.substr(1)) : std::string(input);

  const std::string path = scratch.dir + "/fuzz.lng";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);

  qrt::LangText t;
  qrt::LangHeader header;
  t.SetSearchPath({scratch.dir});
  const bool ok = t.Load("fuzz.lng", header) == qrt::LangResult::kOk;
  if (ok && t.SelectedColumn() >= static_cast<int>(t.Columns().size())) std::abort();
  for (const std::int32_t n : {0, qrt::msg::kBlankText, qrt::msg::kNone, qrt::msg::kLangCannotRead, 20000000, -1})
    (void)t.Text(n);
  if (ok) (void)t.WriteDump("/dev/null");
  (void)qrt::LoadErrorText(t, "fuzz.lng");

  // The same bytes as a format with itself as the arguments: never read past either.
  (void)qrt::FormatText(input, {input, input.substr(0, size / 2)});
  return 0;
}
