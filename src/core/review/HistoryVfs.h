#pragma once

// The file layer under the answer history: SQLite's own, passed through a
// thin layer that tests can make fail, as the record files' writes can be.
namespace HistoryVfs {
// The name to open the history with; registers the layer on first use.
const char* name();

// From now on, opening a file fails with errorNumber (0: opens work again).
void failOpensForTesting(int errorNumber);
// From now on, every write fails with errorNumber, as on a full disk when it
// is ENOSPC (0: writes work again).
void failWritesForTesting(int errorNumber);

// Tests: while one lives, failOpensForTesting or failWritesForTesting
// (failNext) makes the history files fail with errorNumber.
template <void (*failNext)(int)>
class FailingForTesting
{
public:
    explicit FailingForTesting(int errorNumber) { failNext(errorNumber); }
    ~FailingForTesting() { failNext(0); }
    FailingForTesting(const FailingForTesting&) = delete;
    FailingForTesting& operator=(const FailingForTesting&) = delete;
};
using FailingOpensForTesting = FailingForTesting<failOpensForTesting>;
using FailingWritesForTesting = FailingForTesting<failWritesForTesting>;
} // namespace HistoryVfs
