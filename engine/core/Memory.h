#pragma once
// Gives the heap's free memory back to the system after a burst of work on other threads (the
// art): glibc keeps what each worker freed in an arena of its own, which otherwise stays
// resident for the whole run. Does nothing where the allocator has no such call.

namespace eng {

void ReturnFreedMemory();

}  // namespace eng
