#pragma once
// A card look with a select state: its picture, selection frame, watch-an-ad and buy buttons and
// lock mark. Nothing in the game opens, feeds or saves one; SelectThisCard is a button's step.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
namespace ui {
class Image;
class Text;
class Button;
}  // namespace ui
}  // namespace eng

namespace garmora {

class DesignCard : public eng::Component {
public:
    eng::Ref<eng::ui::Image> cardImage;
    eng::Ref<eng::GameObject> outline;         // the selection frame
    eng::Ref<eng::GameObject> videoButton;     // the watch-an-ad button
    eng::Ref<eng::GameObject> CurrencyButton;  // the buy button
    eng::Ref<eng::ui::Text> CurrenyText;       // the buy button's price
    eng::Ref<eng::ui::Button> cardButton;
    eng::Ref<eng::GameObject> lockedImage;  // the lock mark

    // Buy and watch-an-ad buttons and the lock mark hidden, the selection frame shown.
    void SelectThisCard();
};

}  // namespace garmora
