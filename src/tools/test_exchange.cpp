/*
 * Runs a test exchange through RunTestAction with each attempt on a worker thread, and is true
 * only when the exchange ends in kOk.
 */
#include "tools/test_exchange.h"

#include "comm/operations.h"
#include "tools/off_thread.h"
#include "ui/app_context.h"
#include "ui/ui_prompt.h"

namespace qrt {

bool RunTestExchange(MainServices& services, QWidget* parent, const std::function<CommResult()>& action) {
  ServicesPrompt prompt(services, parent);
  return RunTestAction(
             services.Context().texts, prompt,
             [&action] {
               // kFailed is what the attempt returns unless the worker lambda assigns the action's
               // result.
               CommResult result = CommResult::kFailed;
               RunOffUiThread([&] { result = action(); });
               return result;
             },
             &services.Context().session.Port().Watch()) == CommResult::kOk;
}

}  // namespace qrt
