/*
 * A default token has no shared flag, so RequestStop on it does nothing.
 */
#include "platform/StopToken.h"

namespace platform {

StopToken StopToken::Create() { return StopToken(std::make_shared<std::atomic<bool>>(false)); }

void StopToken::RequestStop() const {
  if (m_state) m_state->store(true);
}

}  // namespace platform
