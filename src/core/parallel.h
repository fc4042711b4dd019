#pragma once

#include <cstddef>
#include <functional>

namespace tallyforge {

// How many threads independent work may use: TALLYFORGE_THREADS when it holds a whole number
// from 1 up, else the machine's cores.
unsigned WorkerThreadCount();

// Runs body(0) .. body(count - 1) on up to WorkerThreadCount() threads and returns when every
// call has finished. Every call runs even when one throws; then the exception of the lowest
// index is rethrown, so a failure is the one a run in index order would meet first. Bodies must
// not share what they write.
void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& body);

}  // namespace tallyforge
