/*
 * Turns a HistoryProblem into the learner's message: one sentence per kind, with goesOn added for
 * the kinds after which answers are no longer recorded, then withPathAndReason adds the path and
 * the reason for errorNumber.
 */
#include "core/review/HistoryMessage.h"

#include "core/system/FailureMessage.h"

std::string historyMessage(const HistoryProblem& problem)
{
    using Kind = HistoryProblem::Kind;
    const std::string goesOn = "問題の表示と正解の印はこれまでどおり使えますが、答えは復習用に記録されません。";
    std::string message;
    std::string path = problem.path;
    switch (problem.kind) {
    case Kind::None:
        return {};
    case Kind::Open:
        message = "学習の記録ファイルを開けません。" + goesOn;
        break;
    case Kind::Locked:
        message = "学習の記録ファイルをほかのプログラムが使用中です。" + goesOn;
        break;
    case Kind::Write:
        message = "学習の記録ファイルに書き込めません。" + goesOn;
        break;
    case Kind::Read:
        // Reading failed but recording still works, so goesOn is not added.
        message = "学習の記録ファイルを読み込めません。";
        break;
    case Kind::Damaged:
        message = "学習の記録ファイルが壊れていたため、別の名前で残し、新しい記録を始めました。"
                  "これまでの記録は復習に使われません。";
        // The path line also shows, after an arrow on the next line, where the damaged file was
        // moved.
        path = problem.path + "\n→ " + problem.movedTo;
        break;
    case Kind::FutureVersion:
        message = "学習の記録ファイルは新しいバージョンのプログラムで作られているため、使えません。"
                  "ファイルはそのまま残してあります。"
            + goesOn;
        break;
    }
    return withPathAndReason(message, path, problem.errorNumber);
}
