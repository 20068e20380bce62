/* The web build's getrandom(): emscripten 3.1.6 declares it in <sys/random.h> but its C library
 * has only getentropy(), which the browser's crypto.getRandomValues (or node's crypto) feeds. */
#include <errno.h>
#include <sys/random.h>
#include <unistd.h>

ssize_t getrandom(void* buf, size_t len, unsigned flags) {
  (void)flags;
  unsigned char* p = (unsigned char*)buf;
  size_t done = 0;
  while (done < len) {
    size_t n = len - done > 256 ? 256 : len - done; /* getentropy's limit */
    if (getentropy(p + done, n) != 0) return done > 0 ? (ssize_t)done : -1;
    done += n;
  }
  return (ssize_t)done;
}
