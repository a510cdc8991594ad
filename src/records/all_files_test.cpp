#include "records/all_files.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/recman/definition.h"
#include "records/system_files.h"

namespace so::records {
namespace {

TEST(AllFiles, EveryFileHasAValidDefinitionAndEveryNameIsListedOnce) {
  std::set<std::string> names;
  for (const DataFileEntry& entry : AllDataFiles()) {
    EXPECT_TRUE(names.insert(std::string(entry.spec->name)).second) << entry.spec->name;
    EXPECT_EQ(recman::Validate(frame::ToFileDefinition(*entry.spec)), recman::kSuccess)
        << entry.spec->name;
  }
}

TEST(AllFiles, EveryLayoutIsSoundAndFitsItsFile) {
  for (const RecordKindLayout& entry : AllRecordLayouts()) {
    EXPECT_TRUE(frame::LayoutProblems(*entry.layout).empty()) << entry.layout->name;
    const DataFileEntry* file = nullptr;
    for (const DataFileEntry& candidate : AllDataFiles()) {
      if (candidate.spec->name == entry.file) file = &candidate;
    }
    ASSERT_NE(file, nullptr) << entry.file << " has a layout but is not among the files";
    EXPECT_EQ(entry.layout->recordLength, file->spec->recordLength) << entry.layout->name;
  }
}

TEST(AllFiles, ARecordKindIsFoundByFileAndKindInAnyCase) {
  ASSERT_TRUE(FindRecordLayout("arone", "r8").has_value());
  EXPECT_EQ(FindRecordLayout("ARONE", "R8")->layout->name, "Company");
  EXPECT_EQ(FindRecordLayout("ARCUST", "")->layout->name, "Customer");
  EXPECT_FALSE(FindRecordLayout("ARONE", "").has_value());
  EXPECT_FALSE(FindRecordLayout("NOFILE", "").has_value());
}

TEST(LockCodes, EachCodeOfTheGroupsOnceInTheOrderMet) {
  EXPECT_EQ(LockCodes(), (std::vector<int>{2, 0, 40, 60, 62}));
}

}  // namespace
}  // namespace so::records
