// Helper of scripts/soak, run under Wine beside the saver:
//   soakprobe objects PID   what process PID holds, one "name value" a line:
//     platform-gdi, platform-user  the platform's own counts (GetGuiResources),
//                                  or "unanswered" when it does not give them
//     gdi-table                    live entries of the process's GDI handle
//                                  table (the one its process block points to),
//                                  or "unreadable"
//     windows                      windows of the process, top-level and child
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The GDI handle table's layout: 65536 entries of 24 bytes, the object's
// type in byte 14 (0 for a free entry).
constexpr size_t GdiTableEntries = 0x10000;
constexpr size_t GdiEntrySize = 24;
constexpr size_t GdiEntryTypeAt = 14;
// Where the process block keeps the table's address.
constexpr size_t PebGdiTableAt = sizeof(void*) == 8 ? 0xF8 : 0x94;

struct BasicInformation {
  LONG_PTR exitStatus;
  void* pebBaseAddress;
  ULONG_PTR affinityMask;
  LONG_PTR basePriority;
  ULONG_PTR uniqueProcessId;
  ULONG_PTR inheritedFromUniqueProcessId;
};
using QueryProcess = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);

DWORD WindowOwner;
unsigned WindowCount;

void PrintPlatformCount(const char* name, HANDLE process, DWORD flags) {
  SetLastError(0);
  DWORD count = GetGuiResources(process, flags);
  if (count == 0 && GetLastError() != 0) {
    std::printf("%s unanswered\n", name);
  } else {
    std::printf("%s %lu\n", name, static_cast<unsigned long>(count));
  }
}

bool ReadRemote(HANDLE process, const void* at, void* into, size_t size) {
  SIZE_T read = 0;
  return ReadProcessMemory(process, at, into, size, &read) && read == size;
}

long CountGdiTable(HANDLE process) {
  auto query = reinterpret_cast<QueryProcess>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationProcess")));
  BasicInformation basic = {};
  if (!query || query(process, 0, &basic, sizeof basic, nullptr) != 0 || !basic.pebBaseAddress) return -1;
  void* table = nullptr;
  if (!ReadRemote(process, static_cast<char*>(basic.pebBaseAddress) + PebGdiTableAt, &table, sizeof table) || !table) {
    return -1;
  }
  std::vector<unsigned char> entries(GdiTableEntries * GdiEntrySize);
  if (!ReadRemote(process, table, entries.data(), entries.size())) return -1;
  long live = 0;
  for (size_t i = 0; i < GdiTableEntries; ++i) live += entries[i * GdiEntrySize + GdiEntryTypeAt] != 0;
  return live;
}

BOOL CALLBACK CountChild(HWND window, LPARAM) {
  ++WindowCount;
  (void)window;
  return TRUE;
}

BOOL CALLBACK CountOwned(HWND window, LPARAM) {
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == WindowOwner) {
    ++WindowCount;
    EnumChildWindows(window, CountChild, 0);
  }
  return TRUE;
}

int PrintObjects(DWORD pid) {
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
  if (!process) return 1;
  PrintPlatformCount("platform-gdi", process, GR_GDIOBJECTS);
  PrintPlatformCount("platform-user", process, GR_USEROBJECTS);
  long table = CountGdiTable(process);
  if (table < 0) {
    std::printf("gdi-table unreadable\n");
  } else {
    std::printf("gdi-table %ld\n", table);
  }
  CloseHandle(process);
  WindowOwner = pid;
  EnumWindows(CountOwned, 0);
  std::printf("windows %u\n", WindowCount);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 && !std::strcmp(argv[1], "objects")) return PrintObjects(std::strtoul(argv[2], nullptr, 0));
  return 2;
}
