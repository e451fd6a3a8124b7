#pragma once

// Once the program is idle again, the memory the heap keeps free goes back to
// the system: a large report freed when its preview closes (its pages, and
// the rows they were made from, which the caller frees with them) is not kept
// for the rest of the day. Called as a preview goes.
void returnFreedMemoryWhenIdle();
