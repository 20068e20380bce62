// The persistent key-value store: integers under string keys, a missing key reads 0.
// Writes are buffered and committed together at the end of the frame in one transaction, so a
// save of many keys is all or nothing even if the process dies halfway.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vesk {

class Store {
 public:
  virtual ~Store() = default;
  virtual int64_t get(std::string_view key) = 0;
  virtual void set(std::string_view key, int64_t value) = 0;
  // Writes every pending set in one transaction; returns false (and logs) if it failed.
  virtual bool commit() = 0;
  virtual bool has_pending() const = 0;
};

}  // namespace vesk
