// Looking a field's code up in another file, and browsing that file with F7 and F8.
#include <algorithm>

#include "fieldentry/field_entry.h"
#include "lib/key_text.h"
#include "platform/recman/recman.h"

namespace so::fieldentry {

LookUpResult FieldEntryProgram::GenericLookUp(const LookUpSpec& spec) {
  LookUpResult result;
  const int field = checkedField_;
  const int line = line_;
  ColourPairNormal();
  std::string key = lib::KeyBufferPrepare(FieldText(field, line));
  if (spec.emptyKeyReadsNothing && !Browsing() && lib::IsAllZeros(key)) {
    result.emptyKey = true;
    return result;
  }

  const std::string typed = key;
  int operation = BrowseOperation(key);
  int status = BtrieveCall(spec.file, operation, key, spec.keyNumber);
  bool wrapped = false;
  if (status == recman::kEndOfFile &&
      (operation == recman::kGetPrevious || operation == recman::kGetNext)) {
    // A browse past either end goes round to the other.
    wrapped = true;
    operation = operation == recman::kGetPrevious ? recman::kGetLast : recman::kGetFirst;
    status = BtrieveCall(spec.file, operation, key, spec.keyNumber);
  }
  const std::string& record = common_.FileBuffer[spec.file];
  if (spec.accept && Browsing()) {
    while (status == recman::kSuccess && !spec.accept(record)) {
      status = BtrieveCall(spec.file, browseBackward_ ? recman::kGetPrevious : recman::kGetNext,
                           key, spec.keyNumber);
      if (status == recman::kEndOfFile && !wrapped) {
        wrapped = true;
        status = BtrieveCall(spec.file, browseBackward_ ? recman::kGetLast : recman::kGetFirst, key,
                             spec.keyNumber);
      }
    }
  }

  const std::size_t length = static_cast<std::size_t>(std::max(0, spec.descriptionLength));
  if (status == recman::kSuccess && (!spec.accept || spec.accept(record))) {
    result.found = true;
    result.record = record;
    const std::size_t start = static_cast<std::size_t>(std::max(0, spec.descriptionPosition - 1));
    if (start < record.size()) result.description = record.substr(start, length);
    result.description.resize(length, ' ');
  } else {
    result.description = spec.notFoundText;
    if (result.description.size() < length) result.description.resize(length, ' ');
    field_ = field;  // back to the field checked
    if (!spec.quiet) Signal();
    key = typed;  // the field keeps what was typed
  }

  // The key as it stands after the call - for a browse, the code of the record found.
  SetFieldText(field, line, key.substr(0, static_cast<std::size_t>(Field(field).fieldLength)));
  if (!spec.quiet) {
    ColourPairNormal();
    ShowFieldValue(field, line);
    if (spec.showDescription) {
      ColourPairAccent1();
      PrintAt(FieldScreenRow(field, line), Field(field).entryColumn + spec.descriptionOffset,
              result.description);
    }
  }
  return result;
}

int FieldEntryProgram::BrowseOperation(std::string_view key) const {
  if (!Browsing()) return operation_;
  if (lib::IsAllZeros(key)) return browseBackward_ ? recman::kGetFirst : recman::kGetLast;
  // Part of a code typed: from the nearest record at or before / after it.
  if (position_ > 1) return browseBackward_ ? recman::kGetLessOrEqual : recman::kGetGreaterOrEqual;
  return operation_;
}

void FieldEntryProgram::EndBrowse() {
  if (!Browsing()) return;
  browseBackward_ = browseForward_ = false;
  field_ = browseField_;
  position_ = 1;
}

LookUpResult FieldEntryProgram::LookUpField(const LookUpSpec& spec) {
  LookUpResult result = GenericLookUp(spec);
  EndBrowse();
  return result;
}

}  // namespace so::fieldentry
