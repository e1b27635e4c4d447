#pragma once
// The data folder's and the preference store's writer threads run as batch threads: woken by a
// queued write they wait for their turn instead of taking the core from the thread that queued it
// (the frame), which would stall that frame for the whole write.
namespace eng {

// Makes the calling thread a batch thread; `who` names it in the debug line when it cannot be.
void BecomeBatchThread(const char* who);

}  // namespace eng
