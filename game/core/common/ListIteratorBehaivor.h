#pragma once

#include "engine/core/Ref.h"
#include "game/core/common/ListIterator.h"

// A pool over components: nextInactive hands out the next idle member after the cursor and, when every other member
// is busy, the one after the cursor anyway (the caller re-initialises what it gets). A destroyed member is never
// idle.
template <class T>
class ListIteratorBehaivor : public ListIterator<engine::Ref<T>> {
    using Base = ListIterator<engine::Ref<T>>;

public:
    using Base::Base;

    engine::Ref<T> nextInactive() { return Search(+1); }
    engine::Ref<T> prevInactive() { return Search(-1); }

private:
    engine::Ref<T> Search(int32_t direction) {
        const int32_t n = this->count();
        if (n == 0) return {};
        if (this->_iterator >= n) this->_iterator = 0;
        for (int32_t i = 1; i < n; ++i) {
            const int32_t index = ((this->_iterator + direction * i) % n + n) % n;
            const engine::Ref<T>& item = this->list[static_cast<size_t>(index)];
            if (item && !item->IsActiveAndEnabled()) {
                this->_iterator = index;
                return item;
            }
        }
        return direction > 0 ? this->next() : this->prev();
    }
};
