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

// Tests: opens of history files fail while this lives.
class FailingOpensForTesting
{
public:
    explicit FailingOpensForTesting(int errorNumber) { failOpensForTesting(errorNumber); }
    ~FailingOpensForTesting() { failOpensForTesting(0); }
    FailingOpensForTesting(const FailingOpensForTesting&) = delete;
    FailingOpensForTesting& operator=(const FailingOpensForTesting&) = delete;
};

// Tests: writes to history files fail while this lives.
class FailingWritesForTesting
{
public:
    explicit FailingWritesForTesting(int errorNumber) { failWritesForTesting(errorNumber); }
    ~FailingWritesForTesting() { failWritesForTesting(0); }
    FailingWritesForTesting(const FailingWritesForTesting&) = delete;
    FailingWritesForTesting& operator=(const FailingWritesForTesting&) = delete;
};
} // namespace HistoryVfs
