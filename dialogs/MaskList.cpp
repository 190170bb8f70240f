/*
 * Appends each distinct non-empty mask in order, the history before the string table's standard
 * masks, so the first spelling of a mask is the one the list keeps.
 */
#include "dialogs/MaskList.h"

#include <QComboBox>

#include "framework/QtText.h"
#include "framework/StringTable.h"

namespace {
constexpr int kStandardMasks = 6;  // 60007..60012
}  // namespace

void FillMaskList(QComboBox* box, const std::vector<std::string>& history, const std::string& current) {
  auto add = [box](const QString& mask) {
    if (!mask.isEmpty() && box->findText(mask, Qt::MatchFixedString) < 0) box->addItem(mask);
  };
  for (const std::string& mask : history) add(ToQString(mask));
  for (int i = 0; i < kStandardMasks; ++i) add(ToQString(LoadString(ids::MaskCpp + static_cast<unsigned>(i))));
  // The current mask is checked on its own, without the helper, so it goes on top even when it is
  // empty.
  if (box->findText(ToQString(current), Qt::MatchFixedString) < 0) box->insertItem(0, ToQString(current));
}
