// Values at and beyond their limits: the coin balance clamps instead of wrapping, and a
// loaded player name is cut to what the name fields allow while the file stays valid.
#include <gtest/gtest.h>

#include <climits>

#include "platform/settings.h"
#include "shell/currency_store.h"
#include "shell_fixture.h"

using engine::Json;
using engine::LogLevel;
using shell_testing::kModified;

namespace {

class NumericLimitsTest : public shell_testing::ShellTest {};

// A row sets `balance`, applies `op` with `amount` and expects `expected`, both in the running
// game and after a restart.
struct CoinChange {
  const char* name;
  int balance;
  enum { Add, Deduct } op;
  int amount;
  int expected;
};

// Set overwrites the balance, so no row depends on the one before it.
TEST_F(NumericLimitsTest, CoinChangesClampAtBothLimitsAndTheClampedBalanceIsStored) {
  // INT_MAX - 10 plus 500 would pass the top by 490, so it stops at INT_MAX. Deducting INT_MIN
  // from 5 means adding 2147483648, a number an int cannot hold; the sum, 2147483653, lies 6 above
  // the top. Deducting 200 from 0 gives 0, not -200.
  const CoinChange cases[] = {
      {"StorePackAtTheTop", INT_MAX, CoinChange::Add, 500, INT_MAX},
      {"StorePackNearTheTop", INT_MAX - 10, CoinChange::Add, 500, INT_MAX},
      {"Ordinary", 100, CoinChange::Add, 500, 600},
      {"NegativeAddAtTheBottom", INT_MIN, CoinChange::Add, -1, INT_MIN},
      {"LargestNegativeAdd", -5, CoinChange::Add, INT_MIN, INT_MIN},
      {"NegativeDeduct", 5, CoinChange::Deduct, INT_MIN, INT_MAX},
      {"OrdinaryDeduct", 700, CoinChange::Deduct, 200, 500},
      {"DeductFromNothingLeavesIt", 0, CoinChange::Deduct, 200, 0},
  };
  for (const CoinChange& c : cases) {
    SCOPED_TRACE(c.name);
    CurrencyStore::Set(c.balance);
    if (c.op == CoinChange::Add)
      CurrencyStore::Add(c.amount);
    else
      CurrencyStore::Deduct(c.amount);
    EXPECT_EQ(CurrencyStore::Get(), c.expected);
    RestartGame();
    EXPECT_EQ(CurrencyStore::Get(), c.expected) << "as stored";
  }
}

TEST_F(NumericLimitsTest, ABalanceBeyond32BitsInTheFileLoadsAtTheLimit) {
  for (auto [text, expected] : {std::pair{"5000000000", INT_MAX}, {"-5000000000", INT_MIN}}) {
    SCOPED_TRACE(text);
    // Written as raw text because neither number fits an int, so Set could not produce this file.
    // The restart makes the game read it.
    ASSERT_TRUE(engine::Storage::ReplaceFile(dataDir() / "settings.json",
                                             std::string("{\"Currency\": ") + text + "}"));
    RestartGame();
    EXPECT_EQ(CurrencyStore::Get(), expected);
    // Pushes further past the same limit; a sum that wrapped would change sign here.
    CurrencyStore::Add(expected > 0 ? 500 : -500);
    EXPECT_EQ(CurrencyStore::Get(), expected) << "and stays there";
  }
}

// `stored` goes into the file by hand, `loaded` is the name expected in memory and in the next
// save, and `warned` means exactly one warning on the first load.
struct NameCase {
  const char* name;
  std::string stored;
  std::string loaded;
  bool warned;
};

TEST_F(NumericLimitsTest, ALoadedNameIsCutToTheFieldsLimitAndTheFileStaysValid) {
  std::string longAscii(100000, 'n');
  // 50000 characters of two bytes each, as many bytes as `longAscii`. Both are cut to 16
  // characters, here 32 bytes, so the limit counts characters and not bytes.
  std::string longAccented;
  for (int i = 0; i < 50000; ++i) longAccented += "\xC3\xA9";  // é
  std::string sixteenAccented;
  for (int i = 0; i < 16; ++i) sixteenAccented += "\xC3\xA9";
  const NameCase cases[] = {
      {"HundredThousandCharacters", longAscii, std::string(16, 'n'), true},
      {"LongInTwoByteCharacters", longAccented, sixteenAccented, true},
      {"SixteenCharacters", sixteenAccented, sixteenAccented, false},
      {"Short", "Ada", "Ada", false},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    RestartGame();
    // Removes the previous row's save, so that each name starts from a new record.
    Kbr_SaveLoad::DeleteProgress();
    LoadFresh();
    SaveData::Instance->Level = 7;  // covered by the hash: a reset would lose it
    Kbr_SaveLoad::SaveProgress();
    Json j = SaveJson();
    // The name is outside the hash, so the edited file still verifies and Level 7 must survive the
    // cut.
    j["userName"] = c.stored;
    WriteSave(j);

    RestartGame();
    log_.Clear();
    LoadFresh();
    EXPECT_EQ(SaveData::Instance->userName, c.loaded);
    EXPECT_EQ(SaveData::Instance->Level, 7);
    EXPECT_FALSE(log_.Contains(kModified));
    EXPECT_EQ(log_.Count(LogLevel::Warning), c.warned ? 1 : 0);

    Kbr_SaveLoad::SaveProgress();
    EXPECT_EQ(SaveJson()["userName"], c.loaded) << "what is stored is cut too";
    RestartGame();
    log_.Clear();
    LoadFresh();
    EXPECT_EQ(SaveData::Instance->userName, c.loaded);
    EXPECT_EQ(SaveData::Instance->Level, 7);
    EXPECT_EQ(log_.Count(LogLevel::Warning), 0) << "the saved file is valid as it stands";
  }
}

}  // namespace
