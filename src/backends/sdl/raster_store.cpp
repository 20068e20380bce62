/*
 * Stores each raster as one file named by its key: a checksummed head with a table of band sizes,
 * then the deflated bands back to back. A lookup goes through find, which checks the head and
 * turns the table into offsets, then read_band, which inflates one band by its offset. Storing
 * goes the other way: pack deflates the bands, write joins them behind a head, and trim brings the
 * folder back under its bound. Reads take no lock and open their own descriptor, so bands can be
 * read in parallel; the mutex guards just the running total and the trimming.
 */
#include "backends/sdl/raster_store.h"

#include <SDL_image.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <random>

#include "engine/log.h"

namespace vesk {
namespace {

constexpr char kMagic[4] = {'V', 'S', 'K', 'R'};
constexpr uint32_t kVersion = 1;
constexpr size_t kFixedHead = 4 + 4 + 8 + 4 * 4;  // magic, version, key, w h bands rows
// With both sides at most 16384, a raster is at most 2^30 bytes, which fits zlib's 32-bit counters
// in read_band.
constexpr int kMaxSide = 1 << 14;
constexpr const char* kSuffix = ".vr";
// The leading dot also keeps temporary files out of is_entry_name, so they are neither counted nor
// trimmed as entries.
constexpr const char* kTempPrefix = ".tmp-";
// A temporary file older than this was left by a run that stopped while writing it.
constexpr time_t kStaleTempSeconds = 60;

// FNV-1a. The running hash is passed in, so a caller can carry on from an earlier result, as key()
// does.
uint64_t fnv(uint64_t h, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 0x100000001b3ull;
  }
  return h;
}
constexpr uint64_t kFnvStart = 0xcbf29ce484222325ull;

// Numbers are stored in the machine's own byte order. On a machine of the other order version 1
// would read as 0x01000000, and find refuses the file.
void put32(std::vector<uint8_t>& out, uint32_t v) {
  const auto* p = reinterpret_cast<const uint8_t*>(&v);
  out.insert(out.end(), p, p + 4);
}
void put64(std::vector<uint8_t>& out, uint64_t v) {
  const auto* p = reinterpret_cast<const uint8_t*>(&v);
  out.insert(out.end(), p, p + 8);
}
uint32_t get32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
uint64_t get64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// Reads exactly n bytes or fails; reaching the end of the file early counts as failure.
bool read_at(int fd, void* out, size_t n, uint64_t at) {
  auto* p = static_cast<uint8_t*>(out);
  while (n > 0) {
    ssize_t got = pread(fd, p, n, static_cast<off_t>(at));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    p += got;
    n -= static_cast<size_t>(got);
    at += static_cast<uint64_t>(got);
  }
  return true;
}

bool write_all(int fd, const uint8_t* p, size_t n) {
  while (n > 0) {
    ssize_t put = ::write(fd, p, n);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    p += put;
    n -= static_cast<size_t>(put);
  }
  return true;
}

// A folder of this user's that nobody else can enter, made so where it is missing.
bool private_folder(const std::string& folder) {
  std::error_code ec;
  std::filesystem::path parent = std::filesystem::path(folder).parent_path();
  // The error is dropped here because mkdir below fails too if the parent is missing, and that one
  // is logged.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    log_error("cannot create the raster cache " + folder + ": " + std::strerror(errno));
    return false;
  }
  // lstat does not follow a link, so a link to a directory fails the directory test. The mode test
  // catches any group or other bit: 0755 & 077 is 055, so that folder is changed to 0700.
  struct stat st {};
  std::string why;
  if (lstat(folder.c_str(), &st) != 0)
    why = std::strerror(errno);
  else if (!S_ISDIR(st.st_mode))
    why = "it is not a directory";
  else if (st.st_uid != geteuid())
    why = "it belongs to user " + std::to_string(st.st_uid);
  else if ((st.st_mode & 077) != 0 && chmod(folder.c_str(), 0700) != 0)
    why = std::string("others may enter it and it cannot be closed: ") + std::strerror(errno);
  if (why.empty()) return true;
  log_error("refusing the raster cache " + folder + ": " + why + "; pictures are not kept");
  return false;
}

bool is_entry_name(std::string_view name) {
  return name.size() > 3 && name.substr(name.size() - 3) == kSuffix && name.front() != '.';
}

}  // namespace

// Trailing slashes go first: with one left, parent_path would name the folder itself, which would
// then be made with default permissions, and lstat would follow a link. A lone "/" stays as it is.
RasterStore::RasterStore(std::string folder, size_t max_bytes)
    : folder_(std::move(folder)), max_bytes_(max_bytes) {
  while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
  usable_ = !folder_.empty() && private_folder(folder_);
}

uint64_t RasterStore::key(std::string_view svg, int natural_w, int natural_h, int width,
                          int bands) {
  uint64_t h = fnv(kFnvStart, svg.data(), svg.size());
  const SDL_version* img = IMG_Linked_Version();
  // The SDL_image version is part of the key because another release may draw the same SVG
  // differently, and kVersion because a new file format must not meet old names.
  const int32_t more[] = {natural_w,
                          natural_h,
                          width,
                          bands,
                          static_cast<int32_t>(kVersion),
                          img->major,
                          img->minor,
                          img->patch,
                          static_cast<int32_t>(svg.size())};
  return fnv(h, more, sizeof more);
}

// The key is padded to 16 hex digits, so 0x2a gives "000000000000002a.vr".
std::string RasterStore::path_of(uint64_t key) const {
  char name[32];
  std::snprintf(name, sizeof name, "%016" PRIx64 "%s", key, kSuffix);
  return folder_ + "/" + name;
}

bool RasterStore::find(uint64_t key, int bands, int band_rows, Entry& out) const {
  if (!usable_ || bands <= 0 || band_rows <= 0) return false;
  const std::string path = path_of(key);
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  const uint64_t file_size = ok ? static_cast<uint64_t>(st.st_size) : 0;
  // The head is 32 fixed bytes, 4 for each band's size and 8 for the checksum: 7 bands make 32 +
  // 28 + 8 = 68.
  const size_t head_size = kFixedHead + 4 * static_cast<size_t>(bands) + 8;
  std::vector<uint8_t> head(head_size);
  ok = ok && file_size >= head_size && read_at(fd, head.data(), head_size, 0);
  close(fd);
  if (!ok || std::memcmp(head.data(), kMagic, 4) != 0 || get32(&head[4]) != kVersion ||
      get64(&head[8]) != key)
    return false;
  Entry e;
  e.key = key;
  e.w = static_cast<int>(get32(&head[16]));
  e.h = static_cast<int>(get32(&head[20]));
  e.bands = static_cast<int>(get32(&head[24]));
  e.band_rows = static_cast<int>(get32(&head[28]));
  // The height must need exactly this many bands. With 7 bands of 160 rows it lies in 961 to 1120:
  // 960 would fit in 6, 1121 would need 8. A single band may have any height up to kMaxSide.
  if (e.bands != bands || e.band_rows != band_rows || e.w <= 0 || e.h <= 0 || e.w > kMaxSide ||
      e.h > kMaxSide ||
      (bands == 1 ? false : (bands - 1) * band_rows >= e.h || bands * band_rows < e.h))
    return false;
  // The checksum is the head's last 8 bytes and covers everything before them, the size table
  // included.
  if (get64(&head[head_size - 8]) != fnv(kFnvStart, head.data(), head_size - 8)) return false;
  // Bands follow the head without gaps, so the running offset must end exactly at the file's size.
  // A file cut short is caught here without reading its bands.
  uint64_t at = head_size;
  for (int b = 0; b < bands; ++b) {
    const uint64_t n = get32(&head[kFixedHead + 4 * static_cast<size_t>(b)]);
    e.offset.push_back(at);
    e.size.push_back(n);
    at += n;
  }
  if (at != file_size) return false;
  // Used now: the trim lets the least recently used go first.
  utimensat(AT_FDCWD, path.c_str(), nullptr, AT_SYMLINK_NOFOLLOW);
  // Assigned only on success, so a failed lookup leaves the caller's entry as it was.
  out = std::move(e);
  return true;
}

bool RasterStore::read_band(const Entry& e, int band, uint32_t* dst,
                            std::vector<uint8_t>& packed) const {
  if (band < 0 || band >= e.bands || static_cast<size_t>(band) >= e.size.size()) return false;
  // The last band takes what is left: for 1000 rows in bands of 160, band 6 has 1000 - 960 = 40.
  const int rows = e.bands == 1 ? e.h : std::min(e.band_rows, e.h - band * e.band_rows);
  if (rows <= 0) return false;
  int fd = open(path_of(e.key).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  // Filled before inflating, so after a false return neither `packed` nor `dst` holds anything to
  // rely on.
  packed.resize(e.size[static_cast<size_t>(band)]);
  const bool read = read_at(fd, packed.data(), packed.size(), e.offset[static_cast<size_t>(band)]);
  close(fd);
  if (!read) return false;
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = packed.data();
  z.avail_in = static_cast<uInt>(packed.size());
  z.next_out = reinterpret_cast<Bytef*>(dst);
  // The output limit is exactly the band's size, so a stream that inflates to more stops there
  // without reaching its end and is refused, and the neighbouring band in the same buffer is not
  // written over.
  const size_t want = static_cast<size_t>(rows) * static_cast<size_t>(e.w) * 4;
  z.avail_out = static_cast<uInt>(want);
  const int r = inflate(&z, Z_FINISH);
  // Whole, checked (the stream's own checksum) and nothing left over on either side.
  const bool whole = r == Z_STREAM_END && z.avail_out == 0 && z.avail_in == 0;
  inflateEnd(&z);
  return whole;
}

// An empty result means failure; write refuses an entry that has such a band.
std::vector<uint8_t> RasterStore::pack(const uint32_t* rows, int w, int n_rows) {
  std::vector<uint8_t> out;
  const size_t n = static_cast<size_t>(w) * static_cast<size_t>(n_rows) * 4;
  z_stream z{};
  // Level 1: the views are flat colours and gradients, which deflate well even so, and the
  // band is packed on the thread that rasterized it.
  if (deflateInit(&z, 1) != Z_OK) return out;
  // deflateBound gives the worst case, so one deflate call with Z_FINISH can complete the stream;
  // the vector is cut to the real length afterwards.
  out.resize(deflateBound(&z, static_cast<uLong>(n)));
  z.next_in = const_cast<Bytef*>(reinterpret_cast<const Bytef*>(rows));
  z.avail_in = static_cast<uInt>(n);
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int r = deflate(&z, Z_FINISH);
  out.resize(r == Z_STREAM_END ? z.total_out : 0);
  deflateEnd(&z);
  return out;
}

bool RasterStore::write(uint64_t key, int w, int h, int band_rows,
                        std::span<const std::vector<uint8_t>> bands) {
  if (!usable_ || bands.empty() || w <= 0 || h <= 0) return false;
  std::vector<uint8_t> head(kMagic, kMagic + 4);
  put32(head, kVersion);
  put64(head, key);
  put32(head, static_cast<uint32_t>(w));
  put32(head, static_cast<uint32_t>(h));
  put32(head, static_cast<uint32_t>(bands.size()));
  put32(head, static_cast<uint32_t>(band_rows));
  size_t total = 0;
  for (const auto& b : bands) {
    // The table holds 32-bit sizes, so a larger band cannot be described.
    if (b.empty() || b.size() > UINT32_MAX) return false;
    put32(head, static_cast<uint32_t>(b.size()));
    total += b.size();
  }
  // Hashed before the checksum itself is appended, which matches the head_size - 8 bytes that find
  // hashes.
  put64(head, fnv(kFnvStart, head.data(), head.size()));
  total += head.size();
  // An entry larger than the whole bound could not stay, so it is refused before anything is
  // written.
  if (total > max_bytes_) return false;

  // A name nobody can have planted a link at: random, created only if nothing has it.
  const std::string target = path_of(key);
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    uint64_t r = 0;
    if (getrandom(&r, sizeof r, 0) != static_cast<ssize_t>(sizeof r)) {
      std::random_device dev;
      r = (uint64_t{dev()} << 32) ^ dev();
    }
    char name[48];
    std::snprintf(name, sizeof name, "/%s%016" PRIx64, kTempPrefix, r);
    temp = folder_ + name;
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // Only a name already taken is worth another try; other errors, such as a full disk, would
    // come back.
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return false;
  bool ok = write_all(fd, head.data(), head.size());
  for (const auto& b : bands) ok = ok && write_all(fd, b.data(), b.size());
  // close comes first in the expression so that it runs even after a failed write; it can also
  // report a write error of its own.
  ok = close(fd) == 0 && ok;
  if (ok) ok = rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    unlink(temp.c_str());
    return false;
  }
  // Called after the rename, so a scan of the folder already finds the new entry.
  trim(total);
  return true;
}

// Adds the new bytes to the running total and reads the folder only on the first call, when
// entries of earlier runs are still uncounted, or when the total passes the bound. The scan then
// replaces the total with the real sum.
void RasterStore::trim(size_t incoming) {
  std::lock_guard lock(mutex_);
  total_ += incoming;
  if (counted_ && total_ <= max_bytes_) return;
  struct File {
    std::string path;
    size_t bytes;
    timespec used;
  };
  std::vector<File> files;
  size_t sum = 0;
  const time_t now = std::time(nullptr);
  if (DIR* d = opendir(folder_.c_str())) {
    while (dirent* ent = readdir(d)) {
      std::string_view name = ent->d_name;
      std::string path = folder_ + "/" + std::string(name);
      struct stat st {};
      if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
      if (name.starts_with(kTempPrefix)) {
        // A younger temporary file may still be in the hands of another writer, so it is left
        // alone.
        if (now - st.st_mtime > kStaleTempSeconds) unlink(path.c_str());
        continue;
      }
      if (!is_entry_name(name)) continue;
      files.push_back({std::move(path), static_cast<size_t>(st.st_size), st.st_mtim});
      sum += static_cast<size_t>(st.st_size);
    }
    closedir(d);
  }
  counted_ = true;
  total_ = sum;
  if (total_ <= max_bytes_) return;
  // Oldest modification time first; find renews that time on a hit, which makes this the order of
  // last use.
  std::sort(files.begin(), files.end(), [](const File& a, const File& b) {
    return a.used.tv_sec != b.used.tv_sec ? a.used.tv_sec < b.used.tv_sec
                                          : a.used.tv_nsec < b.used.tv_nsec;
  });
  // With a bound of 100 and files of 60, 50 and 30 from oldest to newest, the total of 140 falls
  // to 80 after the first and the loop stops. A file that cannot be removed stays in the total.
  for (const File& f : files) {
    if (total_ <= max_bytes_) break;
    if (unlink(f.path.c_str()) == 0) total_ -= f.bytes;
  }
}

// Walks the folder afresh instead of using total_, so it needs no lock and does not depend on an
// earlier trim.
size_t RasterStore::stored_bytes() const {
  size_t sum = 0;
  if (DIR* d = opendir(folder_.c_str())) {
    while (dirent* ent = readdir(d)) {
      if (!is_entry_name(ent->d_name)) continue;
      struct stat st {};
      std::string path = folder_ + "/" + ent->d_name;
      if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        sum += static_cast<size_t>(st.st_size);
    }
    closedir(d);
  }
  return sum;
}

}  // namespace vesk
