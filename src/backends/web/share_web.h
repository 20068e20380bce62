// The browser's share sheet: navigator.share with the picture where the browser can share
// files, else the picture is downloaded.
#pragma once
#include "engine/services/share.h"

namespace vesk {

class WebShareSheet final : public ShareSheet {
 public:
  void share_file(std::string_view path, std::string_view subject, std::string_view text) override;
};

}  // namespace vesk
