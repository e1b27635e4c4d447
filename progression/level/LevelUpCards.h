#pragma once
// The level-up panel's small card components: a large card of the unlock panel (MainCard), a
// text row of its list (LevelUpCard) and the unused row kind LevelUpXCard.
#include <string>

#include "engine/core/Component.h"

namespace eng {
class GameObject;
}
namespace eng::ui {
class Button;
class Image;
class Text;
}  // namespace eng::ui

namespace garmora {

class MainCard : public eng::Component {
public:
    std::string cardName;
    std::string cardTitleStr;  // title prefix: a blank and a number are appended where one is shown
    eng::ui::Text* cardTitleTxt = nullptr;
    eng::GameObject* cardObj = nullptr;  // the card's object
    eng::ui::Image* cardImg = nullptr;
};

class LevelUpCard : public eng::Component {
public:
    eng::ui::Text* text = nullptr;
    eng::ui::Button* takeToShopBttn = nullptr;  // "Go to Shop": shown on a row that leads to a card
};

class LevelUpXCard : public eng::Component {
public:
    eng::ui::Text* text = nullptr;
};

}  // namespace garmora
