#include <gtest/gtest.h>

#include "zeph/errors.h"

namespace {

// Every test starts in an attached library, with the default error store current and empty.
class FreshErrorStore : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { CVClearErrors(nullptr); }
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  CVClearErrors(nullptr);
  testing::UnitTest::GetInstance()->listeners().Append(new FreshErrorStore);
  return RUN_ALL_TESTS();
}
