// Record-manager status numbers and their user-facing texts.
#pragma once

#include <string_view>

namespace so::recman {

// Every condition the engine reports has its own number. The numbers 0, 3, 4, 5, 8, 9, 10,
// 80, 84, 85 and 91 carry the meanings the program frame sorts its calls by; callers test
// the others only to report them.
enum Status : int {
  kSuccess = 0,
  kInvalidOperation = 1,       // unknown operation number, or a lock bias on a non-read
  kIoError = 2,                // the storage failed to read or write
  kFileNotOpen = 3,            // the position block has no open file
  kKeyNotFound = 4,            // no record with the key sought
  kDuplicateKey = 5,           // a unique key already holds this value
  kInvalidKeyNumber = 6,       // key number outside the file's keys
  kInvalidPositioning = 8,     // no current record / position on the key path
  kEndOfFile = 9,              // no record beyond the current one in that direction
  kKeyNotModifiable = 10,      // Update changed a key that may not change
  kInvalidFileName = 11,       // empty, unterminated or malformed path
  kFileNotFound = 12,          // no record-manager file by that name
  kDiskFull = 18,              // the storage is full, or the file has used up its positions
  kKeyBufferTooShort = 21,     // key buffer shorter than the key
  kDataBufferTooShort = 22,    // data buffer shorter than the record or the Stat block
  kCreateError = 25,           // the file could not be created at that path
  kInvalidKeyCount = 26,       // a definition with no keys or too many segments
  kInvalidKeyPosition = 27,    // a key segment outside the record
  kInvalidRecordLength = 28,   // record length outside 1..kMaxRecordLength
  kInvalidKeyLength = 29,      // a segment or key of a length the engine cannot take
  kNotRecordFile = 30,         // the path names something that is not a record-manager file,
                               // or its database is damaged
  kDirectoryError = 35,        // the directory does not exist
  kNoTransaction = 36,         // End or Abort Transaction without a transaction
  kTransactionActive = 37,     // Begin Transaction inside a transaction
  kPositionBlockInUse = 41,    // Open on a position block that already has a file open
  kInvalidRecordAddress = 43,  // Get Direct on a position that holds no record
  kInvalidDefinition = 45,     // a definition whose layout or flags are inconsistent
  kAccessDenied = 46,          // a write through a read-only open, or storage not writable
  kInvalidKeyType = 49,        // a segment type the engine does not know
  kInvalidOwner = 51,          // owner name wrong, missing or malformed
  kFileExists = 59,            // rename onto a name that already exists
  kConflict = 80,              // the record changed since this position block read it
  kRecordLocked = 84,          // another station holds the record's lock
  kFileLocked = 85,            // the database stayed busy past the short wait
  kInvalidOpenMode = 88,       // Open with an open mode other than 0 or -2
  kServerError = 91,           // the record manager is no longer reachable
};

// User-facing text of a status; unknown numbers get a generic text.
std::string_view StatusText(int status);

}  // namespace so::recman
