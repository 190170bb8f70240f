#pragma once
// The pictures of setup, drawn rather than shipped: the banner (bitmap 101)
// and the icons of the installer (102) and the uninstaller (103).
#include <QIcon>
#include <QPixmap>

class SetupArt {
 public:
  static constexpr int kBannerWidth = 600;
  static constexpr int kBannerHeight = 120;
  static QPixmap Banner();
  static QIcon Icon(bool uninstall);
};
