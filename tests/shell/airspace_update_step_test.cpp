// The airspace files of the database update, through the program's airspace
// documents: the user's own airspaces are carried over, and a damaged or
// missing file is reported and leaves the user's files as they were.

#include <filesystem>

#include <gtest/gtest.h>

#include "airspace/airspace_doc.h"
#include "locations/loc_update.h"
#include "platform/prompt.h"
#include "platform/scripted_prompt.h"
#include "platform/string_table.h"
#include "shell/airspace_update_step.h"
#include "shell/document_set.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The demo data is found through the source directory the build passes in.
const std::string kDemoAirspaces = std::string(NAVORA_SOURCE_DIR) + "/demo/Airspaces/";
const std::string kUpdateFolder = std::string(NAVORA_SOURCE_DIR) + "/demo/update/";

// Each test works on copies in a temporary directory, so the demo files are never changed.
struct AirspaceUpdateStepTest : ::testing::Test {
    ScriptedPrompt prompt;
    // While the fixture lives, messages go to the scripted prompt, which records their texts.
    PromptScope scope{prompt};
    TempDir root;
    std::string userSpa = root.file("Airspaces/Germany.spa");
    std::unique_ptr<CDocumentSet> documents;
    std::unique_ptr<AirspaceUpdateStep> step;

    void SetUp() override {
        fs::create_directories(root.file("Airspaces"));
        // The user's airspaces are the demo spa file together with its seg file.
        fs::copy_file(kDemoAirspaces + "Germany.spa", userSpa);
        fs::copy_file(kDemoAirspaces + "Germany.seg", root.file("Airspaces/Germany.seg"));
        // The document set is rooted at the temporary directory, which is where the step looks for
        // the user's files.
        documents = std::make_unique<CDocumentSet>(root.path());
        step = MakeAirspaceUpdateStep(*documents);
        ASSERT_NE(step, nullptr);
    }
    std::vector<unsigned char> userFiles() const {
        // Both files are joined so that one comparison covers the spa and the seg file byte for
        // byte.
        std::vector<unsigned char> bytes = readFileBytes(userSpa);
        const std::vector<unsigned char> seg = readFileBytes(root.file("Airspaces/Germany.seg"));
        bytes.insert(bytes.end(), seg.begin(), seg.end());
        return bytes;
    }
};

TEST_F(AirspaceUpdateStepTest, CarriesTheUserAirspacesIntoTheNewFile) {
    // The airspace folder is reported with a trailing slash.
    EXPECT_EQ(step->AirspaceDir(), root.file("Airspaces/"));
    bool merged = false;
    // The callback given to CopyAirspaceFile runs when the user's airspaces are merged into the
    // new file.
    ASSERT_TRUE(step->CopyAirspaceFile(kUpdateFolder + "Germany.spa", userSpa, prompt, [&] { merged = true; }));
    EXPECT_TRUE(merged);
    CAirspaceDoc result;
    ASSERT_TRUE(result.Open(userSpa));
    CAirspaceDoc supplied;
    ASSERT_TRUE(supplied.Open(kUpdateFolder + "Germany.spa"));
    // The result holds exactly one airspace more than the update supplies: the user's own.
    ASSERT_EQ(result.GetCount(), supplied.GetCount() + 1);
    // The user's airspace follows the supplied ones, under the next free
    // number of its country, with its own segments.
    CAirspace user;
    ASSERT_TRUE(result.GetAirspace(result.GetCount() - 1, user));
    EXPECT_EQ(user.m_szName, "DEMO SEGELFLUGSEKTOR (BENUTZER)");
    // More than two boundary points show that the user's segments came along.
    EXPECT_GT(result.BuildBoundary(user).size(), 2u);
    // A successful copy shows no message.
    EXPECT_TRUE(prompt.Texts().empty());
}

TEST_F(AirspaceUpdateStepTest, DamagedOrMissingSourceChangesNothing) {
    const std::vector<unsigned char> before = userFiles();
    std::vector<unsigned char> truncated = readFileBytes(kUpdateFolder + "Germany.spa");
    // Cutting off the last 7 bytes damages the update's spa file.
    truncated.resize(truncated.size() - 7);
    const std::string source = root.file("new/");
    fs::create_directories(source);
    writeFileBytes(source + "Germany.spa", truncated);
    // The seg file is copied whole, so only the spa file is damaged.
    fs::copy_file(kUpdateFolder + "Germany.seg", source + "Germany.seg");

    EXPECT_FALSE(step->CopyAirspaceFile(source + "Germany.spa", userSpa, prompt, [] {}));
    // The message names the file that could not be read.
    EXPECT_TRUE(prompt.WasShown(FormatStr(61700, "Germany.spa"))) << ::testing::PrintToString(prompt.Texts());
    EXPECT_FALSE(step->CopyAirspaceFile(source + "Missing.spa", userSpa, prompt, [] {}));
    EXPECT_TRUE(prompt.WasShown(FormatStr(61700, "Missing.spa")));
    // Neither failure touched the user's spa or seg file.
    EXPECT_EQ(userFiles(), before);
}

TEST_F(AirspaceUpdateStepTest, DamagedUserFileIsNotReplaced) {
    std::vector<unsigned char> damaged = readFileBytes(userSpa);
    // Half the user's file is cut off, so it can no longer be read.
    damaged.resize(damaged.size() / 2);
    writeFileBytes(userSpa, damaged);
    EXPECT_FALSE(step->CopyAirspaceFile(kUpdateFolder + "Germany.spa", userSpa, prompt, [] {}));
    EXPECT_TRUE(prompt.WasShown(FormatStr(61700, "Germany.spa")));
    // The damaged file is left in place byte for byte and not overwritten by the update.
    EXPECT_EQ(readFileBytes(userSpa), damaged);
}

}  // namespace
