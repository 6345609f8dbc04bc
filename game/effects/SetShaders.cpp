/*
 * Finds the shader before touching any material, so an unknown name changes nothing.
 */
#include "game/effects/SetShaders.h"

#include <algorithm>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

void SetShaders::Start() {
    const eng::Shader* shader = eng::Shader::Find(shaderName);
    if (!shader) {
        // Better the designer's shaders than none at all.
        GS_LOG_HERE("no shader named '" + shaderName + "'; the materials under '" +
                    gameObject().name + "' are left as they are");
        return;
    }
    for (eng::Renderer* r : gameObject().GetComponentsInChildren<eng::Renderer>(true)) {
        const eng::GameObject* owner = &r->gameObject();
        // Only the renderer's own object is compared; listing a parent does not exempt its
        // children.
        bool ignored =
            std::any_of(ignoreChildren.begin(), ignoreChildren.end(),
                        [owner](const eng::Ref<eng::GameObject>& g) { return g == owner; });
        // An ignored renderer still changes if it shares its material with one that is not
        // ignored.
        if (!ignored && r->sharedMaterial) r->sharedMaterial->shader = shader;
    }
}
