// The committed fuzz corpora, replayed through the fuzz targets' own entry
// points: an input that once crashed a reader keeps passing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../TestDir.h"
#include "FuzzEntries.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "scenes/Scenes.h"

namespace {

namespace fs = std::filesystem;

class FuzzCorpus : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzCorpus, EveryCommittedInputIsHandledSoundly) {
  const fuzz::Target* target = fuzz::FindTarget(GetParam());
  ASSERT_TRUE(target);
  fs::path corpus = fs::path(PELMORA_FUZZ_CORPUS) / GetParam();
  ASSERT_TRUE(fs::is_directory(corpus)) << corpus;
  auto dir = testutil::FreshTestDir("pelmora-fuzz");
  engine::PlayerPrefs::Open(dir.string());
  scenes::RegisterAll();
  engine::LogCapture quiet;  // the readers log every refusal; keep them for a failure's report
  engine::Debug::SetEcho(engine::Debug::Echo::Nothing);
  int inputs = 0;
  for (const auto& entry : fs::directory_iterator(corpus)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(target->run(text.str()), "") << entry.path();
    ++inputs;
  }
  engine::Debug::SetEcho(engine::Debug::Echo::Everything);
  EXPECT_GT(inputs, 0) << "an empty corpus replays nothing";
  engine::PlayerPrefs::Close();
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus,
                         ::testing::Values("map", "jewels", "script", "progress", "prefs",
                                           "scene"));

}  // namespace
