// The receivables application's tax files as the order programs read them: the tax code
// record of ARTAX with its four tax levels, and the bracket tables kept in ARDEFLTS.
#pragma once

#include "frame/data_file.h"
#include "frame/record_layout.h"

namespace so::records {

// ARTAX, 180 bytes, key 0 = the tax code. Positions 5-34 and 175-180 are the receivables
// application's own (not read by the order programs).
struct SalesTax {
  static constexpr int kLength = 180;
  static constexpr int kLevels = 4;
  static constexpr frame::FieldSpec kTaxCode{"TaxCode", 1, 4, frame::FieldForm::kText};
  static constexpr frame::FieldSpec kDescription{"Description", 5, 30, frame::FieldForm::kText};

  // Level k (1-4) begins at 35 * k.
  static constexpr int LevelStart(int level) { return 35 * level; }
};

// One 35-byte level of a tax code, relative to the level's start P.
struct TaxLevel {
  static constexpr int kLength = 35;
  static constexpr frame::FieldSpec kCode{"LevelCode", 1, 4,
                                          frame::FieldForm::kText};  // blank: unused
  static constexpr frame::FieldSpec kRate{"Rate", 5, 8, frame::FieldForm::kReal8};
  static constexpr frame::FieldSpec kBracketTable{"BracketTable", 13, 2, frame::FieldForm::kText};
  static constexpr frame::FieldSpec kKind{"Kind", 15, 1, frame::FieldForm::kText};
  static constexpr frame::FieldSpec kLevelsTaxed{"LevelsTaxed", 16, 4, frame::FieldForm::kText};
  static constexpr frame::FieldSpec kAccount{"Account", 20, 8, frame::FieldForm::kText};
  static constexpr frame::FieldSpec kAccumulated{"Accumulated", 28, 8, frame::FieldForm::kReal8};

  // The field of level `level` (1-4) at its place in the tax code record.
  static constexpr frame::FieldSpec At(int level, const frame::FieldSpec& field) {
    return {field.name, SalesTax::LevelStart(level) + field.position - 1, field.length, field.form};
  }
};

// A bracket table of ARDEFLTS (key 3 = the two-character table code): ten brackets of
// 12 bytes from position 21.
struct TaxBracketTable {
  static constexpr int kBrackets = 10;
  static constexpr int kFirstBracket = 21;
  static constexpr frame::FieldSpec kFrom{"From", 1, 4, frame::FieldForm::kReal4};
  static constexpr frame::FieldSpec kTo{"To", 5, 4, frame::FieldForm::kReal4};
  static constexpr frame::FieldSpec kTax{"Tax", 9, 4, frame::FieldForm::kReal4};

  // The field of bracket n (1-10) at its place in the record.
  static constexpr frame::FieldSpec At(int bracket, const frame::FieldSpec& field) {
    return {field.name, kFirstBracket + 12 * (bracket - 1) + field.position - 1, field.length,
            field.form};
  }
};

}  // namespace so::records
