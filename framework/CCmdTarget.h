#pragma once
// Command numbers and their routing. An object answers a command number with
// a handler, and an enable/check update with an update handler; what nobody
// handles is disabled by the frame.
#include <functional>
#include <string>
#include <unordered_map>

#include "framework/CObject.h"

// What an update handler sets on a menu item or tool-bar button.
class CCmdUI {
 public:
  explicit CCmdUI(unsigned id) : m_nID(id) {}
  virtual ~CCmdUI() = default;
  virtual void Enable(bool on = true) = 0;
  virtual void SetCheck(int check = 1) = 0;
  // text is CP932; only menu items and panes show it.
  virtual void SetText(const std::string& text) = 0;
  virtual void Show(bool) {}

  unsigned m_nID;
};

class CCmdTarget : public CObject {
 public:
  using Handler = std::function<void()>;
  using UpdateHandler = std::function<void(CCmdUI&)>;

  // With ui: an update; true when this object (or one it routes to) answered.
  // Without: carries out the command; true when handled.
  virtual bool OnCmdMsg(unsigned id, CCmdUI* ui);

 protected:
  void OnCommand(unsigned id, Handler handler) { m_commands[id] = std::move(handler); }
  void OnUpdate(unsigned id, UpdateHandler handler) { m_updates[id] = std::move(handler); }
  void OnCommandRange(unsigned first, unsigned last, std::function<void(unsigned)> handler);
  void OnUpdateRange(unsigned first, unsigned last, UpdateHandler handler);

 private:
  std::unordered_map<unsigned, Handler> m_commands;
  std::unordered_map<unsigned, UpdateHandler> m_updates;
};
