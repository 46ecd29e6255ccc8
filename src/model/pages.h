#pragma once
// Every page of the data, in the order of the editors' tree, and the look-up of a key among
// them. The one place that knows all the concrete pages: the generic form and table code
// below it knows none, and each page's own file describes it (FeaturesPage(),
// ChannelTable(), ...).
#include <span>
#include <string_view>

#include "model/form_item.h"
#include "model/table_item.h"

namespace qrt {

// Every form page, in the order of the editors' tree.
std::span<const FormPage* const> FormPages();
// Every table page, in the order of the editors' tree.
std::span<const TablePage* const> TablePages();

// The item of a key such as "features.time-out-timer", with its page; false if none.
bool FindItem(std::string_view key, const FormPage*& page, const FormItem*& item);
// The cell of a key such as "channels.3.vox"; false if none.
bool FindCell(std::string_view key, const TablePage*& page, int& row, const TableColumn*& column);

}  // namespace qrt
