// Run-time defaults of the ThreadSanitizer build (cmake
// -DVV_THREAD_SANITIZE=ON), linked into every program of that build so no
// environment has to be set up: the first report ends the program with exit
// code 66, which no test or tool uses for anything else. TSAN_OPTIONS still
// overrides these. thread.supp lists the libraries' reports left out, each
// with its reason. The lock-order check is off: Mesa's software rasterizer
// holds more than the 64 mutexes at once that the check's table takes, and
// Clang 14's run-time then fails its own CHECK and hangs in its report.
#ifndef VV_THREAD_SUPPRESSIONS
#error "VV_THREAD_SUPPRESSIONS names the suppression file"
#endif

extern "C" {

const char* __tsan_default_options() {
  return "exitcode=66:halt_on_error=1:detect_deadlocks=0:suppressions=" VV_THREAD_SUPPRESSIONS;
}

}  // extern "C"
