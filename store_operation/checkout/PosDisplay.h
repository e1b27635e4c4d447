#pragma once
// The till's screen: the idle panel, the running subtotal, the cash or card summary, the change
// given so far in a colour that says whether it is right, and the end panel.
#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

namespace eng {
class GameObject;
}
namespace eng::ui {
class Text;
}

namespace garmora {

class PosDisplay : public eng::Component {
public:
    // Scene: panels and texts (any may be absent).
    eng::GameObject* IdlePanel = nullptr;
    eng::GameObject* subTotalScreen = nullptr;
    eng::ui::Text* subTotalText = nullptr;
    eng::GameObject* checkoutSummaryCard = nullptr;
    eng::ui::Text* grandTotalCardText = nullptr;
    eng::GameObject* checkoutSummaryCash = nullptr;
    eng::ui::Text* grandTotalCashText = nullptr;
    eng::ui::Text* paymentRecievedText = nullptr;
    eng::ui::Text* paymentRemainingText = nullptr;
    eng::ui::Text* paymentReturnedText = nullptr;
    eng::GameObject* endPanel = nullptr;
    eng::ui::Color LessPaymentColor{0.85f, 0.2f, 0.2f, 1.f};
    eng::ui::Color CorrectPaymentColor{0.2f, 0.75f, 0.3f, 1.f};
    eng::ui::Color ExtraPaymentColor{0.95f, 0.65f, 0.15f, 1.f};
    float endPanelLifeTime = 1.5f;  // game seconds the end panel shows before the till resets

    // "$0.00" on the subtotal and the change given (in LessPaymentColor); idle panel only.
    void ResetDisPlay();
    void DisplaySubTotalScreen(float subTotal);
    // Total and change due with two decimals; the amount received as a plain number ("$20").
    void DisplaySummaryCash(float total, float received, float changeDue);
    void DisplaySummaryCard(float total);
    // Right when within 0.001 of what is due, short below it, extra above it.
    void UpdateReturnedPayment(float returned, float due);
    void DisplayEndPanel();
};

}  // namespace garmora
