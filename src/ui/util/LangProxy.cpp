#include "ui/util/LangProxy.h"

#include "core/Send.h"
#include "ui/util/Util.h"

namespace island {

void LangProxy::Awake() {
    txt = GetComponent<engine::Text>();
    langKey = !key.empty() ? key : (txt ? txt->GetText() : std::string());
    Apply();
    Send::RegisterMsg(SendType::LangChange,
                      BroadcastCallBack::Bind<&LangProxy::OnLangChange>(this));
}

void LangProxy::OnDestroy() {
    // A label that goes stops listening: the bus would otherwise call into it.
    Send::UnregisterMsg(SendType::LangChange,
                        BroadcastCallBack::Bind<&LangProxy::OnLangChange>(this));
}

void LangProxy::OnLangChange(Payload) {
    Apply();
}

void LangProxy::Apply() {
    Util::SetText(txt.Get(), langKey);
}

}  // namespace island
