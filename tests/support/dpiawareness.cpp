// What a process that carries the saver's manifest reports about its DPI
// awareness. The saver calls none of these functions (it must load on
// Windows 95); this program carries the same manifest and asks the platform
// for each, loaded by name where the platform has it.
//   dpiawareness   prints one line per answer: name=value, or name=absent
#include <windows.h>

#include <cstdio>

namespace {

template <typename Function>
Function Find(const char* library, const char* name) {
  HMODULE module = LoadLibraryA(library);
  return module != nullptr ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                           : nullptr;
}

}  // namespace

int main() {
  auto isAware = Find<BOOL(WINAPI*)()>("user32.dll", "IsProcessDPIAware");
  if (isAware) std::printf("IsProcessDPIAware=%d\n", isAware() ? 1 : 0);
  else std::printf("IsProcessDPIAware=absent\n");

  // 0 unaware, 1 aware of the system's scale, 2 of each monitor's.
  auto processAwareness = Find<HRESULT(WINAPI*)(HANDLE, int*)>("shcore.dll", "GetProcessDpiAwareness");
  int awareness = -1;
  if (processAwareness && processAwareness(nullptr, &awareness) == S_OK)
    std::printf("GetProcessDpiAwareness=%d\n", awareness);
  else std::printf("GetProcessDpiAwareness=absent\n");

  auto threadContext = Find<HANDLE(WINAPI*)()>("user32.dll", "GetThreadDpiAwarenessContext");
  auto fromContext = Find<int(WINAPI*)(HANDLE)>("user32.dll", "GetAwarenessFromDpiAwarenessContext");
  auto equalContexts = Find<BOOL(WINAPI*)(HANDLE, HANDLE)>("user32.dll", "AreDpiAwarenessContextsEqual");
  if (threadContext && fromContext) {
    HANDLE context = threadContext();
    std::printf("GetAwarenessFromDpiAwarenessContext=%d\n", fromContext(context));
    // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2 is the handle -4.
    if (equalContexts)
      std::printf("PerMonitorV2=%d\n",
                  equalContexts(context, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4))) ? 1 : 0);
  } else {
    std::printf("GetThreadDpiAwarenessContext=absent\n");
  }
  return 0;
}
