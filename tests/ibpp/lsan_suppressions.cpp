// The embedded engine loads ICU, which keeps its tables until the process ends; the leak
// checker of sanitizer builds would report them as ours.
// The runtime finds the hook only when it is exported.
extern "C" __attribute__((visibility("default"))) const char*
__lsan_default_suppressions()
{
    return "leak:libicuuc.so\n";
}
