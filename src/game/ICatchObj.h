#pragma once

namespace island {

// Something in the sea the player can catch by pressing on it in fishing
// mode: the scene manager's pick calls OnCatch on what its sphere cast hits.
// The fish implement it.
class ICatchObj {
  public:
    virtual ~ICatchObj() = default;
    virtual void OnCatch() = 0;
};

}  // namespace island
