// Stands in for the platform's password components in the end-to-end tests.
// Built as PASSWORD.CPL (VerifyScreenSavePwd) and as MPR.DLL
// (PwdChangePasswordA, left out when FIXTURE_WITHOUT_CHANGE is defined).
// Each call is appended to C:\meandra-fixture\calls.txt; the verify answer
// is the first character of C:\meandra-fixture\answer.txt ('1' accepts).
// FIXTURE_TAG names the build in each line, so a test can tell which copy ran.
// The verify line also says whether the saver window left the pointer shown
// while the prompt was open.
#include <windows.h>

#include <cstdio>

namespace {

const char CallLog[] = "C:\\meandra-fixture\\calls.txt";
const char AnswerFile[] = "C:\\meandra-fixture\\answer.txt";

void LogCall(const char* text) {
  if (FILE* log = std::fopen(CallLog, "a")) {
    std::fprintf(log, "%s %s\n", FIXTURE_TAG, text);
    std::fclose(log);
  }
}

// The calling thread's cursor display count, left as it was.
int CursorCount() {
  int count = ShowCursor(FALSE) + 1;
  ShowCursor(TRUE);
  return count;
}

// What the saver does with the pointer while the prompt is open: the prompt
// shows the arrow, and the system asks the window under the pointer (the
// saver's, behind the prompt) for its shape. "shown" when the saver left it.
const char* PointerDuringPrompt(HWND window) {
  SetCursor(LoadCursor(nullptr, IDC_ARROW));
  SendMessageA(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  return GetCursor() != nullptr ? "shown" : "hidden";
}

}  // namespace

extern "C" __declspec(dllexport) BOOL WINAPI VerifyScreenSavePwd(HWND window) {
  char answer = '0';
  if (FILE* file = std::fopen(AnswerFile, "r")) {
    answer = static_cast<char>(std::fgetc(file));
    std::fclose(file);
  }
  int cursorCount = CursorCount();
  const char* pointer = PointerDuringPrompt(window);
  char line[160];
  std::snprintf(line, sizeof line, "verify window=%ld cursor-count=%d answer=%c pointer=%s",
                static_cast<long>(reinterpret_cast<INT_PTR>(window)), cursorCount, answer, pointer);
  LogCall(line);
  return answer == '1';
}

#ifndef FIXTURE_WITHOUT_CHANGE
extern "C" __declspec(dllexport) DWORD WINAPI PwdChangePasswordA(LPCSTR provider, HWND owner, DWORD reserved1,
                                                                DWORD reserved2) {
  char line[200];
  std::snprintf(line, sizeof line, "change provider=%s owner=%ld reserved=%lu,%lu", provider ? provider : "(null)",
                static_cast<long>(reinterpret_cast<INT_PTR>(owner)), static_cast<unsigned long>(reserved1),
                static_cast<unsigned long>(reserved2));
  LogCall(line);
  return 0;
}
#endif
