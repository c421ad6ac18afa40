// Under AddressSanitizer the game and the test program unload no library. SDL and Mesa unload
// the GL driver (and what it pulled in) before the leak check runs at exit, which leaves their
// allocations with "<unknown module>" frames that no suppression can name; kept loaded, they read
// as the system libraries they are, and tests/lsan.supp names those, and only those.
#if defined(__SANITIZE_ADDRESS__)
extern "C" int dlclose(void*) { return 0; }
#endif
