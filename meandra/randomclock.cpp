/*
 * Seeds the shared random state from the system clock's time of day, in UTC.
 */
#include "meandra/randomclock.h"

#include <windows.h>

#include "meandra/pattern/random.h"

namespace randomness {

void SeedFromClock() {
  SYSTEMTIME now;
  GetSystemTime(&now);
  RandomState = SeedFromTimeOfDay(now.wHour, now.wMinute, now.wSecond, now.wMilliseconds);
}

}  // namespace randomness
