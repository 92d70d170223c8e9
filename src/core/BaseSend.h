#pragma once

#include <algorithm>
#include <any>
#include <array>
#include <map>
#include <span>
#include <vector>

#include "core/ListenerSnapshot.h"
#include "core/Singleton.h"
#include "engine/object/Delegate.h"

namespace island {

// The argument array of a message: dynamically typed values in order.
using Payload = std::span<const std::any>;
// A listener: a handler bound to a target. Equal listeners have the same
// target and handler, so a freshly built one unregisters an older one:
//   Send::UnregisterMsg(SendType::OpenGame, BroadcastCallBack::Bind<&TimeMgr::OnOpenGame>(this));
using BroadcastCallBack = engine::Delegate<void(Payload)>;

// A broadcast bus over an id type T, itself the plain singleton K.
// Delivery is synchronous and in registration order, over a snapshot of the
// listener list: listeners added or removed during a send count from the
// next send. A listener that throws ends that delivery and reaches the sender.
template <class T, class K>
class BaseSend : public Singleton<K> {
  public:
    // A list, once made for an id, stays even when it becomes empty.
    std::map<T, std::vector<BroadcastCallBack>> broadcastTable;

    void BaseRegisterMsg(T type, const BroadcastCallBack& callback) {
        auto& list = broadcastTable[type];
        if (std::find(list.begin(), list.end(), callback) == list.end())
            list.push_back(callback);
    }

    void BaseUnregisterMsg(T type, const BroadcastCallBack& callback) {
        auto it = broadcastTable.find(type);
        if (it == broadcastTable.end())
            return;
        auto& list = it->second;
        if (auto l = std::find(list.begin(), list.end(), callback); l != list.end())
            list.erase(l);
    }

    void BaseSendMsg(T type, Payload payload) {
        auto it = broadcastTable.find(type);
        if (it == broadcastTable.end() || it->second.empty())
            return;
        InvokeSnapshot(it->second, payload);
    }
};

}  // namespace island
