// A panel's width following the text size (see the header).

#include "game/scene/WidenWithText.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"

void WidenWithText::Fit() {
    eng::ui::RectLayout& box = eng::ui::RectLayout::Of(sceneObject());
    // Taken once, on the first fit; later fits start from it, so the widening never builds on
    // itself from frame to frame.
    if (builtWidth < 0) builtWidth = box.sizeOffset.x;
    float width = builtWidth + std::max(0.0f, eng::ui::TextScale() - 1) * perScale;
    if (eng::ui::RectLayout* parent = box.ParentLayout()) {
        const float room = parent->LocalRect().width * maxShare;
        if (room > 0) width = std::min(width, room);
    }
    // The built width wins over the parent's share: a panel built 600 wide with room for 500 stays
    // at 600.
    width = std::max(width, builtWidth);
    if (box.sizeOffset.x != width) box.sizeOffset.x = width;
}
