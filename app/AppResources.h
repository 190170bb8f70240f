#pragma once
// Menus 128-132, the accelerator table, tool bar 128 and the status panes.
#include <vector>

#include "framework/MenuResource.h"

const std::vector<MenuResource>& MenuResources();
const std::vector<Accelerator>& AcceleratorTable();
// Command numbers left to right; ID_SEPARATOR is a gap.
const std::vector<unsigned>& ToolBarButtons();
const std::vector<unsigned>& StatusIndicators();
