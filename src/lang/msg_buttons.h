#pragma once
// The buttons of the editors' and the tools' windows beyond OK, Cancel and Help (those are in
// msg_common.h).
namespace qrt::msg {

inline constexpr int kButtonClose = 10002003;
inline constexpr int kButtonRead = 10002005;
inline constexpr int kButtonWrite = 10002006;
inline constexpr int kButtonPrint = 10002007;

}  // namespace qrt::msg
