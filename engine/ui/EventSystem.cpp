/*
 * Turns presses, moves and lifts of numbered pointers into handler calls on the nodes under them.
 * Press, MoveTo and Release first settle what is owed to deactivated nodes, then refresh the
 * pointer's hit from the draw list read backwards, then send events. Between calls the state is
 * one record per id in pointers_, with its pressed, dragged and entered nodes, plus a single
 * selection shared by the pointers. ClickNode runs the same press path on a temporary record that
 * is not stored in pointers_. Handlers run synchronously inside these calls, so code after an
 * Execute has to expect changed state.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicOrder.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypeInfo.h"

#include <algorithm>
#include <memory>

namespace engine::ui {

namespace {

// Components of `node` that implement H and may take events: active and enabled ones, or, for the events owed to a
// widget that was deactivated while it held a pointer, every enabled one.
template <class H>
std::vector<Ref<Component>> HandlersOn(const Node& node, bool evenIfInactive) {
    std::vector<Ref<Component>> out;
    for (const auto& c : node.Components())
        if (dynamic_cast<H*>(c.get()) && (evenIfInactive ? c->Enabled() : c->IsActiveAndEnabled()))
            out.emplace_back(c.get());
    return out;
}

// Counts active and enabled components only, so a search upward passes over inactive nodes. Events
// owed to a deactivated node must therefore go straight to Execute with evenIfInactive set.
template <class H>
bool CanHandle(const Node& node) {
    for (const auto& c : node.Components())
        if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) return true;
    return false;
}

// Runs the event on every handler of the node; a handler may change the node's components as it runs.
template <class H, class F>
void Execute(Node* node, F&& call, bool evenIfInactive = false) {
    if (!node) return;
    // The loop runs over a separate list of references, so adding or removing components in a
    // handler does not disturb the iteration. The second cast yields null for an empty reference,
    // which is then skipped.
    for (auto& handler : HandlersOn<H>(*node, evenIfInactive))
        if (auto* h = dynamic_cast<H*>(handler.Get())) call(*h);
}

// The first node from `node` upward with a handler of H.
template <class H>
Node* GetEventHandler(Node* node) {
    for (Node* n = node; n; n = n->Parent())
        if (CanHandle<H>(*n)) return n;
    return nullptr;
}

// Only the nearest node with a handler gets the event; it does not travel further up. The result
// tells the caller who took it, or null when nobody did.
template <class H, class F>
Node* ExecuteHierarchy(Node* node, F&& call) {
    Node* target = GetEventHandler<H>(node);
    Execute<H>(target, call);
    return target;
}

// A node counts as its own ancestor, so if a lies above b the result is a. Null, for a missing
// node or separate trees, makes the exit and enter loops run up to the root.
Node* CommonRoot(Node* a, Node* b) {
    if (!a || !b) return nullptr;
    for (Node* x = a; x; x = x->Parent())
        for (Node* y = b; y; y = y->Parent())
            if (x == y) return x;
    return nullptr;
}

}  // namespace

// ---- driver ----

EventSystem::TouchDriver& EventSystem::TouchDriver::Down(const Vector2& position) {
    system_->Press(id_, position);
    return *this;
}

EventSystem::TouchDriver& EventSystem::TouchDriver::Move(const Vector2& position) {
    system_->MoveTo(id_, position);
    return *this;
}

EventSystem::TouchDriver& EventSystem::TouchDriver::Up() {
    // Without a position, Release falls back to the last stored one, so the delta becomes zero
    // while the hit is still tested afresh.
    system_->Release(id_, std::nullopt);
    return *this;
}

EventSystem::TouchDriver& EventSystem::TouchDriver::Up(const Vector2& position) {
    system_->Release(id_, position);
    return *this;
}

// ---- service ----

EventSystem::EventSystem(Runtime& runtime) : runtime_(runtime) {
    hook_ = runtime.AddHook(FrameStage::EventRelease, [this] { ReleaseInactiveTargets(); });
}

EventSystem::~EventSystem() {}

EventSystem& EventSystem::Get() {
    Runtime& rt = Runtime::Current();
    if (auto* es = rt.FindService<EventSystem>()) return *es;
    return rt.AddService(std::make_unique<EventSystem>(rt));
}

// Unlike Get, this creates nothing: the result is null when there is no current runtime or the
// service has not been added yet.
EventSystem* EventSystem::Find() {
    Runtime* rt = Runtime::TryCurrent();
    return rt ? rt->FindService<EventSystem>() : nullptr;
}

const PointerEventData* EventSystem::GetPointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

bool EventSystem::IsPointerDown(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.pressed;
}

// Answers from the hit stored by the last pointer call, so a widget that has moved since then is
// not noticed until the next call.
bool EventSystem::IsPointerOverWidget(int pointerId) const {
    const PointerEventData* data = GetPointer(pointerId);
    return data && data->pointerCurrentRaycast.IsValid();
}

// ---- hit testing ----

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& screenPoint) {
    std::vector<RaycastResult> hits;
    const auto graphics = GraphicOrder::Collect();
    // Topmost first: the draw order read backwards.
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Graphic* graphic = it->graphic;
        // The clip is tested apart from the rectangle because a graphic's rectangle can reach
        // beyond the mask that cuts it off.
        if (!it->blocksRaycasts || !graphic->RaycastTarget() || !it->clip.Contains(screenPoint)) continue;
        if (!graphic->GetRectTransform().ContainsScreenPoint(screenPoint)) continue;
        RaycastResult hit;
        hit.node.Reset(graphic->GetNode());
        hit.graphic.Reset(graphic);
        hit.screenPosition = screenPoint;
        hit.sortingOrder = it->sortingOrder;
        hit.depth = it->depth;
        hits.push_back(std::move(hit));
    }
    return hits;
}

RaycastResult EventSystem::Raycast(const Vector2& screenPoint) {
    auto hits = RaycastAll(screenPoint);
    return hits.empty() ? RaycastResult{} : hits.front();
}

void EventSystem::UpdateHit(PointerEventData& data, const Vector2& position) {
    // The delta has to be taken before the position is overwritten: going from (10, 10) to (14, 7)
    // gives (4, -3).
    data.delta = position - data.position;
    data.position = position;
    data.pointerCurrentRaycast = Raycast(position);
}

// ---- pointer calls ----

void EventSystem::Press(int id, const Vector2& position) {
    ReleaseInactiveTargets();
    // A second down without an up first ends the earlier press at its last position, so the old
    // target gets its up, and possibly its click, before the new press begins.
    if (IsPointerDown(id)) Release(id, std::nullopt);
    // A hovering pointer keeps its record here, including the entered node, so pressing the widget
    // already hovered sends no second enter.
    PointerState& state = pointers_[id];
    state.data.pointerId = id;
    state.data.position = position;
    UpdateHit(state.data, position);
    // Set before the events go out, so a handler that asks IsPointerDown during the press gets
    // true.
    state.pressed = true;
    ProcessPress(state.data);
}

void EventSystem::MoveTo(int id, const Vector2& position) {
    ReleaseInactiveTargets();
    auto [it, fresh] = pointers_.try_emplace(id);
    PointerState& state = it->second;
    // The position of a new pointer is seeded with the current one, so its first delta is zero
    // instead of a jump from the default position.
    if (fresh) {
        state.data.pointerId = id;
        state.data.position = position;
    }
    UpdateHit(state.data, position);
    // Exit and enter come before the drag events of the same move, so drag handlers already see
    // the new pointerEnter.
    HandlePointerExitAndEnter(state.data, state.data.pointerCurrentRaycast.node.Get());
    if (state.pressed) ProcessDrag(state.data);
}

void EventSystem::Release(int id, const std::optional<Vector2>& position) {
    ReleaseInactiveTargets();
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    PointerEventData& data = it->second.data;
    // The hit is refreshed before the release is processed, because the click depends on what lies
    // under the lifting position, not under the last move.
    UpdateHit(data, position.value_or(data.position));
    if (it->second.pressed) ProcessRelease(data);
    HandlePointerExitAndEnter(data, nullptr);
    pointers_.erase(id);
}

// Relies on the caller having filled the position and the current raycast; both Press and
// ClickNode do so.
void EventSystem::ProcessPress(PointerEventData& data) {
    data.eligibleForClick = true;
    data.delta = {0, 0};
    data.dragging = false;
    // Restored on each press, ahead of OnInitializePotentialDrag, so a handler that switches the
    // threshold off there affects this touch only.
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    Node* over = data.pointerCurrentRaycast.node.Get();

    // Runs before the down event, so a widget that selects itself in OnPointerDown does not lose
    // the selection again at once.
    DeselectIfSelectionChanged(over);
    HandlePointerExitAndEnter(data, over);

    Node* pressed = ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // A node that only handles clicks still has to be remembered as pressed, or the comparison at
    // release could not match it.
    if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(over);
    data.pointerPress.Reset(pressed);
    data.rawPointerPress.Reset(over);
    data.pointerDrag.Reset(GetEventHandler<IDragHandler>(over));
    Execute<IInitializePotentialDragHandler>(
        data.pointerDrag.Get(), [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::ProcessRelease(PointerEventData& data) {
    Node* over = data.pointerCurrentRaycast.node.Get();
    Node* pressed = data.pointerPress.Get();
    Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // Read again because the up handler may have changed the press, for example by deactivating
    // the node and triggering ReleaseInactiveTargets.
    pressed = data.pointerPress.Get();
    // Both ends are compared by click handler, not by the exact node hit: pressing a button's
    // label and lifting over its background still clicks the button. If a child took the down and
    // only its parent handles clicks, the two differ and no click is sent.
    if (pressed && data.eligibleForClick && pressed == GetEventHandler<IPointerClickHandler>(over))
        Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    data.eligibleForClick = false;
    data.pointerPress.Reset();
    data.rawPointerPress.Reset();
    // A drag target exists from the press on, but end-drag is owed only if begin-drag was sent.
    if (data.pointerDrag && data.dragging)
        Execute<IEndDragHandler>(data.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    data.dragging = false;
    data.pointerDrag.Reset();
}

void EventSystem::ProcessDrag(PointerEventData& data) {
    if (!data.IsPointerMoving() || !data.pointerDrag) return;
    if (!data.dragging) {
        Vector2 moved = data.position - data.pressPosition;
        float threshold = static_cast<float>(dragThreshold_);
        // Squared lengths avoid a square root. With a threshold of 10, a move of (6, 8) gives 100
        // against 100, which is not less, so the drag begins at exactly 10 pixels.
        if (data.useDragThreshold && glm::dot(moved, moved) < threshold * threshold) return;
        Execute<IBeginDragHandler>(data.pointerDrag.Get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        // Set after the begin handlers, which therefore still see dragging as false. The same move
        // then goes on to send the first OnDrag.
        data.dragging = true;
    }
    // A button inside a draggable list gives up its press here. When one node is both pressed and
    // dragged, it stays eligible for a click after the drag.
    if (data.pointerPress.Get() != data.pointerDrag.Get()) {
        Execute<IPointerUpHandler>(data.pointerPress.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress.Reset();
        data.rawPointerPress.Reset();
    }
    Execute<IDragHandler>(data.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::HandlePointerExitAndEnter(PointerEventData& data, Node* newEnter) {
    // With no node on one side there is no shared ancestor to spare, so everything recorded as
    // hovered is exited. The list is moved out first, so a nested call from a handler finds it
    // empty and does not exit the same nodes twice.
    if (!newEnter || !data.pointerEnter) {
        auto hovered = std::move(data.hovered);
        data.hovered.clear();
        for (auto& h : hovered)
            Execute<IPointerExitHandler>(h.Get(), [&](IPointerExitHandler& e) { e.OnPointerExit(data); });
        if (!newEnter) {
            data.pointerEnter.Reset();
            return;
        }
    }
    if (data.pointerEnter.Get() == newEnter) return;
    // Ancestors shared by both nodes stay entered: moving between two buttons of one panel exits
    // the first and enters the second, and the panel hears nothing.
    Node* common = CommonRoot(data.pointerEnter.Get(), newEnter);
    for (Node* t = data.pointerEnter.Get(); t && t != common; t = t->Parent()) {
        Execute<IPointerExitHandler>(t, [&](IPointerExitHandler& e) { e.OnPointerExit(data); });
        // Removed one by one as they exit, so a later full exit does not notify them again.
        std::erase_if(data.hovered, [t](const Ref<Node>& h) { return h.Get() == t; });
    }
    data.pointerEnter.Reset(newEnter);
    for (Node* t = newEnter; t && t != common; t = t->Parent()) {
        Execute<IPointerEnterHandler>(t, [&](IPointerEnterHandler& e) { e.OnPointerEnter(data); });
        // Recorded whether or not the node has an enter handler; the order is deepest first, which
        // the full exit repeats.
        data.hovered.emplace_back(t);
    }
}

// Only clears the selection, never sets it. Pressing a child of the selected widget resolves to
// that widget and keeps it; pressing empty space resolves to null and deselects.
void EventSystem::DeselectIfSelectionChanged(Node* pressed) {
    Node* selectable = GetEventHandler<Selectable>(pressed);
    if (selectable != selected_.Get()) SetSelected(nullptr);
}

void EventSystem::SetSelected(Node* node) {
    Node* old = selected_.Get();
    if (old == node) return;
    // Changed before OnDeselect runs, so a handler that reads CurrentSelected sees the new state.
    // Inactive nodes are told as well.
    selected_.Reset(node);
    if (old)
        Execute<Selectable>(
            old, [](Selectable& s) { s.OnDeselect(); }, true);
}

void EventSystem::ReleaseInactiveTargets() {
    for (auto& [id, state] : pointers_) {
        PointerEventData& data = state.data;
        // The references are cleared after the event, so repeated calls do not send it again. The
        // record stays marked as pressed, but later moves only hover and the lift finds no target.
        if (Node* pressed = data.pointerPress.Get(); pressed && !pressed->ActiveInHierarchy()) {
            Execute<IPointerUpHandler>(
                pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); }, true);
            data.eligibleForClick = false;
            data.pointerPress.Reset();
            data.rawPointerPress.Reset();
        }
        if (Node* dragged = data.pointerDrag.Get(); dragged && !dragged->ActiveInHierarchy()) {
            if (data.dragging)
                Execute<IEndDragHandler>(
                    dragged, [&](IEndDragHandler& h) { h.OnEndDrag(data); }, true);
            data.dragging = false;
            data.pointerDrag.Reset();
        }
    }
}

// ---- clicking a node ----

bool EventSystem::ClickNode(Node* node) {
    if (!node || !node->ActiveInHierarchy()) return false;
    ReleaseInactiveTargets();
    PointerEventData data;
    data.pointerId = ClickPointerId;
    auto* rect = RectTransform::Find(*node);
    data.position = rect ? rect->ScreenCenter() : Vector2(node->Position());
    data.pointerCurrentRaycast.node.Reset(node);
    data.pointerCurrentRaycast.graphic.Reset(node->GetComponent<Graphic>());
    data.pointerCurrentRaycast.screenPosition = data.position;
    ProcessPress(data);
    // Mirrors the up and click of ProcessRelease, but takes the given node as the one lifted over.
    // No move takes place, so no drag begins or ends.
    Node* pressed = data.pointerPress.Get();
    Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    pressed = data.pointerPress.Get();
    bool clicked = pressed && pressed == GetEventHandler<IPointerClickHandler>(node);
    if (clicked) Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    data.pointerPress.Reset();
    data.pointerDrag.Reset();
    // Exits what ProcessPress entered, since the temporary record is about to vanish.
    HandlePointerExitAndEnter(data, nullptr);
    return clicked;
}

}  // namespace engine::ui
