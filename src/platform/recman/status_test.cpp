/*
 * Checks that the listed statuses each have a text of their own, neither the generic one nor one
 * shared with another status.
 */
#include "platform/recman/status.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace so::recman {
namespace {

TEST(StatusText, EveryStatusHasItsOwnText) {
  // The list is kept by hand, so a status added to the enumeration is tested only once it is added
  // here too.
  const int statuses[] = {kSuccess,
                          kInvalidOperation,
                          kIoError,
                          kFileNotOpen,
                          kKeyNotFound,
                          kDuplicateKey,
                          kInvalidKeyNumber,
                          kInvalidPositioning,
                          kEndOfFile,
                          kKeyNotModifiable,
                          kInvalidFileName,
                          kFileNotFound,
                          kDiskFull,
                          kKeyBufferTooShort,
                          kDataBufferTooShort,
                          kCreateError,
                          kInvalidKeyCount,
                          kInvalidKeyPosition,
                          kInvalidRecordLength,
                          kInvalidKeyLength,
                          kNotRecordFile,
                          kDirectoryError,
                          kNoTransaction,
                          kTransactionActive,
                          kPositionBlockInUse,
                          kInvalidRecordAddress,
                          kInvalidDefinition,
                          kAccessDenied,
                          kInvalidKeyType,
                          kInvalidOwner,
                          kFileExists,
                          kConflict,
                          kRecordLocked,
                          kFileLocked,
                          kInvalidOpenMode,
                          kServerError};
  std::set<std::string> texts;
  // 9999 is not in the table, so this call yields the generic text without the test having to
  // spell it out.
  const std::string unknown(StatusText(9999));
  for (int status : statuses) {
    std::string text(StatusText(status));
    // A status whose table entry was forgotten falls through to the generic text and fails here,
    // with its number printed.
    EXPECT_NE(text, unknown) << status;
    // The set refuses a text it already holds, so the second of two statuses with equal texts
    // fails.
    EXPECT_TRUE(texts.insert(text).second) << "text shared: " << text;
  }
}

}  // namespace
}  // namespace so::recman
