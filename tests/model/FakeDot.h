#pragma once
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// A stand-in for Graphviz's dot first on PATH while it lives (dot -Tsvg -o
// OUT reads the graph from its standard input): the body is a shell script,
// so that the drawing path runs without graphviz.
class FakeDot {
 public:
  explicit FakeDot(const std::string& body) {
    char dir[] = "/tmp/korvane-fake-dot-XXXXXX";
    m_dir = ::mkdtemp(dir);
    std::ofstream(m_dir + "/dot") << "#!/bin/sh\n" << body << "\n";
    ::chmod((m_dir + "/dot").c_str(), 0755);
    const char* path = std::getenv("PATH");
    m_path = path ? path : "";
    ::setenv("PATH", (m_dir + ":" + m_path).c_str(), 1);
  }
  ~FakeDot() {
    ::setenv("PATH", m_path.c_str(), 1);
    std::remove((m_dir + "/dot").c_str());
    ::rmdir(m_dir.c_str());
  }
  FakeDot(const FakeDot&) = delete;
  FakeDot& operator=(const FakeDot&) = delete;

 private:
  std::string m_dir, m_path;
};
