#pragma once
// The about box: program name, version, what it is for and where its data lives.
class QWidget;

namespace qrt {
struct AppContext;
void ShowAboutBox(const AppContext& ctx, QWidget* parent);
}  // namespace qrt
