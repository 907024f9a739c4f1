#pragma once

#include <clocale>

namespace zeph {

// Makes the C library read and write numbers with a '.' on this thread for a scope, whatever locale
// the host has chosen.
class ScopedClassicLocale {
 public:
  ScopedClassicLocale() : saved_(uselocale(classic())) {}
  ~ScopedClassicLocale() { uselocale(saved_); }
  ScopedClassicLocale(const ScopedClassicLocale&) = delete;
  ScopedClassicLocale& operator=(const ScopedClassicLocale&) = delete;

 private:
  static locale_t classic() {
    static const auto locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
  }

  locale_t saved_;
};

}  // namespace zeph
