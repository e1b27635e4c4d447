#pragma once
// The tip jar's component. Its object stays inactive in the scene until GameManager switches it
// on ("isTipBox" on); nothing switches it off again.
#include "engine/core/Component.h"

namespace garmora {

class TipController : public eng::Component {};

}  // namespace garmora
