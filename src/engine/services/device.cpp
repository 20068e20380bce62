/*
 * Turns locale names into languages and decides whether a string is an acceptable web link. A
 * locale is cut into subtags first; the first one picks the language, and only Chinese looks at
 * the others. The link check tests characters, then scheme, then host. Comparisons of tags and
 * schemes ignore case, and nothing here keeps state.
 */
#include "engine/services/device.h"

#include <array>
#include <cctype>
#include <string>

namespace vesk {
namespace {

// std::tolower is undefined for negative values other than EOF, which a plain char may hold, hence
// the cast.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool equals_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The subtags of a locale name, its encoding (".UTF-8") and modifier ("@euro") cut off.
struct Subtags {
  std::array<std::string_view, 4> tags;
  size_t count = 0;
};

// "zh_TW.UTF-8" loses ".UTF-8" and splits into "zh" and "TW". The tags are views into the caller's
// string, and subtags after the fourth are dropped.
Subtags split_locale(std::string_view locale) {
  locale = locale.substr(0, locale.find_first_of(".@"));
  Subtags out;
  while (!locale.empty() && out.count < out.tags.size()) {
    size_t end = locale.find_first_of("-_");
    out.tags[out.count++] = locale.substr(0, end);
    if (end == std::string_view::npos) break;
    locale.remove_prefix(end + 1);
  }
  return out;
}

Language chinese(const Subtags& s) {
  // A script subtag decides over the region: zh-Hans-HK is written in simplified characters.
  for (size_t i = 1; i < s.count; ++i) {
    if (equals_nocase(s.tags[i], "hant")) return Language::ChineseTraditional;
    if (equals_nocase(s.tags[i], "hans")) return Language::ChineseSimplified;
  }
  // A separate pass, so that every subtag has been tried as a script before a region counts: zh-HK
  // is traditional, plain zh falls through to Chinese.
  for (size_t i = 1; i < s.count; ++i) {
    for (std::string_view region : {"tw", "hk", "mo"}) {
      if (equals_nocase(s.tags[i], region)) return Language::ChineseTraditional;
    }
    for (std::string_view region : {"cn", "sg"}) {
      if (equals_nocase(s.tags[i], region)) return Language::ChineseSimplified;
    }
  }
  return Language::Chinese;
}

bool has_prefix_nocase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && equals_nocase(s.substr(0, prefix.size()), prefix);
}

}  // namespace

Language language_from_locale(std::string_view locale) {
  Subtags s = split_locale(locale);
  if (s.count == 0) return Language::Other;
  std::string_view lang = s.tags[0];
  if (equals_nocase(lang, "ja")) return Language::Japanese;
  if (equals_nocase(lang, "ko")) return Language::Korean;
  if (equals_nocase(lang, "en")) return Language::English;
  if (equals_nocase(lang, "zh")) return chinese(s);
  return Language::Other;
}

bool is_web_link(std::string_view url) {
  // Only the characters a link may hold unencoded: no whitespace or control characters, and
  // none of the quotes, pipes, backticks and braces that mean something to a shell.
  constexpr std::string_view kMarks = "-._~:/?#[]@!$&'()*+,;=%";
  for (char c : url) {
    auto u = static_cast<unsigned char>(c);
    const bool letter = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
    if (!letter && kMarks.find(c) == std::string_view::npos) return false;
  }
  std::string_view rest;
  if (has_prefix_nocase(url, "http://")) {
    rest = url.substr(7);
  } else if (has_prefix_nocase(url, "https://")) {
    rest = url.substr(8);
  } else {
    return false;
  }
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  // User information ends at the last '@', so "user@host" leaves "host" and "user@" leaves an
  // empty host, which is refused.
  if (size_t at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);
  }
  std::string_view host = authority.substr(0, authority.find(':'));
  // An IPv6 address has colons of its own: "[::1]:80" was cut to "[" above and becomes "[::1]"
  // here. Without a ']', npos + 1 wraps to 0 and the host is empty.
  if (host.starts_with('[')) host = authority.substr(0, authority.find(']') + 1);  // IPv6
  return !host.empty() && host != "[]";
}

}  // namespace vesk
