/*
 * Builds the Japanese messages for file failures. failureMessage picks a sentence by kind and
 * subject, and withPathAndReason appends the path and the errno text from reasonText, which every
 * file message ends with.
 */
#include "core/system/FailureMessage.h"

#include <cerrno>

std::string reasonText(int errorNumber)
{
    // Several errno values share one text, such as EACCES and EPERM; 0 gives no text, so no reason
    // line is added.
    switch (errorNumber) {
    case 0:
        return {};
    case ENOENT:
        return "ファイルまたはフォルダーが見つかりません。";
    case EACCES:
    case EPERM:
        return "アクセスが拒否されました。";
    case EROFS:
        return "読み取り専用の場所です。";
    case ENOSPC:
        return "ディスクの空き容量が足りません。";
    case EISDIR:
        return "同じ名前のフォルダーがあります。";
    case ENOTDIR:
        return "パスの途中がフォルダーではありません。";
    case EIO:
        return "入出力エラーが発生しました。";
    case ENAMETOOLONG:
        return "ファイル名が長すぎます。";
    case EFBIG:
        return "ファイルが大きすぎます。";
    case EDQUOT:
        return "ディスクの使用量の上限に達しました。";
    case EMFILE:
    case ENFILE:
        return "開いているファイルが多すぎます。";
    case ELOOP:
        return "リンクが多すぎるか、循環しています。";
    case ENXIO:
    case ENODEV:
        return "装置がありません。";
    case EBUSY:
    case ETXTBSY:
        return "ファイルが使用中です。";
    default:
        // The system's own text would be English: give the number instead.
        return "システムエラーが発生しました（エラー番号 " + std::to_string(errorNumber) + "）。";
    }
}

std::string failureMessage(const FileFailure& failure, FileSubject subject)
{
    using Kind = FileFailure::Kind;
    // Only the sentence's file noun depends on subject; TableFull and NoSetName do not use it.
    const std::string file = subject == FileSubject::SetFile ? "問題ファイル" : "成績表ファイル";
    std::string sentence;
    switch (failure.kind) {
    case Kind::None:
        return {};
    case Kind::NoSetName:
        // No path to show: the name is what is missing.
        return "問題ファイルが選択されていません。\n「表示」メニューの「問題選択」で問題を選んでください。";
    case Kind::Open:
        sentence = file + "を開けません。";
        break;
    case Kind::Read:
        sentence = file + "を読み込めません。";
        break;
    case Kind::Write:
        sentence = file + "に書き込めません。";
        break;
    // RecordMissing and NoQuestionShown share the sentence saying the question's data is not in
    // the file.
    case Kind::RecordMissing:
    case Kind::NoQuestionShown: // the window never offers an answer then
        sentence = file + "にこの問題のデータがありません。ファイルが外部で変更された可能性があります。";
        break;
    case Kind::NoQuestions:
        sentence = file + "に問題がありません。";
        break;
    case Kind::CountsUnknown:
        sentence = file + "の問題数と正解数を確かめられないため、成績を記録しませんでした。";
        break;
    case Kind::TableFull:
        sentence = "成績表がいっぱいのため、この問題の成績を記録できません。";
        break;
    }
    return withPathAndReason(sentence, failure.path, failure.errorNumber);
}

std::string withPathAndReason(std::string sentence, const std::string& path, int errorNumber)
{
    // The path follows a blank line and the reason takes the next line, giving
    // "sentence\n\n/path\nreason"; an empty path with errno 0 leaves the sentence unchanged.
    if (!path.empty())
        sentence += "\n\n" + path;
    const std::string reason = reasonText(errorNumber);
    if (!reason.empty())
        sentence += "\n" + reason;
    return sentence;
}

std::string withoutFullStop(std::string reason)
{
    const std::string stop = "。";
    // Only one trailing "。" is removed, and a reason without one comes back unchanged.
    if (reason.ends_with(stop))
        reason.resize(reason.size() - stop.size());
    return reason;
}
