#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/platform/PreferenceStore.h"
#include "fuzz/FuzzHarness.h"
#include "game/level/VexLevelInfoEntity.h"
#include "game/level/VexStoredRecords.h"
#include "game/level/VexUserInfoEntity.h"

namespace fuzz {
namespace {

std::map<std::string, std::string> FolderFiles(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        files[entry.path().filename().string()] = ReadFile(entry.path());
    return files;
}

}  // namespace

// A prefs.json as a launch meets it: the shared store opens the data folder, the level and user services read
// their records (setting aside what they cannot read), and the store saves. Nothing the file held may be lost:
// its bytes survive in some file of the folder, or the store rewrote it and what it wrote reads back sound.
void FuzzPreferenceFile(Input input) {
    PrepareOnce();
    const std::filesystem::path folder = WorkFolder() / "data";
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    WriteFile(folder / "prefs.json", input);

    engine::PreferenceStore::Open(folder);
    VexStoredRecords::Read<VexLevelInfoEntity>(VexHostPrefKeys::LevelInfo, "level record", nullptr);
    VexStoredRecords::Read<VexUserInfoEntity>(VexHostPrefKeys::UserInfo, "user record", nullptr);
    engine::PreferenceStore::Shared().Save();
    engine::PreferenceStore::OpenInMemory();

    const std::string_view original(reinterpret_cast<const char*>(input.data()), input.size());
    const std::map<std::string, std::string> after = FolderFiles(folder);
    bool kept = false;
    for (const auto& [name, bytes] : after)
        kept = kept || bytes == original;
    if (!kept) {
        Expect(after.count("prefs.json") == 1, "prefs.json was lost without a copy");
        engine::PreferenceStore again(folder);
        Expect(FolderFiles(folder) == after, "the preference file the store wrote does not read back sound");
    }
}

}  // namespace fuzz
