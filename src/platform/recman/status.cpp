/*
 * Turns a status number into the text shown to the user, by searching one constant table from
 * front to back. The table's last pair has the number -1 and holds the generic text, so it also
 * serves as the answer for a number that is not found. Nothing is allocated, and the views
 * returned refer to string literals, which stay valid for the whole run.
 */
#include "platform/recman/status.h"

#include <array>
#include <utility>

namespace so::recman {

namespace {

// The one table of status texts; the library's status-text window shows these.
constexpr std::array<std::pair<int, std::string_view>, 37> kStatusTexts{{
    {kSuccess, "Operation successful"},
    {kInvalidOperation, "Invalid record manager operation"},
    {kIoError, "Input/output error on the data file"},
    {kFileNotOpen, "File not open"},
    {kKeyNotFound, "Key value not found"},
    {kDuplicateKey, "Duplicate key value"},
    {kInvalidKeyNumber, "Invalid key number"},
    {kInvalidPositioning, "Invalid positioning: no current record"},
    {kEndOfFile, "End of file"},
    {kKeyNotModifiable, "Key field may not be changed"},
    {kInvalidFileName, "Invalid file name"},
    {kFileNotFound, "File not found"},
    {kDiskFull, "Disk full"},
    {kKeyBufferTooShort, "Key buffer too short"},
    {kDataBufferTooShort, "Data buffer too short"},
    {kCreateError, "File could not be created"},
    {kInvalidKeyCount, "Invalid number of keys or key segments"},
    {kInvalidKeyPosition, "Key position outside the record"},
    {kInvalidRecordLength, "Invalid record length"},
    {kInvalidKeyLength, "Invalid key length"},
    {kNotRecordFile, "Not a record manager file, or the file is damaged"},
    {kDirectoryError, "Directory not found"},
    {kNoTransaction, "No transaction is active"},
    {kTransactionActive, "A transaction is already active"},
    {kPositionBlockInUse, "File handle already in use"},
    {kInvalidRecordAddress, "Invalid record position"},
    {kInvalidDefinition, "Invalid file definition"},
    {kAccessDenied, "Access denied: file opened read-only or not writable"},
    {kInvalidKeyType, "Invalid key type"},
    {kInvalidOwner, "Invalid owner name"},
    {kFileExists, "File already exists"},
    {kConflict, "Record changed by another station since it was read"},
    {kRecordLocked, "Record in use by another station"},
    {kFileLocked, "File in use by another station"},
    {kInvalidOpenMode, "Invalid open mode"},
    {kServerError, "Server no longer active"},
    {-1, "Unknown record manager status"},
}};

}  // namespace

// The scan compares up to 37 pairs. Status 84 stops at the record lock text, while 7, which has no
// entry, runs through the table and gets the generic text.
std::string_view StatusText(int status) {
  for (const auto& [number, text] : kStatusTexts) {
    if (number == status) return text;
  }
  // The generic pair has to stay last, and the array size has to equal the number of pairs: a
  // larger size would add an empty pair at the end, and unknown numbers would get an empty text.
  return kStatusTexts.back().second;
}

}  // namespace so::recman
