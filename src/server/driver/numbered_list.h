#pragma once

#include <algorithm>
#include <memory>
#include <vector>

namespace zeph {

// Owns records in the order of their adding, and keeps their `next` and `number` fields, which drivers may read. A new
// record gets the smallest number that is free.
template <class Record>
class NumberedList {
 public:
  Record& add() {
    std::vector<bool> taken(records_.size() + 1);
    for (const auto& record : records_) {
      if (static_cast<std::size_t>(record->number) <= taken.size()) taken[record->number - 1] = true;
    }
    Record& record = *records_.emplace_back(std::make_unique<Record>());
    record.number = static_cast<int>(std::find(taken.begin(), taken.end(), false) - taken.begin()) + 1;
    relink();
    return record;
  }

  void remove(const Record* record) {
    std::erase_if(records_, [&](const auto& held) { return held.get() == record; });
    relink();
  }

  bool contains(const Record* record) const {
    return std::any_of(records_.begin(), records_.end(), [&](const auto& held) { return held.get() == record; });
  }

  // A copy, so that records may be removed during a walk over it.
  std::vector<Record*> all() const {
    std::vector<Record*> records;
    for (const auto& record : records_) records.push_back(record.get());
    return records;
  }

  void clear() { records_.clear(); }

 private:
  void relink() {
    for (std::size_t i = 0; i < records_.size(); ++i) {
      records_[i]->next = i + 1 < records_.size() ? records_[i + 1].get() : nullptr;
    }
  }

  std::vector<std::unique_ptr<Record>> records_;
};

}  // namespace zeph
