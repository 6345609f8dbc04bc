#pragma once
// The channel ids an audio device hands its sources: a closed channel's id is given again
// before a new one is made (the one closed last first), so a device keeps as few channels as
// sources ever played at once. Devices keep their own state per id beside it.

#include <cstddef>
#include <vector>

namespace eng {

class ChannelIds {
  public:
    // The id the next Open gives: the one closed last, else a new one (Count()).
    int Next() const;
    // Opens Next() and returns it.
    int Open();
    // False when `id` was not open.
    bool Close(int id);
    bool IsOpen(int id) const;
    // Ids given so far, open or closed.
    int Count() const { return static_cast<int>(open_.size()); }
    size_t OpenCount() const;

  private:
    std::vector<bool> open_;
    std::vector<int> free_;
};

}  // namespace eng
