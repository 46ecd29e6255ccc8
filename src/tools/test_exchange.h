#pragma once
// One exchange of test mode or of the adjustment: run off the user-interface thread so the
// window stays painted, with the Retry/Cancel box of a failure over `parent`.
#include <functional>

#include "comm/program_session.h"

class QWidget;

namespace qrt {

class MainServices;

// Runs `action` against the open session until it succeeds or the user gives up. False: the
// user gave up, and the dialog is to close.
bool RunTestExchange(MainServices& services, QWidget* parent, const std::function<CommResult()>& action);

}  // namespace qrt
