#pragma once

#include <string>

#include "core/BaseSend.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Text.h"

namespace island {

// On a label of a template: shows the text of its key through the language
// table when it is created, and again whenever the language changes.
class LangProxy : public engine::Component {
  public:
    std::string key;      // the template's text key; "" takes the label's own text
    std::string langKey;  // the key in use
    engine::Ref<engine::Text> txt;

    void Awake() override;
    void OnDestroy() override;
    void OnLangChange(Payload objs);

  private:
    void Apply();
};

}  // namespace island
