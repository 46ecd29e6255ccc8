#include "files/profile.h"

#include <algorithm>
#include <array>
#include <unordered_map>

#include "lang/messages.h"
#include "lang/msg_values.h"
#include "model/item_access.h"
#include "model/value_form.h"

namespace qrt {
namespace {

// Sections in the order they are applied; a section not named goes last.
constexpr std::array<std::string_view, 8> kApplyOrder{"tones",    "features", "passwords",        "key",
                                                      "channels", "scan",     "test-frequencies", "message"};

std::size_t Rank(std::string_view key) {
  const std::string_view section = key.substr(0, key.find('.'));
  const auto it = std::find(kApplyOrder.begin(), kApplyOrder.end(), section);
  return static_cast<std::size_t>(it - kApplyOrder.begin());
}

struct Pending {
  const ProfileEntry* entry;
  ItemRef ref;
};

// One pass over every entry; the refusals, in the order met.
std::vector<std::pair<const Pending*, int>> Pass(RadioImage& image, std::span<const Pending> items, const LangText& t,
                                                 bool ignoreGreying, std::vector<std::pair<int, int>>* warnings) {
  std::vector<std::pair<const Pending*, int>> refused;
  for (const Pending& p : items) {
    const StoreResult r = SetItemText(image, p.ref, p.entry->value, t, ignoreGreying);
    if (!r.Stored())
      refused.emplace_back(&p, r.message);
    else if (r.message != 0 && warnings != nullptr)
      warnings->emplace_back(p.entry->line, r.message);
  }
  return refused;
}

}  // namespace

std::string FormatProfile(const RadioImage& image, bool showSecrets) {
  std::string out;
  for (const ItemRef& ref : AllItems()) out += ref.key + " = " + GetItemValue(image, ref, showSecrets) + "\n";
  return out;
}

ProfileFindings ParseProfile(std::string_view text, std::vector<ProfileEntry>& entries) {
  ProfileFindings result;
  entries.clear();
  std::unordered_map<std::string, int> lines;  // key -> the line that gave it
  int line = 0;
  while (!text.empty()) {
    ++line;
    const std::size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line == 1 && raw.starts_with("\xEF\xBB\xBF")) raw.remove_prefix(3);
    const std::string_view trimmed = TrimValue(raw);
    if (trimmed.empty() || trimmed.front() == '#') continue;
    const std::size_t eq = trimmed.find('=');
    const std::string_view key = eq == std::string_view::npos ? std::string_view() : TrimValue(trimmed.substr(0, eq));
    if (key.empty()) {
      result.status = kFileRefused;
      result.message = msg::kProfileBadLine;
      result.line = line;
      return result;
    }
    ItemRef ref;
    if (!FindItemRef(key, ref)) {
      result.status = kFileRefused;
      result.message = msg::kUnknownKey;
      result.line = line;
      result.key = std::string(key);
      return result;
    }
    // A key given twice is a listing edited by hand or two pasted together: which of the
    // two values was meant cannot be told, so neither is taken.
    if (const auto [earlier, added] = lines.try_emplace(std::string(key), line); !added) {
      result.status = kFileRefused;
      result.message = msg::kProfileKeyTwice;
      result.line = line;
      result.firstLine = earlier->second;
      result.key = std::string(key);
      return result;
    }
    entries.push_back({line, std::string(key), std::string(TrimValue(trimmed.substr(eq + 1)))});
  }
  return result;
}

ProfileFindings ApplyProfile(RadioImage& image, std::span<const ProfileEntry> entries, const LangText& t) {
  ProfileFindings result;
  std::vector<Pending> items;
  for (const ProfileEntry& e : entries) {
    Pending p{&e, {}};
    if (!FindItemRef(e.key, p.ref)) {
      result.status = kFileRefused;
      result.message = msg::kUnknownKey;
      result.line = e.line;
      result.key = e.key;
      return result;
    }
    items.push_back(std::move(p));
  }
  std::stable_sort(items.begin(), items.end(),
                   [](const Pending& a, const Pending& b) { return Rank(a.entry->key) < Rank(b.entry->key); });

  const ImageBytes original = image.working;
  // Each pass takes what the one before made possible; a value held changes nothing, so
  // the passes settle.
  constexpr int kPasses = 6;
  auto settle = [&](std::vector<std::pair<int, int>>* warnings) {
    std::vector<std::pair<const Pending*, int>> refused;
    for (int pass = 0; pass < kPasses; ++pass) {
      const ImageBytes before = image.working;
      refused = Pass(image, items, t, false, pass == 0 ? warnings : nullptr);
      if (image.working == before) break;
    }
    return refused;
  };
  std::vector<std::pair<const Pending*, int>> refused = settle(&result.warnings);
  if (!refused.empty()) {
    // Values greyed by another setting were stored before that setting greyed them: they
    // are taken as they stand, and what follows from them settles again.
    Pass(image, items, t, true, nullptr);
    refused = settle(nullptr);
  }
  if (refused.empty()) return result;
  const auto first = std::min_element(refused.begin(), refused.end(), [](const auto& a, const auto& b) {
    return a.first->entry->line < b.first->entry->line;
  });
  image.working = original;
  result.warnings.clear();
  result.status = kFileRefused;
  result.message = first->second;
  result.line = first->first->entry->line;
  result.key = first->first->entry->key;
  result.value = first->first->entry->value;
  return result;
}

}  // namespace qrt
