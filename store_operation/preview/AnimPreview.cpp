/*
 * Steps a preview customer through the pose operations and turns a camera around it. Buttons, Play
 * All and the start all reach Show, which wraps the index, plays the pose and refreshes the label.
 * PreviewOrbit works on its own, from drag input to a new yaw and camera place.
 */
#include "store_operation/preview/AnimPreview.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/LookDrag.h"
#include "engine/ui/Graphic.h"
#include "store_operation/preview/CusAnimChanger.h"

namespace garmora {

namespace {
int Count() { return static_cast<int>(CusAnimChanger::Operations().size()); }
}  // namespace

void AnimPreview::Start() { Show(index_); }

void AnimPreview::Show(int index) {
    // The second remainder handles negatives: with 20 operations, -1 gives -1, then 19, so
    // Previous on the first shows the last; 20 gives 0.
    index_ = ((index % Count()) + Count()) % Count();
    if (CusAnimChanger* c = changer.Get()) c->Play(index_);
    if (label) label->setText(LabelText());
}

void AnimPreview::Select(int index) {
    StopAllCoroutines();
    playingAll_ = false;
    Show(index);
}

void AnimPreview::Next() { Select(index_ + 1); }
void AnimPreview::Previous() { Select(index_ - 1); }

void AnimPreview::PlayAll() {
    StopAllCoroutines();
    playingAll_ = true;
    StartCoroutine(PlayAllRoutine());
}

eng::Routine AnimPreview::PlayAllRoutine() {
    for (int i = 0; i < Count(); ++i) {
        // Show, not Select, which would stop this very routine.
        Show(i);
        co_await eng::WaitSeconds{playAllSeconds};
    }
    playingAll_ = false;
    Show(0);
}

void AnimPreview::SetGender(Gender g) {
    gender_ = g;
    // Without a new customer the present one stays and only changes gender. Play runs before a new
    // customer's Start, which then keeps the pose.
    if (makeCustomer)
        if (CusAnimChanger* c = makeCustomer(g)) changer = c;
    if (CusAnimChanger* c = changer.Get()) {
        c->gender = g;
        c->SetAnimatorGender();
        c->Play(index_);
    }
}

std::string AnimPreview::LabelText() const {
    return std::to_string(index_ + 1) + "/" + std::to_string(Count()) + " " +
           CusAnimChanger::Operations()[static_cast<std::size_t>(index_)].name;
}

std::vector<std::string> AnimPreview::PropsShown() const {
    std::vector<std::string> out;
    const CusAnimChanger* c = changer.Get();
    if (!c) return out;
    for (const eng::Ref<eng::GameObject>* prop : {&c->shoppingBag, &c->mobile, &c->paymentObj})
        if (const eng::GameObject* go = prop->Get(); go && go->activeSelf()) out.push_back(go->name());
    return out;
}

// ---------------------------------------------------------------- the orbit

PreviewOrbit::PreviewOrbit() { drag_.area = eng::Vec4{0.f, 0.f, 1.f, 1.f}; }

void PreviewOrbit::Place() {
    const float r = yaw * 3.14159265f / 180.f;
    const eng::Vec3 back{-std::sin(r), 0.f, -std::cos(r)};  // from the target towards the camera
    const eng::Vec3 right{std::cos(r), 0.f, -std::sin(r)};
    eng::Transform* t = transform();
    // `distance` is measured flat and `height` added on top. At yaw 0 the defaults put the camera
    // at target + (0, 0.3, -3). `shift` moves camera and look point alike, so the viewing
    // direction stays the same.
    t->setPosition(target + back * distance + eng::Vec3{0.f, height, 0.f} + right * shift);
    t->LookAt(target + right * shift);
}

void PreviewOrbit::Update() {
    auto* input = engine().GetModule<eng::InputSystem>();
    if (!input) return;
    const eng::Vec2 delta = drag_.Gather(*input);
    if (delta.x == 0.f) return;
    // Only sideways drag counts: 100 pixels at 0.3 turn the camera by 30 degrees.
    yaw += delta.x * degreesPerPixel;
    Place();
}

}  // namespace garmora
