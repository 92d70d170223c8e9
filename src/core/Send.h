#pragma once

#include <any>
#include <array>

#include "core/BaseSend.h"
#include "core/SendType.h"

namespace island {

// The game's message bus.
class Send : public BaseSend<SendType, Send> {
  public:
    static void RegisterMsg(SendType type, const BroadcastCallBack& callback) {
        Instance().BaseRegisterMsg(type, callback);
    }
    static void UnregisterMsg(SendType type, const BroadcastCallBack& callback) {
        Instance().BaseUnregisterMsg(type, callback);
    }
    static void SendMsg(SendType type, Payload payload) { Instance().BaseSendMsg(type, payload); }
    // Without arguments: the one shared empty array.
    static void SendMsg(SendType type) { Instance().BaseSendMsg(type, Empty()); }
    // With arguments, kept on the stack for the delivery.
    template <class... A>
    requires(sizeof...(A) > 0) static void SendWith(SendType type, A&&... args) {
        const std::array<std::any, sizeof...(A)> payload{std::any(std::forward<A>(args))...};
        Instance().BaseSendMsg(type, payload);
    }

    // The shared, immutable empty payload.
    static Payload Empty() { return {}; }

  private:
    friend class Singleton<Send>;
    Send() = default;
};

}  // namespace island
