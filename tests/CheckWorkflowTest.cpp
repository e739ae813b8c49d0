/*
 * Tests the check workflow through its window state, the setting file and the messages it shows.
 * The fixture gives each test a temporary folder, the native file system and a recording message
 * box. Start builds a workflow on a SettingFile at folder/setting.cfg and runs Form_Load. Type
 * sets the text and then fires Text1_Change, as a form would. Tests that need a file the workflow
 * cannot read or write pass a fake file system instead. Expected states change only the fields a
 * step should touch, so any other change fails the comparison.
 */
#include "workflow/CheckWorkflow.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FakePlatform.h"
#include "TempFolder.h"
#include "platform/NativeFileSystem.h"

namespace zq {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kHost = "usage.zentra.example";
constexpr const char* kCredit = "credit line";
// Every navigation request starts with this; the typed or saved text follows, escaped as
// TheAddressCarriesTheTextAsOnePathSegment shows.
constexpr const char* kUsagePrefix = "http://usage.zentra.example/dev/ci/info/usage_bar_new/";

class Workflow : public ::testing::Test {
protected:
    test::TempFolder folder;
    NativeFileSystem files;
    test::RecordingMessageBox messages;
    std::filesystem::path settingPath = folder / "setting.cfg";

    // Taking the file system by reference lets a test pass a fake. The SettingFile has no
    // fallback, so writes go to settingPath or nowhere.
    CheckWorkflow Start(FileSystem& fileSystem) {
        CheckWorkflow workflow(SettingFile(fileSystem, settingPath), messages, kHost, kCredit);
        workflow.Form_Load();
        return workflow;
    }
    CheckWorkflow Start() { return Start(files); }

    // UserTyped alone runs no handler; the focus move on the twelfth character comes from
    // Text1_Change.
    static void Type(CheckWorkflow& workflow, const std::string& text) {
        workflow.UserTyped(text);
        workflow.Text1_Change();
    }

    // The state after Form_Load finds no usable saved number: the designed values with only Frame1
    // shown.
    static WindowState EntryState() {
        WindowState entry;
        entry.Frame1.Visible = true;
        return entry;
    }
};

// Looks at the state before Form_Load, so the workflow is built directly rather than with Start.
TEST_F(Workflow, IsCreatedWithTheDesignedValues) {
    CheckWorkflow workflow(SettingFile(files, settingPath), messages, kHost, kCredit);
    const WindowState& s = workflow.State();
    EXPECT_FALSE(s.Frame1.Visible);
    EXPECT_EQ(s.Text1.Text, "");
    EXPECT_EQ(s.Text1.MaxLength, 12);
    EXPECT_TRUE(s.Text1.Visible);
    EXPECT_TRUE(s.Text1.Enabled);
    EXPECT_EQ(s.Command1.Caption, "&Save && Check");
    EXPECT_TRUE(s.Command1.Enabled);
    EXPECT_EQ(s.Command1.Top, 2760);
    EXPECT_EQ(s.Label2.Caption, "Isikan Nomer Zentra Anda :");
    EXPECT_EQ(s.Label1.Caption, "0");
    EXPECT_FALSE(s.Timer1.Enabled);
    EXPECT_EQ(s.Timer1.Interval, 1000);
    EXPECT_FALSE(s.Browser.Visible);
    EXPECT_EQ(s.Browser.NavigationRequest, std::nullopt);
    EXPECT_EQ(s.FocusedControl, ControlName::None);
}

TEST_F(Workflow, StartsInEntryWithoutASettingFile) {
    const CheckWorkflow workflow = Start();
    EXPECT_EQ(workflow.State(), EntryState());
    EXPECT_THAT(messages.shown, IsEmpty());
    // Form_Load only reads the setting file and never creates it.
    EXPECT_FALSE(std::filesystem::exists(settingPath));
}

TEST_F(Workflow, StartsInEntryWhenTheSettingFileDoesNotRead) {
    using namespace std::string_literals;
    // Each content is empty, not a number, two lines, or raw bytes including a zero byte (the s
    // suffix keeps it). None reads as a number, and the file must stay byte for byte.
    for (const std::string& content : {""s, "garbage\r\n"s, " 3 \r\n 6 \r\n"s, "\x00\x01\xff"s}) {
        test::WriteBytes(settingPath, content);
        const CheckWorkflow workflow = Start();
        EXPECT_EQ(workflow.State(), EntryState()) << '"' << content << '"';
        EXPECT_EQ(test::ReadBytes(settingPath), content);
    }
    EXPECT_THAT(messages.shown, IsEmpty());
}

// The fake holds a valid number but refuses the read, so the failure alone must send the start to
// entry.
TEST_F(Workflow, StartsInEntryWhenTheSettingFileCannotBeRead) {
    test::FakeFileSystem fake;
    fake.files[settingPath] = " 370370367036 \r\n";
    fake.refuseReading.insert(settingPath);
    EXPECT_EQ(Start(fake).State(), EntryState());
}

// 370370367036 / 3 = 123456789012, so the check starts without typing and Text1 keeps an empty
// text.
TEST_F(Workflow, ChecksTheSavedNumberAtStart) {
    test::WriteBytes(settingPath, " 370370367036 \r\n");
    const CheckWorkflow workflow = Start();

    // A saved start differs from a typed check: the caption has no dots, the button moves up to
    // 2280, Text1 is hidden rather than disabled, and focus is unchanged.
    WindowState expected = EntryState();
    expected.Label2.Caption = "Cek Quota 123456789012";
    expected.Text1.Visible = false;
    expected.Timer1.Enabled = true;
    expected.Command1.Top = 2280;
    expected.Command1.Enabled = false;
    expected.Command1.Caption = "Please wait";
    expected.Browser.NavigationRequest = std::string(kUsagePrefix) + "123456789012";
    EXPECT_EQ(workflow.State(), expected);
    EXPECT_EQ(test::ReadBytes(settingPath), " 370370367036 \r\n");  // not written again
}

TEST_F(Workflow, TheTwelfthCharacterMovesTheFocusToTheButton) {
    CheckWorkflow workflow = Start();
    Type(workflow, "12345678901");
    EXPECT_EQ(workflow.State().FocusedControl, ControlName::None);
    // Each Type replaces the whole text; reaching 12 characters moves the focus to Command1.
    Type(workflow, "123456789012");
    EXPECT_EQ(workflow.State().FocusedControl, ControlName::Command1);

    // The user goes back, deletes one and types it again: the focus moves again.
    workflow.UserFocused(ControlName::Text1);
    // With focus back on Text1, 11 characters leave it there, and any twelfth character, digit or
    // not, moves it again.
    Type(workflow, "12345678901");
    EXPECT_EQ(workflow.State().FocusedControl, ControlName::Text1);
    Type(workflow, "12345678901x");
    EXPECT_EQ(workflow.State().FocusedControl, ControlName::Command1);
}

TEST_F(Workflow, CountsCharactersNotBytes) {
    CheckWorkflow workflow = Start();
    Type(workflow, "nomorzenträ");  // 11 characters, 12 bytes
    EXPECT_EQ(workflow.State().FocusedControl, ControlName::None);
    // The click counts characters too, so 11 characters are too short though the bytes number 12.
    workflow.Command1_Click();
    EXPECT_THAT(messages.shown, ElementsAre("Isikan No. Zentra Anda 12 Digit"));
    Type(workflow, "nomorzenträ1");
    EXPECT_EQ(workflow.State().FocusedControl, ControlName::Command1);
}

TEST_F(Workflow, TooShortANumberShowsTheMessageAndChangesNothingElse) {
    CheckWorkflow workflow = Start();
    // Two clicks show the message twice: each click checks anew, and neither starts a check nor
    // writes the file.
    for (const std::string typed : {"", "1", "12345678901"}) {
        Type(workflow, typed);
        const WindowState before = workflow.State();
        messages.shown.clear();
        workflow.Command1_Click();
        workflow.Command1_Click();
        EXPECT_THAT(messages.shown,
                    ElementsAre("Isikan No. Zentra Anda 12 Digit", "Isikan No. Zentra Anda 12 Digit"));
        EXPECT_EQ(workflow.State(), before);
    }
    EXPECT_FALSE(std::filesystem::exists(settingPath));
}

TEST_F(Workflow, TwelveCharactersStartACheckAndSaveTheNumber) {
    CheckWorkflow workflow = Start();
    Type(workflow, "123456789012");
    workflow.Command1_Click();

    WindowState expected = EntryState();
    expected.Text1.Text = "123456789012";
    expected.FocusedControl = ControlName::Command1;
    expected.Browser.NavigationRequest = std::string(kUsagePrefix) + "123456789012";
    expected.Timer1.Enabled = true;
    expected.Command1.Enabled = false;
    expected.Text1.Enabled = false;
    expected.Command1.Caption = "Please wait...";
    EXPECT_EQ(workflow.State(), expected);
    // 123456789012 × 3 = 370370367036, written after a space and ended with CR LF.
    EXPECT_EQ(test::ReadBytes(settingPath), " 370370367036 \r\n");
    EXPECT_THAT(messages.shown, IsEmpty());
}

TEST_F(Workflow, ANonNumberIsCheckedAsTypedAndLeavesAnEmptyFile) {
    CheckWorkflow workflow = Start();
    Type(workflow, "12345678901a");
    workflow.Command1_Click();
    EXPECT_EQ(workflow.State().Browser.NavigationRequest, std::string(kUsagePrefix) + "12345678901a");
    EXPECT_TRUE(workflow.State().Timer1.Enabled);
    // The text is not a number, so an empty file is committed; an empty file does not read, so the
    // next start returns to entry.
    EXPECT_EQ(test::ReadBytes(settingPath), "");
    EXPECT_EQ(Start().State(), EntryState());  // the next start asks again
}

// Characters that would split or end a path segment, spaces and control characters are
// percent-escaped; others, including '%' and non-ASCII letters, pass as typed.
TEST_F(Workflow, TheAddressCarriesTheTextAsOnePathSegment) {
    const struct {
        const char* typed;
        const char* appended;
    } cases[] = {
        {"123456789012", "123456789012"},
        {"ab%@é.-_~:;x", "ab%@é.-_~:;x"},  // unchanged
        {"../../../../", "..%2F..%2F..%2F..%2F"},
        {"..\\..\\..\\..\\", "..%5C..%5C..%5C..%5C"},
        {"..?123456789", "..%3F123456789"},
        {"..#123456789", "..%23123456789"},
        {"..          ", "..%20%20%20%20%20%20%20%20%20%20"},
        {"..\t\r\n\x7f"
         "4567890",
         "..%09%0D%0A%7F4567890"},
    };
    // Each case gets a fresh workflow, so no earlier check's state carries over.
    for (const auto& c : cases) {
        CheckWorkflow workflow = Start();
        Type(workflow, c.typed);
        workflow.Command1_Click();
        EXPECT_EQ(workflow.State().Browser.NavigationRequest, std::string(kUsagePrefix) + c.appended);
    }
}

// Refusing the write makes BeginReplacing fail: the check still starts, no file appears and no
// message is shown.
TEST_F(Workflow, ACheckGoesOnWhenTheFileCannotBeWritten) {
    test::FakeFileSystem fake;
    fake.refuseWriting.insert(settingPath);
    CheckWorkflow workflow = Start(fake);
    Type(workflow, "123456789012");
    workflow.Command1_Click();
    EXPECT_TRUE(workflow.State().Timer1.Enabled);
    EXPECT_EQ(workflow.State().Command1.Caption, "Please wait...");
    EXPECT_FALSE(fake.files.contains(settingPath));
    EXPECT_THAT(messages.shown, IsEmpty());
}

TEST_F(Workflow, AReadOnlyFileStaysAsItWasWhileTheCheckGoesOn) {
    test::FakeFileSystem fake;
    fake.files[settingPath] = "garbage";  // does not read, so the start asks for a number
    fake.refuseWriting.insert(settingPath);
    CheckWorkflow workflow = Start(fake);
    Type(workflow, "123456789012");
    workflow.Command1_Click();
    EXPECT_TRUE(workflow.State().Timer1.Enabled);
    // No replacement could be begun, so the unreadable content is neither replaced nor emptied.
    EXPECT_EQ(fake.files[settingPath], "garbage");
}

TEST_F(Workflow, TheFourthTickRevealsThePage) {
    CheckWorkflow workflow = Start();
    Type(workflow, "123456789012");
    workflow.Command1_Click();
    const WindowState checking = workflow.State();

    // Each of the first three ticks changes only the Label1 counter.
    for (const char* count : {"1", "2", "3"}) {
        workflow.Timer1_Timer();
        WindowState expected = checking;
        expected.Label1.Caption = count;
        EXPECT_EQ(workflow.State(), expected) << count;
    }
    // The fourth tick stops the timer, hides the entry frame, and shows and focuses the browser.
    workflow.Timer1_Timer();
    WindowState revealed = checking;
    revealed.Label1.Caption = "4";
    revealed.Browser.Visible = true;
    revealed.Timer1.Enabled = false;
    revealed.Frame1.Visible = false;
    revealed.FocusedControl = ControlName::Browser;
    EXPECT_EQ(workflow.State(), revealed);
}

// A check started from the saved number at Form_Load counts ticks the same way.
TEST_F(Workflow, TheSavedNumberIsRevealedAtTheFourthTickToo) {
    test::WriteBytes(settingPath, " 370370367036 \r\n");
    CheckWorkflow workflow = Start();
    for (int tick = 0; tick < 3; ++tick) workflow.Timer1_Timer();
    EXPECT_FALSE(workflow.State().Browser.Visible);
    workflow.Timer1_Timer();
    EXPECT_TRUE(workflow.State().Browser.Visible);
    EXPECT_FALSE(workflow.State().Timer1.Enabled);
    EXPECT_FALSE(workflow.State().Frame1.Visible);
    EXPECT_EQ(workflow.State().FocusedControl, ControlName::Browser);
}

TEST_F(Workflow, LeadingZerosAreLostOnTheWayThroughTheFile) {
    CheckWorkflow first = Start();
    Type(first, "000000000001");
    first.Command1_Click();
    EXPECT_EQ(first.State().Browser.NavigationRequest, std::string(kUsagePrefix) + "000000000001");

    const CheckWorkflow next = Start();
    // 000000000001 × 3 = 3 is stored as a number, and 3 / 3 gives back 1, so the zeros are gone.
    EXPECT_EQ(next.State().Label2.Caption, "Cek Quota 1");
    EXPECT_EQ(next.State().Browser.NavigationRequest, std::string(kUsagePrefix) + "1");
}

TEST_F(Workflow, ANegativeNumberSurvivesTheRoundTrip) {
    CheckWorkflow first = Start();
    Type(first, "-12345678901");
    first.Command1_Click();
    // -12345678901 × 3 = -37037036703; the sign stands where a positive number has its leading
    // space.
    EXPECT_EQ(test::ReadBytes(settingPath), "-37037036703 \r\n");
    EXPECT_EQ(Start().State().Label2.Caption, "Cek Quota -12345678901");
}

// Label3_Click shows the credit text alone and leaves the window state as Form_Load left it.
TEST_F(Workflow, TheCreditLabelShowsTheCreditAndNothingElse) {
    CheckWorkflow workflow = Start();
    workflow.Label3_Click();
    EXPECT_THAT(messages.shown, ElementsAre(kCredit));
    EXPECT_EQ(workflow.State(), EntryState());
}

TEST(CharacterCount, CountsCodePoints) {
    EXPECT_EQ(CharacterCount(""), 0u);
    EXPECT_EQ(CharacterCount("abc"), 3u);
    // Three code points of 2, 3 and 4 bytes in UTF-8 count as 3.
    EXPECT_EQ(CharacterCount("é€😀"), 3u);
}

}  // namespace
}  // namespace zq
