// The ODBC interface in C++ terms. Inside the driver failures are exceptions, which the entry points turn into errors.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <string>
#include <string_view>

namespace zeph::odbc {

struct Error {
  std::string text;
  std::string state;  // The SQLSTATE; empty for the driver's own refusals.
};

class Handle {
 public:
  Handle(SQLSMALLINT type, const Handle* parent);
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { SQLFreeHandle(type_, handle_); }

  operator SQLHANDLE() const { return handle_; }

  // Throws the handle's diagnostics for the result of a call that failed. False for SQL_NO_DATA.
  bool check(SQLRETURN result) const {
    if (SQL_SUCCEEDED(result) || result == SQL_NO_DATA) return result != SQL_NO_DATA;
    throw lastError();
  }

 private:
  Error lastError() const;

  SQLSMALLINT type_;
  SQLHANDLE handle_ = nullptr;
};

// ODBC takes texts as pointers to non-const bytes, and integer attributes as pointers.
inline SQLCHAR* chars(const std::string& text) { return reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str())); }
inline SQLPOINTER attribute(SQLULEN value) { return reinterpret_cast<SQLPOINTER>(value); }

// The engine's texts are Windows Latin-1, and those of ODBC are UTF-8.
std::string toUtf8(std::string_view text);
// A character that Latin-1 lacks becomes "?". Bytes that are not UTF-8 are taken to be Latin-1 already.
void convertFromUtf8(std::string& text);

bool equalNoCase(std::string_view a, std::string_view b);

// Fills a zero-terminated field, cutting what does not fit.
template <std::size_t size>
void setField(char (&field)[size], std::string_view text) {
  field[text.copy(field, size - 1)] = '\0';
}

}  // namespace zeph::odbc
