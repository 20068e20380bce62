// The stores behind Store: a SQLite file (any platform with a file system), or memory for tests.
#pragma once
#include <memory>
#include <string>

#include "engine/services/store.h"

namespace vesk {

// Opens or creates the store file at path. Never null: a file that is not this game's store is
// moved aside to PATH.bad-N and a fresh store takes its place; when no file can be used at all
// the store lives in memory for this run. Each of these logs one error line naming the file.
// Reads are served from memory; commits made to the file by another process show up at this
// store's next commit.
std::unique_ptr<Store> open_store(const std::string& path);
// A store that lives only as long as the object, for tests.
std::unique_ptr<Store> open_memory_store();

}  // namespace vesk
