#pragma once

// Freed memory stays in the program's heap for reuse, up to 64 MB, instead of
// going back to the kernel block by block. By default glibc unmaps every
// large block when it is freed and trims the top of the heap as soon as it
// grows: a job that builds and frees a few hundred kilobytes over and over
// (signing a note, laying out a page) then pays a page fault for every page
// it touches and a flush of every core's address cache for every trim, which
// cost more than the work itself. All threads share one heap: what a
// report's reading threads allocated and the program freed is given back
// with the rest once its preview closes, where a heap of their own would
// keep it. Called first thing in main.
void keepFreedMemoryForReuse();
