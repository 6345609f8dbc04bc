#pragma once
// The live members of one attachment type: a attachment adds itself when it is enabled on an
// active object and removes itself when it is disabled or destroyed, so per-frame systems and
// scene queries walk only what takes part, without searching the tree or allocating.
// Members of every engine share one list; queries filter by scene. Main thread only.

#include <algorithm>
#include <vector>

namespace eng {

template <class T>
class LiveList {
  public:
    static void Add(T* item) {
        auto& v = Items();
        if (std::find(v.begin(), v.end(), item) == v.end()) v.push_back(item);
    }
    static void Remove(T* item) {
        auto& v = Items();
        auto it = std::find(v.begin(), v.end(), item);
        if (it != v.end()) v.erase(it);  // keeps the order of the others
    }
    // In order of enabling.
    static const std::vector<T*>& All() { return Items(); }

  private:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
};

}  // namespace eng
