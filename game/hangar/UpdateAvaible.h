#pragma once

#include "engine/core/Component.h"

// The update notice. For now only what the version check needs: ShowStatic puts up one notice (made on first use)
// and records whether it is locked, that is, whether it offers only the way to the store page. Its window, texts
// and buttons come with the hangar.
class UpdateAvaible : public engine::Component {
public:
    static void ShowStatic(bool locked);

    // The notice on show, or none.
    static UpdateAvaible* Instance() { return instance.Get(); }
    bool Locked() const { return locked; }

    void OnDestroy() override;

private:
    static inline engine::Ref<UpdateAvaible> instance;
    bool locked = false;
};
