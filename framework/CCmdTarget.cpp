#include "framework/CCmdTarget.h"

bool CCmdTarget::OnCmdMsg(unsigned id, CCmdUI* ui) {
  if (ui) {
    if (auto it = m_updates.find(id); it != m_updates.end()) {
      it->second(*ui);
      return true;
    }
    // A command with a handler and no update handler is simply enabled.
    if (m_commands.count(id)) {
      ui->Enable(true);
      return true;
    }
    return false;
  }
  if (auto it = m_commands.find(id); it != m_commands.end()) {
    Handler handler = it->second;  // the handler may replace the table entry
    handler();
    return true;
  }
  return false;
}

void CCmdTarget::OnCommandRange(unsigned first, unsigned last, std::function<void(unsigned)> handler) {
  for (unsigned id = first; id <= last; ++id) m_commands[id] = [handler, id] { handler(id); };
}

void CCmdTarget::OnUpdateRange(unsigned first, unsigned last, UpdateHandler handler) {
  for (unsigned id = first; id <= last; ++id) m_updates[id] = handler;
}
