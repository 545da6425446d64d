// How the process takes memory from the system and keeps what it frees.
#pragma once

#include <memory_resource>

namespace plat {

// Loading decodes tens of megabytes of pictures (the GL driver copies them once more), and each
// page of memory fresh from the system costs a page fault when it is first written: most of the
// time of a start or a first load. So freed blocks, large ones too, stay with the process for
// the next allocations, and the heap's first stretch is backed by 2 MB pages where the system
// offers them (one fault for 512 small pages). Call once, first thing in main; later calls do
// nothing.
void KeepFreedMemory();

// Memory in stretches of 2 MB pages where the system offers them (each stretch a whole number of
// them): for blocks that a frame walks through by the thousand, such as the world's objects, so
// that they take a few entries of the processor's page tables instead of one per 4 KB. A freed
// stretch goes back to the system. Lives as long as the process.
std::pmr::memory_resource* HugePageMemory();

}  // namespace plat
