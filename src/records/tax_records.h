// The receivables application's tax files as the order programs read them: the tax code
// record of ARTAX with its four tax levels, and the bracket tables kept in ARDEFLTS.
#pragma once

#include "frame/data_file.h"
#include "frame/record_layout.h"

namespace so::records {

// ARTAX, 180 bytes, key 0 = the tax code. Level k (1-4) is a 35-byte entry (TaxLevel) that
// begins at 35 * k. Positions 30-34 and 175-180 are the receivables application's own.
struct SalesTax {
  static constexpr int kLength = 180;
  static constexpr int kLevels = 4;
  static constexpr frame::FieldSpec kTaxCode{"TaxCode", 1, 4, frame::FieldForm::kText};
  static constexpr frame::FieldSpec kDescription{"Description", 5, 25, frame::FieldForm::kText};

  static constexpr int LevelStart(int level) { return 35 * level; }

  // Every field, the levels' fields named by their level ("Level2Rate").
  static constexpr frame::FieldSpec kFields[] = {
      kTaxCode,
      kDescription,
      {"Level1Code", 35, 4, frame::FieldForm::kText},
      {"Level1Rate", 39, 8, frame::FieldForm::kReal8},
      {"Level1BracketTable", 47, 2, frame::FieldForm::kText},
      {"Level1Kind", 49, 1, frame::FieldForm::kText},
      {"Level1LevelsTaxed", 50, 4, frame::FieldForm::kText},
      {"Level1Account", 54, 8, frame::FieldForm::kText},
      {"Level1Accumulated", 62, 8, frame::FieldForm::kReal8},
      {"Level2Code", 70, 4, frame::FieldForm::kText},
      {"Level2Rate", 74, 8, frame::FieldForm::kReal8},
      {"Level2BracketTable", 82, 2, frame::FieldForm::kText},
      {"Level2Kind", 84, 1, frame::FieldForm::kText},
      {"Level2LevelsTaxed", 85, 4, frame::FieldForm::kText},
      {"Level2Account", 89, 8, frame::FieldForm::kText},
      {"Level2Accumulated", 97, 8, frame::FieldForm::kReal8},
      {"Level3Code", 105, 4, frame::FieldForm::kText},
      {"Level3Rate", 109, 8, frame::FieldForm::kReal8},
      {"Level3BracketTable", 117, 2, frame::FieldForm::kText},
      {"Level3Kind", 119, 1, frame::FieldForm::kText},
      {"Level3LevelsTaxed", 120, 4, frame::FieldForm::kText},
      {"Level3Account", 124, 8, frame::FieldForm::kText},
      {"Level3Accumulated", 132, 8, frame::FieldForm::kReal8},
      {"Level4Code", 140, 4, frame::FieldForm::kText},
      {"Level4Rate", 144, 8, frame::FieldForm::kReal8},
      {"Level4BracketTable", 152, 2, frame::FieldForm::kText},
      {"Level4Kind", 154, 1, frame::FieldForm::kText},
      {"Level4LevelsTaxed", 155, 4, frame::FieldForm::kText},
      {"Level4Account", 159, 8, frame::FieldForm::kText},
      {"Level4Accumulated", 167, 8, frame::FieldForm::kReal8},
  };
  static constexpr frame::RecordLayout kLayout{"SalesTax", kLength, kFields};
};

// One 35-byte level of a tax code, positions relative to the level's start.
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

// A bracket table: a record of ARDEFLTS (140 bytes) found by key 3 over its two-character
// code at 4-5; ten brackets of 12 bytes from position 21, each a from, a to and a tax amount
// (4-byte reals).
struct TaxBracketTable {
  static constexpr int kLength = 140;
  static constexpr int kBrackets = 10;
  static constexpr int kFirstBracket = 21;
  static constexpr frame::FieldSpec kBracketCode{"BracketCode", 4, 2, frame::FieldForm::kText};
  static constexpr frame::FieldSpec kFrom{"From", 1, 4, frame::FieldForm::kReal4};
  static constexpr frame::FieldSpec kTo{"To", 5, 4, frame::FieldForm::kReal4};
  static constexpr frame::FieldSpec kTax{"Tax", 9, 4, frame::FieldForm::kReal4};

  // The field of bracket n (1-10) at its place in the record.
  static constexpr frame::FieldSpec At(int bracket, const frame::FieldSpec& field) {
    return {field.name, kFirstBracket + 12 * (bracket - 1) + field.position - 1, field.length,
            field.form};
  }

  // Every field, the brackets' fields named by their number ("Bracket3To").
  static constexpr frame::FieldSpec kFields[] = {
      kBracketCode,
      {"Bracket1From", 21, 4, frame::FieldForm::kReal4},
      {"Bracket1To", 25, 4, frame::FieldForm::kReal4},
      {"Bracket1Tax", 29, 4, frame::FieldForm::kReal4},
      {"Bracket2From", 33, 4, frame::FieldForm::kReal4},
      {"Bracket2To", 37, 4, frame::FieldForm::kReal4},
      {"Bracket2Tax", 41, 4, frame::FieldForm::kReal4},
      {"Bracket3From", 45, 4, frame::FieldForm::kReal4},
      {"Bracket3To", 49, 4, frame::FieldForm::kReal4},
      {"Bracket3Tax", 53, 4, frame::FieldForm::kReal4},
      {"Bracket4From", 57, 4, frame::FieldForm::kReal4},
      {"Bracket4To", 61, 4, frame::FieldForm::kReal4},
      {"Bracket4Tax", 65, 4, frame::FieldForm::kReal4},
      {"Bracket5From", 69, 4, frame::FieldForm::kReal4},
      {"Bracket5To", 73, 4, frame::FieldForm::kReal4},
      {"Bracket5Tax", 77, 4, frame::FieldForm::kReal4},
      {"Bracket6From", 81, 4, frame::FieldForm::kReal4},
      {"Bracket6To", 85, 4, frame::FieldForm::kReal4},
      {"Bracket6Tax", 89, 4, frame::FieldForm::kReal4},
      {"Bracket7From", 93, 4, frame::FieldForm::kReal4},
      {"Bracket7To", 97, 4, frame::FieldForm::kReal4},
      {"Bracket7Tax", 101, 4, frame::FieldForm::kReal4},
      {"Bracket8From", 105, 4, frame::FieldForm::kReal4},
      {"Bracket8To", 109, 4, frame::FieldForm::kReal4},
      {"Bracket8Tax", 113, 4, frame::FieldForm::kReal4},
      {"Bracket9From", 117, 4, frame::FieldForm::kReal4},
      {"Bracket9To", 121, 4, frame::FieldForm::kReal4},
      {"Bracket9Tax", 125, 4, frame::FieldForm::kReal4},
      {"Bracket10From", 129, 4, frame::FieldForm::kReal4},
      {"Bracket10To", 133, 4, frame::FieldForm::kReal4},
      {"Bracket10Tax", 137, 4, frame::FieldForm::kReal4},
  };
  static constexpr frame::RecordLayout kLayout{"TaxBracketTable", kLength, kFields};
};

}  // namespace so::records
