#pragma once
// The animation preview stage's controls: the pose operation shown (chosen by its button, or one
// by one with Previous and Next, wrapping), Play All (each operation for playAllSeconds game
// seconds in turn, then back to the first), the label "11/20 SetAnimatorTo_CheckOut_Wait_04_UsePhone",
// and Female/Male, which puts the first customer template of that gender on the stage in the
// pose shown. A manual choice stops Play All.
//   start: shows the first operation.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/LookDrag.h"
#include "store_operation/customers/Gender.h"

namespace eng::ui {
class Text;
}

namespace garmora {

class CusAnimChanger;

class AnimPreview : public eng::Component {
public:
    eng::Ref<CusAnimChanger> changer;
    eng::ui::Text* label = nullptr;
    float playAllSeconds = 2.f;
    // Puts a customer of the gender on the stage (the old one gone); null when there is none.
    std::function<CusAnimChanger*(Gender)> makeCustomer;

    int index() const { return index_; }  // 0-based
    bool playingAll() const { return playingAll_; }
    Gender gender() const { return gender_; }

    void Select(int index);
    void Next();
    void Previous();
    void PlayAll();
    void SetGender(Gender g);
    // The label's text for the operation shown.
    std::string LabelText() const;
    // The props shown, by rig name.
    std::vector<std::string> PropsShown() const;

protected:
    void Start() override;

private:
    void Show(int index);
    eng::Routine PlayAllRoutine();
    int index_ = 0;
    bool playingAll_ = false;
    Gender gender_ = Gender::Female;
};

// Turns a camera about a target as the player drags across the screen (not over the interface),
// at a fixed distance and height; the view is shifted sideways by `shift` metres so the target
// stands beside the stage's buttons.
class PreviewOrbit : public eng::Component {
public:
    PreviewOrbit();
    eng::Vec3 target{0.f};
    float distance = 3.f, height = 0.3f, yaw = 0.f, shift = 0.f;
    float degreesPerPixel = 0.3f;
    void Place();

protected:
    void Start() override { Place(); }
    void Update() override;

private:
    eng::LookDrag drag_;  // anywhere on the screen but over the interface
};

}  // namespace garmora
