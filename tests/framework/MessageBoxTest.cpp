/*
 * These tests check that MessageBox answers through the innermost installed responder and falls
 * back to the outer one once the inner one leaves scope. With no responder installed, it prints
 * the text to stderr and returns a dismissing answer for each button set.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "framework/MessageBox.h"

TEST(MessageBox, InstalledResponderAnswersAndIsRestored) {
  std::vector<std::pair<std::string, unsigned>> outer, inner;
  ScopedMessageResponder a([&](const std::string& t, unsigned s) { outer.emplace_back(t, s); return IDOK; });
  {
    ScopedMessageResponder b([&](const std::string& t, unsigned s) { inner.emplace_back(t, s); return IDRETRY; });
    EXPECT_EQ(MessageBox("held open", MB_RETRYCANCEL | MB_ICONEXCLAMATION), IDRETRY);
  }
  EXPECT_EQ(MessageBox("done"), IDOK);
  ASSERT_EQ(inner.size(), 1u);
  EXPECT_EQ(inner[0].first, "held open");
  EXPECT_EQ(inner[0].second, unsigned(MB_RETRYCANCEL | MB_ICONEXCLAMATION));
  ASSERT_EQ(outer.size(), 1u);
  EXPECT_EQ(outer[0].first, "done");
}

// Retry/cancel returns IDCANCEL and yes/no returns IDNO, so no caller loops waiting for a user;
// each message is printed as UTF-8 on its own line.
TEST(MessageBox, WithoutResponderPrintsUtf8AndDismisses) {
  testing::internal::CaptureStderr();
  int ok = MessageBox("\xCC\xA7\xB2\xD9", MB_OK | MB_ICONSTOP);  // ﾌｧｲﾙ
  int retry = MessageBox("x", MB_RETRYCANCEL);
  int yesNo = MessageBox("y", MB_YESNO);
  std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ok, IDOK);
  EXPECT_EQ(retry, IDCANCEL);  // never retried forever without a user
  EXPECT_EQ(yesNo, IDNO);
  EXPECT_EQ(printed, "ﾌｧｲﾙ\nx\ny\n");
}
