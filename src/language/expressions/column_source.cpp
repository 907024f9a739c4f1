/*
 * Keeps the pointer to the column source in use, which is not owned and starts as null.
 */
#include "language/expressions/column_source.h"

namespace zeph {
namespace {

constinit ColumnSource* columnSource = nullptr;

}  // namespace

void expr_SetColumnSource(ColumnSource* source) { columnSource = source; }

ColumnSource* expr_ColumnSource() { return columnSource; }

}  // namespace zeph
