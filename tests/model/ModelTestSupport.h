#pragma once
// Shared by the model tests: recorded message boxes, a clean displayed-item
// count, and temporary files written as bytes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "framework/MessageBox.h"
#include "model/DisplayedItems.h"
#include "platform/TempFile.h"

struct Message {
  std::string text;
  unsigned style;
};

class ModelTest : public testing::Test {
 protected:
  void SetUp() override { g_nDisplayedItems = 0; }
  void TearDown() override {
    for (const std::string& path : m_files) std::remove(path.c_str());
  }

  // A new temporary file holding bytes; removed after the test.
  std::string TempFileWith(const std::string& bytes) {
    std::string path = platform::TempFile::Create("kmt");
    std::ofstream(path, std::ios::binary) << bytes;
    m_files.push_back(path);
    return path;
  }
  static std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::vector<Message> m_messages;
  int m_answer = IDOK;
  ScopedMessageResponder m_responder{[this](const std::string& t, unsigned s) {
    m_messages.push_back({t, s});
    return m_answer;
  }};
  std::vector<std::string> m_files;
};
