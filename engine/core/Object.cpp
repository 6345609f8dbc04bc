/*
 * Ties an object's lifetime to its engine's registry and sends the static queries to the current
 * engine, answering null, false or 0 when there is none.
 */
#include "engine/core/Object.h"

#include "engine/core/EngineContext.h"

namespace eng {

Object::~Object() {
    // An object that joined no engine has no slot to give up.
    if (context_) context_->Leave(id_);
}

void Object::Join(EngineContext& context) {
    if (context_) return;
    context_ = &context;
    id_ = context.Join(this);
}

bool Object::IsAlive(ObjectId id) {
    return Lookup(id) != nullptr;
}

Object* Object::Lookup(ObjectId id) {
    const EngineContext* c = EngineContext::Current();
    return c ? c->Lookup(id) : nullptr;
}

void Object::Watch(ObjectId id) {
    if (EngineContext* c = EngineContext::Current()) c->Watch(id);
}

uint64_t Object::WatchedDeaths() {
    const EngineContext* c = EngineContext::Current();
    return c ? c->WatchedDeaths() : 0;
}

}  // namespace eng
