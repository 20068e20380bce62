// The device's share sheet.
#pragma once
#include <string_view>

namespace vesk {

class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  // Offers one file (by path, no MIME type) with a subject and a text; reports nothing back.
  virtual void share_file(std::string_view path, std::string_view subject,
                          std::string_view text) = 0;
};

}  // namespace vesk
