#pragma once

#include <gmock/gmock.h>

#include <algorithm>

#include "frame/errors.h"
#include "frame/files/file_table.h"
#include "language/expressions/compiler.h"
#include "messages/tables.h"
#include "support/tables.h"
#include "support/temp_folder.h"
#include "tables/lifecycle/open.h"

namespace zeph::test {

// Closes whatever a test leaves open, and checks that no file handle is left then. Temporary files go with theirs.
class TableFixture : public testing::Test {
 protected:
  static std::ptrdiff_t handleCount() {
    return std::ranges::count_if(fileLayer().slots, [](const auto& slot) { return slot != nullptr; });
  }

  void TearDown() override {
    tab_CloseNewerThan(firstId_);
    EXPECT_EQ(handleCount(), handlesBefore_);
  }

  // Three rows, of which the second has no object.
  std::string writeTowns(const std::string& name = "towns") const {
    return writeTable(folder / name, {{"town", ValueKind::Text, 20}, {"people", ValueKind::Integer}},
                      {{{"Ayr", 46}, obj_NewPoint({10, 10})}, {{"Wick", 7}}, {{"Oban", 7}, obj_NewPoint({30, 30})}});
  }

  // Rewrites the definition of a closed table.
  void replaceIn(const std::string& file, const std::string& from, const std::string& to) const {
    std::string text = folder.read(file);
    folder.write(file, text.replace(text.find(from), from.size(), to));
  }

  static TableColumn bound(TableRecord& table, std::string_view expression) {
    return tab_BindResultColumn(expr_CompileText(expression).value(), table).value();
  }

  // Whether the last failure was this one. Empties the error store.
  static testing::AssertionResult failedWith(Message message) {
    auto result = err_Holds(message) ? testing::AssertionSuccess() : testing::AssertionFailure() << err_GetText();
    err_Clear();
    return result;
  }

  const TempFolder folder;

 private:
  const TableId firstId_ = tab_NewId();
  const std::ptrdiff_t handlesBefore_ = handleCount();
};

}  // namespace zeph::test
