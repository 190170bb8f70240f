#pragma once
// The fixed-pitch font of every window that shows a file's lines.
#include <QFont>

// The system's fixed-pitch font with a family that holds the Japanese glyphs
// first: glyphs from a fallback font lay their lines out taller than ASCII lines.
QFont FixedTextFont();
