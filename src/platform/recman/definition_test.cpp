/*
 * Pins down the 400-byte Stat block, the definition checks, the text form and the SHA-256 digests
 * with literal expected values. One fixture supplies a valid definition: the round-trip tests
 * encode or format it and read it back, while the fault tests spoil it in one respect, or feed in
 * a short bad text, and expect one particular status or message. The offsets and numbers in the
 * fault tables are worked out from that fixture, so changing it means recomputing them. The tests
 * share no mutable state and can run in any order.
 */
#include "platform/recman/definition.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/recman/sha256.h"

namespace so::recman {
namespace {

KeySegment Text(int position, int length, bool descending = false) {
  return {position, length, SegmentType::kText, descending};
}
KeySegment Int16(int position) {
  return {position, 2, SegmentType::kInt16, false};
}
KeySegment Int32(int position, bool descending = false) {
  return {position, 4, SegmentType::kInt32, descending};
}

// Three keys in four segments: key 0 covers bytes 1-5 and 6-7, key 1 bytes 10-27 descending, key 2
// bytes 40-43. Between them they use all three segment types, both key flags and the descending
// flag.
FileDefinition TwoKeys() {
  FileDefinition definition;
  definition.recordLength = 130;
  definition.keys.push_back({{Text(1, 5), Int16(6)}, false, false});
  definition.keys.push_back({{Text(10, 18, true)}, true, true});
  definition.keys.push_back({{Int32(40)}, true, false});
  return definition;
}

// The position is 1-based, as in the layout table. The casts to unsigned char stop a byte such as
// 0x82 (130) from being sign-extended and spoiling the high byte.
int Int16At(const std::string& block, int position) {
  return static_cast<std::int16_t>(static_cast<unsigned char>(block[position - 1]) |
                                   (static_cast<unsigned char>(block[position]) << 8));
}

TEST(StatBlock, RoundTripsEveryPartOfTheDefinition) {
  FileDefinition owned = TwoKeys();
  // Eight characters fill the owner field exactly, so no padding blank marks its end.
  owned.ownerName = "..XJ--..";
  for (const FileDefinition& definition : {TwoKeys(), owned}) {
    // 70000 does not fit in 16 bits, so a count cut down to two bytes would show.
    std::string block = EncodeStat(definition, 70000);
    ASSERT_EQ(block.size(), 400u);
    EXPECT_EQ(Int16At(block, 1), 130);  // the record length the programs read
    std::int32_t count = 0;
    for (int i = 3; i >= 0; --i) count = (count << 8) | static_cast<unsigned char>(block[2 + i]);
    EXPECT_EQ(count, 70000);
    EXPECT_EQ(Int16At(block, 7), 3);  // keys
    EXPECT_EQ(Int16At(block, 9), 4);  // segment entries
    FileDefinition decoded;
    ASSERT_EQ(DecodeStat(block, decoded), kSuccess);
    EXPECT_EQ(decoded, definition);
  }
}

TEST(StatBlock, SegmentEntriesFollowTheDocumentedLayout) {
  std::string block = EncodeStat(TwoKeys(), 0);
  // Second entry (bytes 29-36): key 0, int16 at 6.
  EXPECT_EQ(Int16At(block, 29), 6);
  EXPECT_EQ(Int16At(block, 31), 2);
  // Offset 32 is byte 33, the fifth byte of the entry that starts at byte 29, which is its key
  // number; the type follows at offset 33.
  EXPECT_EQ(block[32], 0);
  EXPECT_EQ(block[33], 1);
  // Third entry (bytes 37-44): key 1, text, duplicates + modifiable + descending.
  EXPECT_EQ(block[40], 1);
  EXPECT_EQ(block[41], 0);
  // Offset 42 is byte 43, the flags byte of the entry at byte 37: 1 + 2 + 4 = 7.
  EXPECT_EQ(block[42], kFlagDuplicates | kFlagModifiable | kFlagDescending);
  EXPECT_EQ(std::string(block.substr(12, 8)), std::string(8, ' '));
}

struct BadBlock {
  const char* name;
  int offset;  // 0-based byte to overwrite
  char value;
  Status expected;
};

void PrintTo(const BadBlock& c, std::ostream* os) {
  *os << c.name;
}

class DecodeStatFaults : public ::testing::TestWithParam<BadBlock> {};

TEST_P(DecodeStatFaults, RefusesAndLeavesTheOutputAlone) {
  std::string block = EncodeStat(TwoKeys(), 0);
  block[GetParam().offset] = GetParam().value;
  FileDefinition untouched;
  // The 7 is a marker: a DecodeStat that filled the output before it met the fault would overwrite
  // it and fail the comparison below.
  untouched.recordLength = 7;
  FileDefinition decoded = untouched;
  EXPECT_EQ(DecodeStat(block, decoded), GetParam().expected);
  EXPECT_EQ(decoded, untouched);
}

// Offsets 20-27 are the first segment entry. Its position set to 127 with length 5 ends at byte
// 131 of a 130-byte record. Its flags set to duplicates differ from those of the second entry,
// which belongs to the same key. Offset 40 is the key number of the third entry: 2 there jumps
// over key 1. Overwriting offset 0 alone gives record length 0 because the high byte of 130 is
// already 0.
INSTANTIATE_TEST_SUITE_P(
    Table, DecodeStatFaults,
    ::testing::Values(BadBlock{"WrongVersion", 10, 9, kInvalidDefinition},
                      BadBlock{"NoKeys", 6, 0, kInvalidKeyCount},
                      BadBlock{"TooManyEntries", 8, 48, kInvalidKeyCount},
                      BadBlock{"KeyNumbersOutOfOrder", 24, 1, kInvalidDefinition},
                      BadBlock{"KeyNumberSkipped", 40, 2, kInvalidDefinition},
                      BadBlock{"UnknownType", 25, 7, kInvalidKeyType},
                      BadBlock{"UnknownFlag", 26, 8, kInvalidDefinition},
                      BadBlock{"FlagsDifferWithinKey", 26, kFlagDuplicates, kInvalidDefinition},
                      BadBlock{"ReservedByteSet", 27, 1, kInvalidDefinition},
                      BadBlock{"SegmentOutsideRecord", 20, 127, kInvalidKeyPosition},
                      BadBlock{"RecordLengthZero", 0, 0, kInvalidRecordLength},
                      BadBlock{"OwnerWithControlByte", 12, 1, kInvalidOwner}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(StatBlock, ShortBufferIsRefused) {
  FileDefinition decoded;
  EXPECT_EQ(DecodeStat(EncodeStat(TwoKeys(), 0).substr(0, 399), decoded), kDataBufferTooShort);
}

struct BadDefinition {
  const char* name;
  FileDefinition (*make)();
  Status expected;
};

void PrintTo(const BadDefinition& c, std::ostream* os) {
  *os << c.name;
}

class ValidateFaults : public ::testing::TestWithParam<BadDefinition> {};

TEST_P(ValidateFaults, GivesItsStatus) {
  EXPECT_EQ(Validate(GetParam().make()), GetParam().expected);
}

// Takes a plain function pointer, so the lambdas in the table must not capture anything.
FileDefinition With(void (*change)(FileDefinition&)) {
  FileDefinition definition = TwoKeys();
  change(definition);
  return definition;
}

// Key 1 is 18 bytes long, so from position 114 it ends at 131, one byte past the record.
INSTANTIATE_TEST_SUITE_P(
    Table, ValidateFaults,
    ::testing::Values(
        BadDefinition{"RecordLengthZero",
                      [] { return With([](FileDefinition& d) { d.recordLength = 0; }); },
                      kInvalidRecordLength},
        BadDefinition{"RecordTooLong",
                      [] { return With([](FileDefinition& d) { d.recordLength = 8193; }); },
                      kInvalidRecordLength},
        BadDefinition{"NoKeys", [] { return With([](FileDefinition& d) { d.keys.clear(); }); },
                      kInvalidKeyCount},
        BadDefinition{"KeyWithoutSegments",
                      [] { return With([](FileDefinition& d) { d.keys[1].segments.clear(); }); },
                      kInvalidKeyCount},
        BadDefinition{
            "KeyEndsPastRecord",
            [] { return With([](FileDefinition& d) { d.keys[1].segments[0].position = 114; }); },
            kInvalidKeyPosition},
        BadDefinition{
            "KeyAtPositionZero",
            [] { return With([](FileDefinition& d) { d.keys[0].segments[0].position = 0; }); },
            kInvalidKeyPosition},
        BadDefinition{
            "Int16OfThreeBytes",
            [] { return With([](FileDefinition& d) { d.keys[0].segments[1].length = 3; }); },
            kInvalidKeyLength},
        BadDefinition{"KeyLongerThan255",
                      [] {
                        return With([](FileDefinition& d) {
                          // Widened so that both segments lie inside the record; otherwise the
                          // position fault could be reported in place of the length.
                          d.recordLength = 400;
                          // 200 + 56 = 256, one byte over the limit, though each segment alone is
                          // within it.
                          d.keys[1].segments = {Text(1, 200), Text(201, 56)};
                        });
                      },
                      kInvalidKeyLength},
        BadDefinition{"TooManySegments",
                      [] {
                        // 45 segments here, two in key 0 and one in key 2 make 48, one more than
                        // the block holds.
                        return With(
                            [](FileDefinition& d) { d.keys[1].segments.assign(45, Text(1, 1)); });
                      },
                      kInvalidKeyCount},
        BadDefinition{"OwnerTooLong",
                      [] { return With([](FileDefinition& d) { d.ownerName = "123456789"; }); },
                      kInvalidOwner}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(DefinitionText, FormatsAndParsesBack) {
  FileDefinition definition = TwoKeys();
  definition.ownerName = "SECRET";
  std::string text = FormatDefinition(definition, true);
  EXPECT_EQ(text,
            "record 130\n"
            "key 1:5:text+6:2:int16\n"
            "key 10:18:text:desc,dup,mod\n"
            "key 40:4:int32,dup\n"
            "owner SECRET\n");
  FileDefinition parsed;
  std::string error;
  // The comment line in front must be passed over without becoming part of the definition.
  ASSERT_TRUE(ParseDefinition("# a comment\n" + text, parsed, error)) << error;
  EXPECT_EQ(parsed, definition);
  EXPECT_EQ(FormatDefinition(definition, false).find("owner"), std::string::npos);
}

TEST(DefinitionText, DefaultTypeIsText) {
  FileDefinition parsed;
  std::string error;
  ASSERT_TRUE(ParseDefinition("record 20\nkey 1:5\n", parsed, error)) << error;
  EXPECT_EQ(parsed.keys[0].segments[0], Text(1, 5));
}

struct BadText {
  const char* text;
  const char* message;  // part of the error
};

void PrintTo(const BadText& c, std::ostream* os) {
  *os << c.text;
}

class DefinitionTextFaults : public ::testing::TestWithParam<BadText> {};

TEST_P(DefinitionTextFaults, NamesTheProblem) {
  FileDefinition parsed;
  std::string error;
  EXPECT_FALSE(ParseDefinition(GetParam().text, parsed, error));
  // Looks for a part of the message, so the wording around it may change freely.
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// The last text parses statement by statement; it fails because bytes 8-12 do not fit a 10-byte
// record, which shows that the parser validates the finished definition too.
INSTANTIATE_TEST_SUITE_P(
    Table, DefinitionTextFaults,
    ::testing::Values(BadText{"key 1:5\n", "no record length"},
                      BadText{"record ten\nkey 1:5\n", "line 1: record wants a length"},
                      BadText{"record 10\nkey 1:5:float\n", "line 2: unknown segment type"},
                      BadText{"record 10\nkey 1:5,unique\n", "unknown key flag"},
                      BadText{"record 10\nkey 1\n", "position:length"},
                      BadText{"record 10\nkey 1:5:text:up\n", "unknown segment flag"},
                      BadText{"record 10\nindex 1:5\n", "unknown statement"},
                      BadText{"record 10\nkey 8:5\n", "Key position outside the record"}));

TEST(Sha256, KnownDigests) {
  auto hex = [](const std::string& digest) {
    std::string out;
    // Unsigned, so that the shift gives an index from 0 to 15; a negative char would index outside
    // the digit string.
    for (unsigned char c : digest) {
      out += "0123456789abcdef"[c >> 4];
      out += "0123456789abcdef"[c & 15];
    }
    return out;
  };
  EXPECT_EQ(hex(Sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(hex(Sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // A thousand bytes span several 64-byte blocks: 15 full ones and a rest of 40 bytes, which
  // shares the last block with the padding.
  EXPECT_EQ(hex(Sha256(std::string(1000, 'a'))),
            "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3");
}

}  // namespace
}  // namespace so::recman
