/*
 * Words a data directory failure by its kind, then appends the failure's path and reason.
 */
#include "core/system/DataDirectoryMessage.h"

#include "core/system/FailureMessage.h"

std::string dataDirectoryMessage(const DataDirectoryFailure& failure)
{
    using Kind = DataDirectoryFailure::Kind;
    // Create and NotWritable state this loss after the cause; CopySet does not.
    const std::string lost = "正解の印と成績は保存されません。";
    std::string message;
    switch (failure.kind) {
    case Kind::None:
        return {};
    case Kind::Create:
        message = "データを保存するフォルダーを作成できません。" + lost;
        break;
    case Kind::NotWritable:
        message = "データを保存するフォルダーに書き込めません。" + lost;
        break;
    case Kind::CopySet:
        message = "内蔵の問題集をデータ フォルダーにコピーできません。";
        // moreSetsFailed counts the other sets that also failed; zero adds nothing.
        if (failure.moreSetsFailed > 0)
            message += "ほかに " + std::to_string(failure.moreSetsFailed) + " 個の問題集もコピーできませんでした。";
        break;
    }
    return withPathAndReason(message, failure.path, failure.errorNumber);
}
