#pragma once
// The drop-down of a search dialog's mask box: the masks used before, most
// recent first, then the six standard masks that are not among them; the
// current mask goes on top when it is none of these. Masks are CP932; a
// mask is "among" the others as the box's own search finds it (ASCII case
// ignored).
#include <string>
#include <vector>

class QComboBox;

void FillMaskList(QComboBox* box, const std::vector<std::string>& history, const std::string& current);
