// The stores behind Store: a SQLite file (any platform with a file system), or memory for tests.
#pragma once
#include <memory>
#include <string>

#include "engine/services/store.h"

namespace vesk {

// Opens or creates the store file at path. Never null; status() says what became of it, and
// each outcome but a plain open logs one error line naming the file:
// - A file that is not this game's store (another program's, damaged) is moved aside to
//   PATH.bad-N with its companions and a fresh store takes its place.
// - A file that cannot be used now (not a regular file, unreadable, in use, no room, a form this
//   build cannot use) is left exactly as it is, nothing is made beside it, and no commit
//   succeeds this run. One that can be read but not written is read, the log included.
// - The store file itself is locked for as long as the store is open, so a second copy of the
//   game on it, by whatever name, finds it in use and neither reads nor writes it. Where the
//   file system cannot lock, nothing is read or saved.
// Reads are served from memory; commits made to the file by another program show up at this
// store's next commit. A store removed or replaced while open is made again at the path at the
// next commit, and one whose write-ahead log was cut or removed is written whole again.
std::unique_ptr<Store> open_store(const std::string& path);
// A store that lives only as long as the object, for tests.
std::unique_ptr<Store> open_memory_store();

}  // namespace vesk
