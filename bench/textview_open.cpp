// Opening, scrolling through and saving large text files in the text viewer:
// how long until the window shows the file, until the whole text is in, the
// longest the window is unresponsive on the way, and how long a save takes.
// Usage: textview_open [MB ...] (default 1 10 50); runs offscreen unless a
// platform is given.
#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

#include "framework/CDocTemplate.h"
#include "framework/Resource.h"
#include "textview/CEditTextDoc.h"
#include "textview/CEditTextView.h"

namespace {

// CP932 source text with CR LF line ends, about mb megabytes.
std::string MakeFile(int mb) {
  const std::string unit =
      "\t/* \x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x52\x83\x81\x83\x93\x83\x67 */\r\n"
      "\tint value = compute(alpha, beta) + table[index] * 2;\r\n"
      "\tif (value > limit) { printf(\"\x95\x5C\x8E\xA6 %d\\n\", value); }\r\n";
  std::string text;
  text.reserve(static_cast<std::size_t>(mb) << 20);
  while (text.size() < (static_cast<std::size_t>(mb) << 20)) text += unit;
  return text;
}

// Wall-clock and processor time: on a busy machine the wall clock also
// counts other programs' turns.
struct Clock {
  QElapsedTimer wall;
  double cpu0;
  static double Cpu() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
  }
  Clock() : cpu0(Cpu()) { wall.start(); }
  double WallMs() const { return static_cast<double>(wall.nsecsElapsed()) / 1e6; }
  double CpuMs() const { return Cpu() - cpu0; }
};

std::string Both(const Clock& c) {
  char text[64];
  std::snprintf(text, sizeof text, "%.0f/%.0f", c.WallMs(), c.CpuMs());
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {1, 10, 50};

  QTemporaryDir dir;
  CDocTemplate edit(IDR_EDITTEXT, [] { return new CEditTextDoc; }, [] { return new CEditTextView; });
  std::printf("times in ms, wall/processor\n%4s %9s %12s %12s %12s %12s %12s\n", "MB", "lines", "shown",
              "all in", "longest step", "scroll", "save");
  for (int mb : sizes) {
    std::string bytes = MakeFile(mb);
    const std::string path = dir.filePath(QStringLiteral("f%1.c").arg(mb)).toStdString();
    std::ofstream(path, std::ios::binary) << bytes;
    const std::size_t size = bytes.size();
    bytes = {};

    Clock total;
    auto* doc = static_cast<CEditTextDoc*>(edit.OpenDocumentFile(path, true));
    auto* view = static_cast<CEditTextView*>(doc->GetFirstView());
    view->resize(900, 600);
    view->show();
    QApplication::processEvents();
    const std::string shown = Both(total);
    double longestWall = total.WallMs(), longestCpu = total.CpuMs();
    while (doc->IsLoading()) {
      Clock step;
      QApplication::processEvents();
      longestWall = std::max(longestWall, step.WallMs());
      longestCpu = std::max(longestCpu, step.CpuMs());
    }
    const std::string allIn = Both(total);
    char longest[64];
    std::snprintf(longest, sizeof longest, "%.0f/%.0f", longestWall, longestCpu);

    Clock scroll;
    QScrollBar* bar = view->Editor()->verticalScrollBar();
    for (int i = 0; i <= 20; ++i) {
      bar->setValue(bar->maximum() * i / 20);
      view->Editor()->viewport()->repaint();
    }
    const std::string scrolled = Both(scroll);

    Clock save;
    bool saved = doc->OnSaveDocument(path + ".out");
    const std::string saveMs = Both(save);
    std::ifstream check(path + ".out", std::ios::binary | std::ios::ate);
    if (!saved || static_cast<std::size_t>(check.tellg()) != size) std::printf("save of %d MB went wrong\n", mb);

    std::printf("%4d %9d %12s %12s %12s %12s %12s\n", mb, view->Editor()->document()->blockCount(), shown.c_str(),
                allIn.c_str(), longest, scrolled.c_str(), saveMs.c_str());
    delete view;
    doc->OnCloseDocument();
    edit.RemoveDocument(doc);
    delete doc;
  }
  return 0;
}
