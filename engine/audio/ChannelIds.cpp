// Channel ids, reused last closed first.

#include "engine/audio/ChannelIds.h"

namespace eng {

int ChannelIds::Next() const {
    return free_.empty() ? Count() : free_.back();
}

// With 0 to 2 open, closing 1 and then 0 makes the next opens give 0, 1 and then 3.
int ChannelIds::Open() {
    const int id = Next();
    if (!free_.empty())
        free_.pop_back();
    else
        open_.push_back(false);
    open_[static_cast<size_t>(id)] = true;
    return id;
}

// Refusing an id that is not open keeps it from entering free_ twice and going to two sources.
bool ChannelIds::Close(int id) {
    if (!IsOpen(id)) return false;
    open_[static_cast<size_t>(id)] = false;
    free_.push_back(id);
    return true;
}

bool ChannelIds::IsOpen(int id) const {
    return id >= 0 && id < Count() && open_[static_cast<size_t>(id)];
}

size_t ChannelIds::OpenCount() const {
    size_t n = 0;
    for (bool o : open_)
        n += o ? 1 : 0;
    return n;
}

}  // namespace eng
