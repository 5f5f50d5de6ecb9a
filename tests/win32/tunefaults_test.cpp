// The tune's restart when the world changes under a running saver, on a real
// saver window under Wine: the temporary folder taken away, and the media
// control interface refusing the restart's play. Neither may make the saver
// reopen the device without end, stop drawing or fail to end on a key. This
// program puts its own function in the place of mciSendCommandA (its import
// entry, which the saver's units call through): it records each command and
// forwards it to the real one unless the test has armed a refusal.
#include <windows.h>

#include <mmsystem.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defsaver/defsaver.h"
#include "meandra/patternwindow.h"
#include "meandra/tunefile.h"
#include "midi/midi.h"
#include "settings/settings.h"
#include "tests/support/importswap.h"
#include "tests/support/saverstate.h"
#include "tests/support/windowpixels.h"

namespace {

struct MciCall {
  MCIDEVICEID device;
  UINT message;
  MCIERROR result;
};
std::vector<MciCall> MciCalls;
MCIERROR PlayError;  // returned for MCI_PLAY when nonzero

}  // namespace

extern "C" MCIERROR WINAPI FakeMciSendCommandA(MCIDEVICEID device, UINT message, DWORD_PTR flags, DWORD_PTR params) {
  MCIERROR result = message == MCI_PLAY && PlayError != 0
                        ? PlayError
                        : reinterpret_cast<MCIERROR(WINAPI*)(MCIDEVICEID, UINT, DWORD_PTR, DWORD_PTR)>(
                              reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("winmm.dll"), "mciSendCommandA")))(
                              device, message, flags, params);
  MciCalls.push_back({device, message, result});
  return result;
}

// The import entry of this program names the function above instead of the
// platform's.
MEANDRA_SWAP_IMPORT(mciSendCommandA, FakeMciSendCommandA, 16);

namespace {

using windowpixels::DispatchPending;

std::string Env(const char* name) {
  char value[1024];
  DWORD n = GetEnvironmentVariableA(name, value, sizeof value);
  return n && n < sizeof value ? std::string(value, n) : std::string();
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

int Count(UINT message) {
  int count = 0;
  for (const MciCall& call : MciCalls) count += call.message == message;
  return count;
}

// A running full-screen saver with the sound on, its temporary folder one of
// the test's own (TMP comes first), its drawing timer stopped so that only
// the test's ticks draw.
class TuneFault : public ::testing::Test {
 protected:
  void SetUp() override {
    saverstate::ResetForFullScreen(1);
    settings::SoundOn = 1;
    midi::TuneOpen = 0;
    midi::TuneRestarts = midi::RestartGuard{};
    PlayError = 0;
    savedTmp = Env("TMP");
    char buffer[MAX_PATH + 1];
    DWORD n = GetTempPathA(sizeof buffer, buffer);
    folder = std::string(buffer, n) + "meandra-tunefaults";
    CreateDirectoryA(folder.c_str(), nullptr);
    SetEnvironmentVariableA("TMP", folder.c_str());
    MciCalls.clear();
    saver = defsaver::CreateSaverWindow(nullptr, "screensaver", meandra::PatternWindowProc,
                                        static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    defsaver::SaverWindow = saver;
    KillTimer(saver, meandra::DrawTimerId);
    DispatchPending();
  }
  void TearDown() override {
    PlayError = 0;
    if (saver && IsWindow(saver)) DestroyWindow(saver);
    windowpixels::DrainQuit();
    midi::StopTune();
    SetEnvironmentVariableA("TMP", savedTmp.empty() ? nullptr : savedTmp.c_str());
    DeleteFileA((folder + "\\tmp.mid").c_str());
    RemoveDirectoryA(folder.c_str());
  }

  // Handles messages until no media command has been sent for 1.5 s: the
  // notices of the device's own stops come from its player when it gets to
  // them. Fails after 20 s of commands without a pause, which is a device
  // reopened without end.
  void WaitUntilQuiet() {
    DWORD start = GetTickCount(), since = start;
    size_t seen = MciCalls.size();
    while (GetTickCount() - since < 1500) {
      ASSERT_LT(GetTickCount() - start, 20000u) << "media commands without end: " << MciCalls.size();
      DispatchPending();
      if (MciCalls.size() != seen) seen = MciCalls.size(), since = GetTickCount();
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
  }

  // The end of a play, as the platform would post it.
  void EndOfPlay() {
    PostMessageA(saver, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, midi::TuneOpenParams.wDeviceID);
    WaitUntilQuiet();
  }

  // The saver still draws, and a key ends it with nothing more sent to the
  // device, which is closed.
  void ExpectItDrawsAndAKeyEndsIt() {
    ASSERT_TRUE(IsWindow(saver));
    RECT box;
    GetClientRect(saver, &box);
    HDC screen = GetDC(nullptr);
    std::vector<uint32_t> before = windowpixels::Grab(screen, 0, 0, box.right, box.bottom);
    for (int tick = 0; tick < 10; ++tick) SendMessageA(saver, WM_TIMER, meandra::DrawTimerId, 0);
    DispatchPending();
    EXPECT_TRUE(windowpixels::WaitForScreen({}));
    std::vector<uint32_t> after = windowpixels::Grab(screen, 0, 0, box.right, box.bottom);
    ReleaseDC(nullptr, screen);
    EXPECT_NE(before, after) << "the pattern goes on";
    size_t sent = MciCalls.size();
    saverstate::PressKeyToEnd(saver);
    if (HasFatalFailure()) return;
    EXPECT_EQ(MciCalls.size(), sent) << "no device was open to stop";
    EXPECT_EQ(midi::TuneOpen, 0);
  }

  std::string savedTmp, folder;
  HWND saver = nullptr;
};

TEST_F(TuneFault, FolderTakenAwayTheRestartFailsToOpenAndTheTuneStaysSilent) {
  ASSERT_EQ(Count(MCI_PLAY), 1) << "the tune plays from the start";
  ASSERT_TRUE(Exists(folder + "\\tmp.mid"));
  // The temporary folder is gone: the platform now names one that is not
  // there (the device still holds the old file open, so it cannot go itself).
  SetEnvironmentVariableA("TMP", (folder + "\\gone").c_str());
  MciCalls.clear();
  EndOfPlay();
  ASSERT_GE(MciCalls.size(), 3u);
  EXPECT_EQ(MciCalls[0].message, UINT(MCI_STOP));
  EXPECT_EQ(MciCalls[1].message, UINT(MCI_CLOSE));
  for (size_t i = 2; i < MciCalls.size(); ++i) {
    EXPECT_EQ(MciCalls[i].message, UINT(MCI_OPEN)) << i;
    EXPECT_NE(MciCalls[i].result, 0u) << "no file to open";
  }
  // The restart, and the one the stop's own notice brings: a restart that
  // fails at once counts as a play that ended at once, of which three in a
  // row end the restarts.
  EXPECT_LE(Count(MCI_OPEN), 3);
  EXPECT_EQ(midi::TuneOpen, 0);
  ExpectItDrawsAndAKeyEndsIt();
}

TEST_F(TuneFault, RestartWhosePlayIsRefusedClosesThatDeviceAndStopsThere) {
  ASSERT_EQ(Count(MCI_PLAY), 1);
  PlayError = MCIERR_DEVICE_NOT_READY;
  MciCalls.clear();
  EndOfPlay();
  EXPECT_GE(Count(MCI_PLAY), 1);
  EXPECT_LE(Count(MCI_OPEN), 3);
  // Every refused play: the stop and the close of the device it was sent to.
  for (size_t i = 0; i < MciCalls.size(); ++i) {
    if (MciCalls[i].message != MCI_PLAY) continue;
    EXPECT_NE(MciCalls[i].result, 0u);
    ASSERT_LT(i + 2, MciCalls.size());
    EXPECT_EQ(MciCalls[i + 1].message, UINT(MCI_STOP));
    EXPECT_EQ(MciCalls[i + 2].message, UINT(MCI_CLOSE));
    EXPECT_EQ(MciCalls[i + 1].device, MciCalls[i].device);
    EXPECT_EQ(MciCalls[i + 2].device, MciCalls[i].device);
  }
  EXPECT_EQ(midi::TuneOpen, 0);
  // A later end of play (none can come from a closed device, but the
  // platform may send one) tries once more, and is refused alike.
  MciCalls.clear();
  EndOfPlay();
  EXPECT_EQ(Count(MCI_OPEN), 1);
  EXPECT_EQ(midi::TuneOpen, 0);
  PlayError = 0;
  ExpectItDrawsAndAKeyEndsIt();
}

}  // namespace
