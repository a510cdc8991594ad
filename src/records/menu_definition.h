// The menu definition file "SOMENU.MDF": a plain random file of 64-byte records numbered
// from 1. Record 1 is the header; then, for menu 1, 2, ... in turn, one menu record
// followed by that menu's item records. Texts are blank padded; integers 2-byte.
#pragma once

#include "frame/record_layout.h"

namespace so::records {

using frame::FieldForm;
using frame::FieldSpec;
using frame::RecordLayout;

inline constexpr int kMenuRecordLength = 64;

struct MenuHeader {
  // The application title: the title of every window of the menu program.
  static constexpr FieldSpec kTitle{"Title", 1, 30, FieldForm::kText};
  static constexpr FieldSpec kMenuCount{"MenuCount", 31, 2, FieldForm::kInt2};
  // The function code under which the security file keeps the rights of sub-menu links.
  static constexpr FieldSpec kLinkFunctionCode{"LinkFunctionCode", 33, 2, FieldForm::kInt2};
  static constexpr FieldSpec kSpare{"Spare", 35, 2, FieldForm::kInt2};
  static constexpr FieldSpec kFields[] = {kTitle, kMenuCount, kLinkFunctionCode, kSpare};
  static constexpr RecordLayout kLayout{"MenuHeader", kMenuRecordLength, kFields};
};

struct Menu {
  static constexpr FieldSpec kTitle{"Title", 1, 30, FieldForm::kText};
  static constexpr FieldSpec kItemCount{"ItemCount", 31, 2, FieldForm::kInt2};
  // The menu Esc returns to (0 on the top menu) and the item highlighted there.
  static constexpr FieldSpec kParentMenu{"ParentMenu", 33, 2, FieldForm::kInt2};
  static constexpr FieldSpec kParentItem{"ParentItem", 35, 2, FieldForm::kInt2};
  // The screen row of the first item.
  static constexpr FieldSpec kFirstRow{"FirstRow", 37, 2, FieldForm::kInt2};
  static constexpr FieldSpec kHelpNumber{"HelpNumber", 39, 2, FieldForm::kInt2};
  static constexpr FieldSpec kFields[] = {kTitle,      kItemCount, kParentMenu,
                                          kParentItem, kFirstRow,  kHelpNumber};
  static constexpr RecordLayout kLayout{"Menu", kMenuRecordLength, kFields};
};

struct MenuItem {
  static constexpr FieldSpec kText{"Text", 1, 30, FieldForm::kText};
  // 1-299 a program of this application; 300-599 a program of another application of the
  // suite (its application index is the code - 300); 600 and above a program the system
  // manager runs and then returns to the menu.
  static constexpr FieldSpec kFunctionCode{"FunctionCode", 31, 2, FieldForm::kInt2};
  // -1: no option lock; otherwise a lock group.
  static constexpr FieldSpec kLockGroup{"LockGroup", 33, 2, FieldForm::kInt2};
  static constexpr FieldSpec kHelpNumber{"HelpNumber", 35, 2, FieldForm::kInt2};
  static constexpr FieldSpec kSpare1{"Spare1", 37, 2, FieldForm::kInt2};
  static constexpr FieldSpec kSpare2{"Spare2", 39, 2, FieldForm::kInt2};
  // The program to run (no ".EXE"), "*" and a menu number (a link), a leading "^" marks a
  // disabled item.
  static constexpr FieldSpec kProgram{"Program", 41, 24, FieldForm::kText};
  static constexpr FieldSpec kFields[] = {kText,   kFunctionCode, kLockGroup, kHelpNumber,
                                          kSpare1, kSpare2,       kProgram};
  static constexpr RecordLayout kLayout{"MenuItem", kMenuRecordLength, kFields};
};

}  // namespace so::records
