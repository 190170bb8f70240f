/*
 * Holds one program-wide store pointer; Install replaces it without taking ownership.
 */
#include "model/IncompleteListStore.h"

namespace {

IncompleteListStore* g_store = nullptr;

}  // namespace

IncompleteListStore* IncompleteListStore::Installed() { return g_store; }

void IncompleteListStore::Install(IncompleteListStore* store) { g_store = store; }
