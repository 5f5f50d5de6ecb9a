// Puts a function of the test program's own in the place of a platform
// function that the saver's units call through the program's import entry:
// each entry is data, filled before anything runs, so the units call the
// test's function instead. The function has C linkage, the platform
// function's signature and WINAPI; argumentBytes is the size of its
// arguments (the @N of its i686 name).
#pragma once

#ifdef _WIN64
#define MEANDRA_SWAP_IMPORT(function, replacement, argumentBytes) \
  asm(".data\n.globl __imp_" #function "\n__imp_" #function ":\n.quad " #replacement "\n.text\n")
#else
#define MEANDRA_SWAP_IMPORT(function, replacement, argumentBytes)                                            \
  asm(".data\n.globl __imp__" #function "@" #argumentBytes "\n__imp__" #function "@" #argumentBytes ":\n" \
      ".long _" #replacement "@" #argumentBytes "\n.text\n")
#endif

// The usual case: the test's function is Fake followed by the platform's name.
#define MEANDRA_IMPORT_ENTRY(function, argumentBytes) MEANDRA_SWAP_IMPORT(function, Fake##function, argumentBytes)
