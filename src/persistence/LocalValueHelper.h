#pragma once

#include <set>
#include <string>
#include <string_view>

namespace island {

// Keeps two bound values from sharing a save key.
class LocalValueHelper {
  public:
    // Claims the key; a key already claimed throws TarnelException
    // "the key:[<key>] has be used!".
    static void CheckKey(std::string_view key);
    static bool IsClaimed(std::string_view key);

  private:
    static std::set<std::string, std::less<>>& keyList();
};

}  // namespace island
