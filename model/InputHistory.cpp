/*
 * Keeps a bounded list of recent inputs with no duplicates and the most recent first. Add moves an
 * entry to the front; Assign rebuilds the list from a saved one.
 */
#include "model/InputHistory.h"

#include <algorithm>

void InputHistory::Add(const std::string& entry) {
  if (entry.empty() || m_size == 0) return;
  std::erase(m_entries, entry);
  m_entries.insert(m_entries.begin(), entry);
  if (m_entries.size() > m_size) m_entries.resize(m_size);
}

void InputHistory::AddAll(const std::vector<std::string>& entries) {
  // Walks backwards so that the first entry ends up in front: adding {a, b} leaves a, b, then the
  // older entries.
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) Add(*it);
}

void InputHistory::Assign(const std::vector<std::string>& entries) {
  m_entries.clear();
  for (const std::string& entry : entries) {
    if (m_entries.size() == m_size) break;
    if (entry.empty() || std::find(m_entries.begin(), m_entries.end(), entry) != m_entries.end()) continue;
    m_entries.push_back(entry);
  }
}
