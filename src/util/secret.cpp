#include "util/secret.h"

#include <atomic>

namespace qrt {

void WipeSecret(std::string& secret) {
  secret.resize(secret.capacity());
  // Stores through a volatile pointer are observable behaviour: none of them may be left out.
  volatile char* bytes = secret.data();
  for (std::size_t i = 0; i < secret.size(); ++i) bytes[i] = '\0';
  std::atomic_signal_fence(std::memory_order_seq_cst);
  secret.clear();
}

}  // namespace qrt
