/*
 * Finds the shader by name once, before touching any material, so an unknown name changes nothing;
 * then walks the renderers below the object and writes it into their shared materials.
 */
#include "game/effects/SetShaders.h"

#include <algorithm>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

void SetShaders::OnStarted() {
    const eng::Shader* shader = eng::Shader::Find(shaderName);
    if (!shader) {
        // Better the designer's shaders than none at all.
        GS_LOG_HERE("no shader named '" + shaderName + "'; the materials under '" +
                    sceneObject().name + "' are left as they are");
        return;
    }
    for (eng::Renderer* r : sceneObject().FindBelow<eng::Renderer>(true)) {
        const eng::SceneObject* owner = &r->sceneObject();
        // Compares the renderer's own object only, so children of an ignored object are still
        // switched unless listed themselves.
        bool ignored =
            std::any_of(ignoreChildren.begin(), ignoreChildren.end(),
                        [owner](const eng::Ref<eng::SceneObject>& g) { return g == owner; });
        if (!ignored && r->sharedMaterial) r->sharedMaterial->shader = shader;
    }
}
