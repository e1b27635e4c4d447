#pragma once
// A debug label over a character or a place: hidden at start; SetDebugActive shows it with its
// name (the checkout queue shows its slots' labels when the customers' debug flag is on).
//   start: hides its own object, unless SetDebugActive has already shown it.
#include <string>

#include "engine/core/Component.h"

namespace eng {
class TextMesh;
}

namespace garmora {

class NameDisplay : public eng::Component {
public:
    std::string nameString;
    eng::TextMesh* nameTextMesh = nullptr;  // a child of its object

    void SetName(const std::string& name);
    void SetDebugActive();

protected:
    void Start() override;

private:
    bool shown_ = false;
};

}  // namespace garmora
