// Handing memory the program has freed back to the system. The allocator keeps freed blocks for
// later use, and a big build (the island, its collision shapes) frees many megabytes of
// temporaries in the middle of its arenas, where they would stay resident for the whole run.
#pragma once

namespace bd {

// Returns the pages of every free block of every allocator arena to the system; what is in use
// stays where it is. Takes a few milliseconds: call it after a large build has let its
// temporaries go, never per frame.
void returnFreedMemory();

}  // namespace bd
