/*
 * Decides whether a close event may end the saver, and opens the password-change dialog. On NT a
 * close is approved at once; elsewhere the Desktop key's use-password value is read and, when
 * nonzero, the password component, loaded from the system directory, shows its prompt owned by
 * SaverWindow. StartUp must run first, or the zeroed IsWindowsNT sends NT through the registry
 * path.
 */
#include "defsaver/defsaver.h"

namespace defsaver {

OSVERSIONINFOA VersionInfo;
uint8_t IsWindowsNT;
uint8_t PasswordPromptOpen;

namespace {

const char DesktopKey[] = "Control Panel\\Desktop";
const char UsePasswordValue[] = "ScreenSaveUsePassword";
const char PasswordLibrary[] = "PASSWORD.CPL";
const char VerifyEntry[] = "VerifyScreenSavePwd";
const char ChangeLibrary[] = "MPR.DLL";
const char ChangeEntry[] = "PwdChangePasswordA";
const char PasswordProvider[] = "SCRSAVE";

typedef BOOL(WINAPI* VerifyScreenSavePwdFn)(HWND);
typedef DWORD(WINAPI* PwdChangePasswordFn)(LPCSTR, HWND, DWORD, LPVOID);

// Entry points found by name have the type their component documents.
template <typename Function>
Function FindEntry(HMODULE library, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// LoadLibrary results up to 32 are error codes on 16-bit-era platforms.
bool IsLoaded(HMODULE library) { return reinterpret_cast<UINT_PTR>(library) > 32; }

// Only the platform's own copy is loaded, never a file of the same name in
// the saver's folder or the current directory.
HMODULE LoadSystemLibrary(const char* name) {
  char path[MAX_PATH];
  if (!SystemFilePath(name, path, sizeof path)) return nullptr;
  return LoadLibraryA(path);
}

bool PasswordIsSet(HKEY desktop) {
  BYTE buffer[4] = {};
  DWORD type = 0;
  DWORD size = sizeof buffer;
  if (RegQueryValueExA(desktop, UsePasswordValue, nullptr, &type, buffer, &size) != ERROR_SUCCESS)
    return false;
  // Assembled little-endian; a shorter value leaves the high bytes zero (one byte 1 gives 1), and
  // one over four bytes fails the query and counts as unset.
  DWORD value = buffer[0] | (buffer[1] << 8) | (buffer[2] << 16) | (static_cast<DWORD>(buffer[3]) << 24);
  return value != 0;
}

// Shows the platform's password prompt; 0 when the password was refused.
uint8_t AskForPassword() {
  uint8_t approved = 1;
  HMODULE library = LoadSystemLibrary(PasswordLibrary);
  // Without the component the close is approved.
  if (!IsLoaded(library)) return approved;
  auto verify = FindEntry<VerifyScreenSavePwdFn>(library, VerifyEntry);
  ShowCursor(TRUE);
  if (verify != nullptr) {
    // While set, WM_SETCURSOR gives the pointer to the default handling instead of hiding it.
    PasswordPromptOpen = 1;
    approved = verify(SaverWindow) ? 1 : 0;
    PasswordPromptOpen = 0;
  }
  ShowCursor(FALSE);
  // The mouse rule restarts from the pointer's current place, so moves made in the prompt do not
  // close the saver again.
  FirstMoveSeen = 0;
  GetCursorPos(&StartCursorPos);
  FreeLibrary(library);
  return approved;
}

}  // namespace

bool SystemFilePath(const char* fileName, char* out, UINT outSize) {
  UINT length = GetSystemDirectoryA(out, outSize);
  // A result of outSize or more is the size needed, so the directory did not fit.
  if (length == 0 || length >= outSize) return false;
  if (out[length - 1] != '\\') out[length++] = '\\';
  for (const char* p = fileName; *p != '\0'; ++p) {
    // Keeps one place for the terminator.
    if (length + 1 >= outSize) return false;
    out[length++] = *p;
  }
  out[length] = '\0';
  return true;
}

void StartUp() {
  VersionInfo.dwOSVersionInfoSize = sizeof VersionInfo;
  GetVersionExA(&VersionInfo);
  IsWindowsNT = VersionInfo.dwPlatformId == VER_PLATFORM_WIN32_NT ? 1 : 0;
}

uint8_t VerifyPasswordAndClose() {
  uint8_t approved = 1;
  if (!IsWindowsNT) {
    HKEY desktop;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, DesktopKey, 0, KEY_READ, &desktop) == ERROR_SUCCESS) {
      if (PasswordIsSet(desktop)) approved = AskForPassword();
      RegCloseKey(desktop);
    }
  }
  // SaverWindowProc answers WM_DESTROY with PostQuitMessage, ending the message loop.
  if (approved) PostMessageA(SaverWindow, WM_DESTROY, 0, 0);
  return approved;
}

void ChangePassword(HWND owner) {
  HMODULE library = LoadSystemLibrary(ChangeLibrary);
  if (!IsLoaded(library)) return;
  auto change = FindEntry<PwdChangePasswordFn>(library, ChangeEntry);
  if (change != nullptr) change(PasswordProvider, owner, 0, nullptr);
  FreeLibrary(library);
}

}  // namespace defsaver
