#pragma once
// A scroll list that shows only the images of the band in view: four images per quarter of the
// vertical position from the bottom (below 0.25 images 0 to 3, below 0.5 images 4 to 7, below
// 0.75 images 8 to 11), the images after the band hidden and those before it left as they are.
// At 0 or at 0.75 and above nothing changes. With fewer images a band stops at the last one.
//   start: the content's children join the list; the scroll view's changes are followed.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Listeners.h"

namespace eng {
class GameObject;
namespace ui {
class RectTransform;
class ScrollRect;
}  // namespace ui
}  // namespace eng

namespace garmora {

class ScrollVisibilityController : public eng::Component {
public:
    eng::Ref<eng::ui::ScrollRect> scrollRect;
    std::vector<eng::Ref<eng::GameObject>> images;
    int visibleImageCount = 4;
    int totalImages = 0;
    eng::Ref<eng::ui::RectTransform> content;
    float normalizedY = 0;  // the last vertical position seen

    void Refresh();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    eng::ui::ListenerId listener_ = 0;
};

}  // namespace garmora
