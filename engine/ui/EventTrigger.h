#pragma once
// Pointer-event callbacks set in code: a component that forwards the events it has listeners for
// (down, up, click, enter, exit, begin-drag, drag, end-drag) to them. Events it has no listener
// for go on to the parents, as if it were not there.
#include <array>

#include "engine/core/Component.h"
#include "engine/ui/Listeners.h"
#include "engine/ui/PointerEvents.h"

namespace eng::ui {

class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    using Fn = Listeners<PointerEventData&>::Fn;
    ListenerId Add(PointerEventKind kind, Fn fn) { return Of(kind).AddListener(std::move(fn)); }
    bool Remove(PointerEventKind kind, ListenerId id) { return Of(kind).RemoveListener(id); }
    void RemoveAll(PointerEventKind kind) { Of(kind).RemoveAllListeners(); }
    bool Handles(PointerEventKind kind) const { return lists_[static_cast<std::size_t>(kind)].Count() > 0; }

    void OnPointerDown(PointerEventData& e) override { Of(PointerEventKind::Down).Invoke(e); }
    void OnPointerUp(PointerEventData& e) override { Of(PointerEventKind::Up).Invoke(e); }
    void OnPointerClick(PointerEventData& e) override { Of(PointerEventKind::Click).Invoke(e); }
    void OnPointerEnter(PointerEventData& e) override { Of(PointerEventKind::Enter).Invoke(e); }
    void OnPointerExit(PointerEventData& e) override { Of(PointerEventKind::Exit).Invoke(e); }
    void OnBeginDrag(PointerEventData& e) override { Of(PointerEventKind::BeginDrag).Invoke(e); }
    void OnDrag(PointerEventData& e) override { Of(PointerEventKind::Drag).Invoke(e); }
    void OnEndDrag(PointerEventData& e) override { Of(PointerEventKind::EndDrag).Invoke(e); }

private:
    Listeners<PointerEventData&>& Of(PointerEventKind k) { return lists_[static_cast<std::size_t>(k)]; }
    std::array<Listeners<PointerEventData&>, 9> lists_;
};

}  // namespace eng::ui
