/*
 * Pops trailing spaces, tabs, CRs and LFs; an all-blank string becomes empty.
 */
#include "dialogs/TrimRight.h"

void TrimRight(std::string& s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.pop_back();
}
