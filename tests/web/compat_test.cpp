// The web build's compatibility headers (src/backends/web/compat/) against what the standard
// asks of <charconv>, std::jthread and <coroutine>; built by the web project and run under node
// by make test-web. Prints "compat: N passed, N failed".
#include <charconv>
#include <coroutine>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>

namespace {

// Both counters are bumped only by check(); main prints them at the end and turns a nonzero failed
// into exit status 1.
int passed = 0, failed = 0;

// A failed check prints its text and the run goes on, so one run can report several failures. The
// caller builds the text even when the check passes.
void check(bool ok, const std::string& what) {
  if (ok) {
    ++passed;
  } else {
    ++failed;
    std::printf("FAIL %s\n", what.c_str());
  }
}

template <class T>
std::string shortest(T v, std::chars_format fmt = std::chars_format::general, int precision = -1) {
  // to_chars writes no terminating zero, so the string is cut from buf to r.ptr. A negative
  // precision picks the overload without one, which gives the shortest digits that read back to
  // the same value.
  char buf[400];
  auto r = precision < 0 ? std::to_chars(buf, buf + sizeof buf, v, fmt)
                         : std::to_chars(buf, buf + sizeof buf, v, fmt, precision);
  return r.ec == std::errc() ? std::string(buf, r.ptr) : "<error>";
}

struct ToCase {
  double value;
  const char* general;     // shortest, general
  const char* scientific;  // shortest, scientific
};

struct FromCase {
  const char* text;
  // Compared with r.ptr - text: 0 when nothing matched, but the whole number's length when it is
  // out of range, as with 1e400.
  int used;      // characters taken
  std::errc ec;  // the result's error
  double value;  // when ec is errc()
};

// Owns the coroutine frame behind h and destroys it, so the handle must not be used after the
// Yielder is gone.
struct Yielder {
  struct promise_type {
    int value = 0;
    Yielder get_return_object() {
      return Yielder{std::coroutine_handle<promise_type>::from_promise(*this)};
    }
    // The body does not start until the first resume().
    std::suspend_always initial_suspend() noexcept { return {}; }
    // Stopping at the end keeps the frame alive, so done() can still be asked and the destructor
    // has a frame to destroy.
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(int v) {
      value = v;
      return {};
    }
    void return_void() {}
    void unhandled_exception() {}
  };
  std::coroutine_handle<promise_type> h;
  ~Yielder() {
    if (h) h.destroy();
  }
};

Yielder count_to(int n) {
  for (int i = 1; i <= n; ++i) co_yield i;
}

}  // namespace

int main() {
  // General format takes the shorter of fixed and scientific, and fixed on a tie: 0.001 and 1e-03
  // both have five characters, so fixed wins, while 0.0001 has six against five for 1e-04.
  const ToCase to[] = {
      {0, "0", "0e+00"},
      {-0.0, "-0", "-0e+00"},
      {1, "1", "1e+00"},
      {100, "100", "1e+02"},
      {1e20, "1e+20", "1e+20"},
      {0.001, "0.001", "1e-03"},
      {0.0001, "1e-04", "1e-04"},
      {1234.5, "1234.5", "1.2345e+03"},
      {0.1, "0.1", "1e-01"},
      {1.0 / 3, "0.3333333333333333", "3.333333333333333e-01"},
      {5e-324, "5e-324", "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308", "1.7976931348623157e+308"},
      {123456789012345678.0, "123456789012345680", "1.2345678901234568e+17"},
      {-2.5, "-2.5", "-2.5e+00"},
  };
  for (const ToCase& c : to) {
    // Comparing text rather than numbers tells -0 from 0.
    check(shortest(c.value) == c.general,
          "to_chars " + std::string(c.general) + " gave " + shortest(c.value));
    check(shortest(c.value, std::chars_format::scientific) == c.scientific,
          "to_chars scientific " + std::string(c.scientific) + " gave " +
              shortest(c.value, std::chars_format::scientific));
  }
  // Needs the float overload: widened to double, 0.1f would print more digits.
  check(shortest(0.1f) == "0.1", "float 0.1");
  check(shortest(1.0f / 3) == "0.33333334", "float 1/3");
  check(shortest(16777216.f) == "16777216", "float 2^24");
  check(shortest(2.5, std::chars_format::fixed, 3) == "2.500", "fixed with a precision");
  // 1234.5 needs six characters and only three fit.
  char tiny[3];
  check(std::to_chars(tiny, tiny + sizeof tiny, 1234.5).ec == std::errc::value_too_large,
        "to_chars into too small a buffer");

  const FromCase from[] = {
      {"1.5", 3, std::errc(), 1.5},
      {"-2.5e3", 6, std::errc(), -2500},
      {".5", 2, std::errc(), 0.5},
      {"5.", 2, std::errc(), 5},
      {"1e", 1, std::errc(), 1},  // an exponent without digits is not taken
      {"1e5x", 3, std::errc(), 1e5},
      {"12px", 2, std::errc(), 12},
      {"3.25,4", 4, std::errc(), 3.25},
      {"0x1p3", 1, std::errc(), 0},  // no hex prefix in general format
      {"+1", 0, std::errc::invalid_argument, 0},
      {" 1", 0, std::errc::invalid_argument, 0},
      {"abc", 0, std::errc::invalid_argument, 0},
      {"", 0, std::errc::invalid_argument, 0},
      {"-", 0, std::errc::invalid_argument, 0},
      {"1e400", 5, std::errc::result_out_of_range, 0},
      {"inf", 3, std::errc(), __builtin_inf()},
  };
  for (const FromCase& c : from) {
    // No case expects -7, so a write on failure would show.
    double v = -7;
    auto r = std::from_chars(c.text, c.text + std::strlen(c.text), v);
    bool ok = r.ptr - c.text == c.used && r.ec == c.ec &&
              (c.ec == std::errc() ? v == c.value : v == -7);  // a failure leaves the value
    check(ok, std::string("from_chars \"") + c.text + "\"");
  }
  float f = 0;
  // The hex text has no 0x prefix: 1.8 is 1.5, times 2 to the power 1 gives 3.
  const std::string quarter = "2.5e-1", three = "1.8p1";
  auto rf = std::from_chars(quarter.data(), quarter.data() + quarter.size(), f);
  check(rf.ec == std::errc() && f == 0.25f, "from_chars float");
  double h = 0;
  auto rh = std::from_chars(three.data(), three.data() + three.size(), h, std::chars_format::hex);
  check(rh.ec == std::errc() && h == 3, "from_chars hex");

  // The build has one thread (no -pthread): starting one would abort, so only what needs none.
  std::jthread idle;
  check(!idle.joinable(), "an empty jthread is not joinable");
  std::jthread moved = std::move(idle);
  check(!moved.joinable(), "a moved empty jthread is not joinable");
  check(std::jthread::hardware_concurrency() == std::thread::hardware_concurrency(),
        "jthread's hardware_concurrency");

  Yielder y = count_to(3);
  int sum = 0;
  // Four resumes: three yield and the fourth runs off the end. The promise still holds 3 then, so
  // without the second done() test the sum would be 9.
  while (!y.h.done()) {
    y.h.resume();
    if (!y.h.done()) sum += y.h.promise().value;
  }
  check(sum == 6, "coroutine yields 1, 2, 3");

  std::printf("compat: %d passed, %d failed\n", passed, failed);
  return failed ? 1 : 0;
}
