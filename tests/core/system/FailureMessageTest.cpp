/*
 * Tests that reasonText gives a non-empty Japanese text, with no Latin letters, for every error
 * number from 1 to 139. They also check that failureMessage builds the sentence for the failure
 * kind, a blank line, the path and then the reason.
 */
#include "core/system/FailureMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

namespace {

bool hasLatinLetter(const std::string& s)
{
    // Counts only ASCII letters; the digits in a reason are allowed.
    return std::any_of(s.begin(), s.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

// Every reason the system can give reaches the user in Japanese, never as
// the system's English text.
TEST(FailureMessage, EveryReasonIsInJapanese)
{
    // An error number of zero gives an empty reason.
    EXPECT_EQ(reasonText(0), "");
    for (int e = 1; e < 140; ++e) {
        const std::string reason = reasonText(e);
        EXPECT_FALSE(reason.empty()) << e;
        EXPECT_FALSE(hasLatinLetter(reason)) << e << ": " << reason;
    }
    EXPECT_EQ(reasonText(ENOSPC), "ディスクの空き容量が足りません。");
    EXPECT_EQ(reasonText(EFBIG), "ファイルが大きすぎます。");
    // The reason for EOVERFLOW carries the error number itself.
    EXPECT_NE(reasonText(EOVERFLOW).find(std::to_string(EOVERFLOW)), std::string::npos);
}

TEST(FailureMessage, SentenceThenPathThenReason)
{
    const FileFailure failure{FileFailure::Kind::Write, "/home/u/sets/a.cdq", EDQUOT};
    EXPECT_EQ(failureMessage(failure, FileSubject::SetFile),
              "問題ファイルに書き込めません。\n\n/home/u/sets/a.cdq\nディスクの使用量の上限に達しました。");
    EXPECT_EQ(failure.reason(), reasonText(EDQUOT));
}

} // namespace
