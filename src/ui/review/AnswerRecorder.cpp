#include "ui/review/AnswerRecorder.h"

#include "core/review/HistoryMessage.h"
#include "core/sets/Cp932Text.h"
#include "core/system/ProgramDirectory.h"
#include "ui/widgets/MessageBox.h"

#include <filesystem>

namespace {

struct Run
{
    std::unique_ptr<AnswerHistory> history;
    std::string directory;
    bool told = false;
};

Run& run()
{
    static Run r;
    return r;
}

bool sameDirectory(const std::string& a, const std::string& b)
{
    std::error_code ec1, ec2;
    const auto ca = std::filesystem::weakly_canonical(a, ec1);
    const auto cb = std::filesystem::weakly_canonical(b, ec2);
    return !ec1 && !ec2 && ca == cb;
}

} // namespace

namespace AnswerRecorder {

AnswerHistory& history()
{
    // The data directory is fixed for a run; tests point it elsewhere.
    const std::string directory = dataDirectory();
    if (!run().history || run().directory != directory) {
        run().history = std::make_unique<AnswerHistory>(directory);
        run().directory = directory;
    }
    return *run().history;
}

void record(const std::string& setDirectory, const std::string& setFileName, std::int32_t record,
            const std::string& question, Answer answer, AnswerPlace place)
{
    const std::string name = trimTrailingSpaces(setFileName);
    if (name.empty() || !sameDirectory(setDirectory, dataDirectory()))
        return;
    const HistoryProblem problem = history().record({name, record, trimTrailingSpaces(question)}, answer, place);
    // Held by another copy: later answers try once without waiting, so a
    // lock that lasts never slows the drill down, until one gets through.
    history().setBusyWait(problem.kind == HistoryProblem::Kind::Locked ? 0 : AnswerHistory::BusyWaitMs);
    tellOnce(problem);
}

void tellOnce(const HistoryProblem& problem)
{
    if (!problem || run().told)
        return;
    run().told = true;
    warn(QString::fromStdString(historyMessage(problem)));
}

void reset() { run() = Run{}; }

} // namespace AnswerRecorder
